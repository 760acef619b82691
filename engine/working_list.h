#pragma once

#include <memory>

// Doubly linked list of square numbers that inserts before a given node. Its nodes come from
// one block of kCapacity nodes, allocated when the first node is added and released when the
// list is emptied: one allocation and one release per filling.
class CWorkingList {
public:
    struct Node {
        int nSquare;
        Node* pPrev;
        Node* pNext;
    };
    static constexpr int kCapacity = 9;

    CWorkingList() = default;
    CWorkingList(const CWorkingList&) = delete;
    CWorkingList& operator=(const CWorkingList&) = delete;

    // Appends nSquare behind the last node.
    void PushBack(int nSquare);
    // Inserts nSquare immediately before pAt, which must be a node of this list.
    void InsertBefore(Node* pAt, int nSquare);
    Node* Head() const { return m_pHead; }
    int Size() const { return m_nUsed; }
    // Empties the list and releases its node block.
    void Clear();

private:
    Node* NewNode(int nSquare);

    std::unique_ptr<Node[]> m_pBlock;
    int m_nUsed = 0;
    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
};
