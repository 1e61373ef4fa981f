#pragma once

// Counts the heap allocations of the thread that asks, through the program's
// own global operator new: a steady frame of the game should make none.
// Linked only into the programs that count (the engine benchmark and the
// steady-frame test); a program that links it replaces operator new whole.

#include <cstdint>

namespace alloc_count {

// Allocations made on this thread since it started counting.
struct Counter {
  std::uint64_t allocations = 0;
  std::uint64_t bytes = 0;
};

// Starts or stops counting on this thread; the counter is reset by Start.
void Start();
void Stop();
const Counter& Current();

// While on, every counted allocation keeps its call stack (at most `limit`
// of them, up to 64) until FlushStacks prints them to standard error or drops
// them: how the allocating call is found. Returns how many were printed.
void TraceStacks(bool on, int limit = 20);
int FlushStacks(bool print);

}  // namespace alloc_count
