#pragma once
// AllocationCounter: counts the heap allocations made through operator new anywhere in the benchmark
// program (it replaces the global operator new), so a benchmark can report allocations per simulated second.
#include <cstdint>

class AllocationCounter {
public:
    static uint64_t count(); // allocations since the program started
};
