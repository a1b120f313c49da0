#pragma once

#include <cstddef>

// Counts the heap a benchmark program uses: linking BenchHeapCounter replaces operator new and
// delete of the whole program with counting ones.
namespace benchsupport {

// Bytes allocated and not yet freed.
std::size_t heapInUse();
// Starts a new peak at the current use.
void resetHeapPeak();
// The most in use at once since the last reset.
std::size_t heapPeak();

}  // namespace benchsupport
