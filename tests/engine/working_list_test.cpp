/*
 * Checks a doubly linked list of squares through its public calls: the order of its nodes, how
 * often it allocates and releases memory, and how it refuses a node too many. Two walkers turn the
 * list into vectors, one along pNext and one along pPrev, so that comparing them shows whether
 * both sets of links agree. Each test builds its own list; the memory tests wrap the calls in an
 * allocation counter and compare the counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/working_list.h"
#include "tests/engine/allocation_counter.h"

namespace {

std::vector<int> Forward(const CWorkingList& list) {
    std::vector<int> squares;
    for (const CWorkingList::Node* p = list.Head(); p; p = p->pNext) {
        squares.push_back(p->nSquare);
    }
    return squares;
}

// Walks to the last node, then back through the pPrev links.
std::vector<int> Backward(const CWorkingList& list) {
    std::vector<int> squares;
    const CWorkingList::Node* pLast = list.Head();
    while (pLast && pLast->pNext) {
        pLast = pLast->pNext;
    }
    for (const CWorkingList::Node* p = pLast; p; p = p->pPrev) {
        // Inserting at the front undoes the backward walk, so the result compares directly with
        // Forward().
        squares.insert(squares.begin(), p->nSquare);
    }
    return squares;
}

// nPosition counts from 0 and must be below the list's size, as the walk does not test for its
// end.
CWorkingList::Node* NodeAt(const CWorkingList& list, int nPosition) {
    CWorkingList::Node* p = list.Head();
    while (nPosition-- > 0) {
        p = p->pNext;
    }
    return p;
}

TEST(WorkingList, InsertsBeforeHeadMiddleAndLast) {
    CWorkingList list;
    list.PushBack(64);
    list.InsertBefore(NodeAt(list, 0), 5);  // new head
    list.InsertBefore(NodeAt(list, 1), 7);  // before the last node
    list.InsertBefore(NodeAt(list, 1), 6);  // in the middle
    list.PushBack(9);
    EXPECT_EQ(Forward(list), (std::vector<int>{5, 6, 7, 64, 9}));
    EXPECT_EQ(Backward(list), Forward(list));
    EXPECT_EQ(list.Size(), 5);
}

TEST(WorkingList, OneAllocationPerFillingReleasedWhenEmptied) {
    CWorkingList list;
    const AllocationCount filling = CountAllocations([&] {
        list.PushBack(64);
        // With the 64 already in, kCapacity - 1 more nodes fill the list exactly.
        for (int n = 0; n < CWorkingList::kCapacity - 1; ++n) {
            list.InsertBefore(list.Head(), n);
        }
    });
    EXPECT_EQ(filling.nAllocations, 1);
    EXPECT_EQ(filling.nReleases, 0);
    EXPECT_EQ(list.Size(), CWorkingList::kCapacity);

    const AllocationCount emptying = CountAllocations([&] { list.Clear(); });
    EXPECT_EQ(emptying.nAllocations, 0);
    EXPECT_EQ(emptying.nReleases, 1);
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Size(), 0);

    list.PushBack(3);
    EXPECT_EQ(Forward(list), std::vector<int>{3});
}

TEST(WorkingList, ReleasesItsBlockWhenDestroyed) {
    const AllocationCount count = CountAllocations([] {
        CWorkingList list;
        list.PushBack(64);
    });
    EXPECT_EQ(count.nAllocations, 1);
    EXPECT_EQ(count.nReleases, 1);
}

TEST(WorkingListDeathTest, RefusesANodeBeyondItsCapacity) {
    CWorkingList list;
    for (int n = 0; n < CWorkingList::kCapacity; ++n) {
        list.PushBack(n);
    }
    // The second argument is matched against what the dying process writes to stderr.
    EXPECT_DEATH(list.PushBack(99), "kCapacity");
}

}  // namespace
