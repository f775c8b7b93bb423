#pragma once

// Counts every allocation of the program: this header replaces the global
// operator new and delete. Include it in exactly one source file of a
// benchmark program, never in a library or a test (the sanitizers bring
// their own).
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> gAllocationCount{0};

void* countedAllocate(std::size_t size)
{
    gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

long allocationCount()
{
    return gAllocationCount.load(std::memory_order_relaxed);
}

// Every plain form is replaced, so each pairs with its own release.
void* operator new(std::size_t size)
{
    if (void* p = countedAllocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    if (void* p = countedAllocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocate(size);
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
