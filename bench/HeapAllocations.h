// Heap allocations of a benchmark program, counted by a replaced global
// operator new (bench/HeapAllocations.cpp, linked into the programs that
// report allocations). Only the threads that ask are counted, so a client's
// or a server's network thread does not add to the figure.
#pragma once

namespace bench {

// From now on the calling thread's allocations count.
void CountHeapAllocationsOnThisThread();
// Allocations counted so far, on every counting thread.
long long HeapAllocations();

}  // namespace bench
