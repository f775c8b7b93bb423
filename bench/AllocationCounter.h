#pragma once

// Counts every heap allocation of a benchmark program: the global operator new
// forms are replaced (each with its matching release), so a benchmark reads the
// difference of `benchAllocations` across the code it measures. The benchmarks
// include this header; exactly one source file of the program (one that holds
// no measured code, so nothing is inlined across the replacement) defines
// ZEMBLE_BENCH_ALLOCATION_COUNTER first to get the replacements.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<uint64_t> benchAllocations{0};

inline void* benchAllocate(std::size_t size) noexcept
{
    benchAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

#ifdef ZEMBLE_BENCH_ALLOCATION_COUNTER

void* operator new(std::size_t size)
{
    if (void* p = benchAllocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    if (void* p = benchAllocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return benchAllocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return benchAllocate(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

#endif
