/*
 * Replaces the global operator new and delete so that each block passes through allocate and
 * release, which keep a running total and its highest value in two atomics.
 */
#include "bench/support/HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* allocate(std::size_t size) {
    // malloc(0) may return null, which would wrongly be taken for exhausted memory.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    const std::size_t now = inUse.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
    std::size_t seen = peak.load();
    // A failed exchange reloads seen, so the loop ends once another thread has stored a higher
    // peak.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return block;
}

void release(void* block) noexcept {
    if (!block) return;
    // Must be read before free; the usable size matches what allocate added.
    inUse.fetch_sub(malloc_usable_size(block));
    std::free(block);
}

}  // namespace

namespace benchsupport {

std::size_t heapInUse() { return inUse.load(); }
void resetHeapPeak() { peak.store(inUse.load()); }
std::size_t heapPeak() { return peak.load(); }

}  // namespace benchsupport

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
