#pragma once

// Counts the calls of the global allocation and release functions, which this test binary
// replaces.
struct AllocationCount {
    long nAllocations;
    long nReleases;
};

AllocationCount CurrentAllocationCount();

// Allocations and releases made by f.
template <typename F>
AllocationCount CountAllocations(F&& f) {
    const AllocationCount before = CurrentAllocationCount();
    f();
    const AllocationCount after = CurrentAllocationCount();
    return {after.nAllocations - before.nAllocations, after.nReleases - before.nReleases};
}
