#pragma once

// Gives back to the system the memory that freed allocations leave inside the C library's heaps.
//
// A page left behind frees what it built, but glibc's allocator keeps freed memory inside its heaps
// (the main one and one per thread that allocated) for the next allocations, and gives back only what
// lies at a heap's very end: the pages, fonts and pictures a visit made stay counted in the program's
// memory after they are gone. `now` returns every whole free page inside the heaps to the system; the
// next allocations take fresh pages from it again, at no cost worth a frame.

namespace HeapRelease {

/// Returns the free pages inside the heaps to the system; whether the C library offers it.
bool now();

/// How long the switching of pages must have paused before the pages left behind are given back:
/// long enough that a user going down the sidebar never waits for it.
inline constexpr int afterSwitchesMs = 2000;

} // namespace HeapRelease
