#pragma once

// What the page benchmarks share: one application on Qt's offscreen platform with the Fusion style (as
// the page tests run), and the context the program hands a page, over a database in a fresh temporary
// folder. Everything is made on first use and lives until the program ends.

#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/PageContext.h"

#include <benchmark/benchmark.h>

namespace PageBench {

/// The page context of the benchmark run (no calculator host, no demo).
PageContext context();

/// Each iteration makes the module's page as the page switch does, puts it into a window of 900 × 700
/// that is on screen, paints the window once into an image, then deletes the page.
void makeAndPaint(benchmark::State& state, Module module, bool demo = false);

} // namespace PageBench
