// The single-instance channel as every first launch meets it before its window: the claim on a channel
// nobody holds (deciding who owns it, asking whether an instance answers, opening it), then closing it
// again as the program does when it ends. The runtime folder is the machine's own, as for the program.

#include "Pages/PageBench.h"

#include "MirvoApp/Shell/SingleInstance.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_ChannelClaimWhenNoneRuns(benchmark::State& state) {
    PageBench::ensureApplication();
    const QString name = QStringLiteral("mirvo-bench-") + QString::number(QCoreApplication::applicationPid());
    for (auto _ : state) {
        SingleInstance channel(name);
        if (channel.claim({}, QStringLiteral("/")) != SingleInstance::Claim::listening ||
            !channel.isListening()) {
            state.SkipWithError("the channel could not be opened");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_ChannelClaimWhenNoneRuns)->Unit(benchmark::kMicrosecond);
