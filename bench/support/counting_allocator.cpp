/*
 * Replaces the global operator new and delete so that a thread can count its own heap requests.
 * The new operators go through Allocate or AllocateAligned, which call Note before taking memory
 * from the C heap. All state is thread-local, so Start, TraceStacks and FlushStacks affect only
 * the calling thread. Counting gates tracing: stacks are kept only between Start and Stop.
 */
#include "support/counting_allocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace alloc_count {
namespace {

thread_local bool counting = false;
thread_local bool inTrace = false;
thread_local Counter counter;
thread_local bool tracing = false;
thread_local int traceLeft = 0;

// Stacks are kept raw while counting and printed only when asked, so that
// the caller can keep those of the frames it counts and drop the others.
struct Stack {
  std::size_t size;
  int depth;
  void* frames[32];
};
thread_local Stack stacks[64];
thread_local int stackCount = 0;

// Runs before the memory is obtained, so a request that then fails is counted too.
void Note(std::size_t size) {
  if (!counting || inTrace) return;
  ++counter.allocations;
  counter.bytes += size;
  // Two bounds apply: the caller's limit and the 64 slots of the array.
  if (tracing && traceLeft > 0 && stackCount < 64) {
    --traceLeft;
    inTrace = true;  // backtrace may allocate on its first call
    Stack& s = stacks[stackCount++];
    s.size = size;
    s.depth = backtrace(s.frames, 32);
    inTrace = false;
  }
}

void* Allocate(std::size_t size) {
  Note(size);
  // malloc(0) may return null, which would look like exhaustion here; one byte avoids that.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Note(size);
  const auto a = static_cast<std::size_t>(align);
  void* p = nullptr;
  // posix_memalign rejects alignments below pointer size: with 8-byte pointers, a request for 4 is
  // raised to 8.
  if (posix_memalign(&p, a < sizeof(void*) ? sizeof(void*) : a, size == 0 ? 1 : size) == 0) return p;
  throw std::bad_alloc();
}

}  // namespace

void Start() {
  counter = {};
  counting = true;
}
void Stop() { counting = false; }
const Counter& Current() { return counter; }
void TraceStacks(bool on, int limit) {
  tracing = on;
  traceLeft = limit;
  stackCount = 0;
}
// Frees the slots but not the limit: with a limit of 20 and 15 stacks flushed, 5 more can be kept.
int FlushStacks(bool print) {
  const int n = stackCount;
  for (int i = 0; print && i < n; ++i) {
    std::fprintf(stderr, "-- allocation of %zu bytes:\n", stacks[i].size);
    backtrace_symbols_fd(stacks[i].frames, stacks[i].depth, STDERR_FILENO);
  }
  stackCount = 0;
  return print ? n : 0;
}

}  // namespace alloc_count

void* operator new(std::size_t size) { return alloc_count::Allocate(size); }
void* operator new[](std::size_t size) { return alloc_count::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return alloc_count::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return alloc_count::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return alloc_count::AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return alloc_count::AllocateAligned(size, align); }
// free accepts memory from both malloc and posix_memalign, so the delete forms can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
