/*
 * Builds the list from nodes handed out in sequence from one block; single nodes are not given
 * back, so the count of used nodes is also the list's size.
 */
#include "engine/working_list.h"

#include <cassert>

CWorkingList::Node* CWorkingList::NewNode(int nSquare) {
    if (!m_pBlock) {
        m_pBlock = std::make_unique<Node[]>(kCapacity);
    }
    assert(m_nUsed < kCapacity);
    Node* pNode = &m_pBlock[m_nUsed++];
    pNode->nSquare = nSquare;
    return pNode;
}

void CWorkingList::PushBack(int nSquare) {
    Node* pNode = NewNode(nSquare);
    pNode->pPrev = m_pTail;
    pNode->pNext = nullptr;
    if (m_pTail) {
        m_pTail->pNext = pNode;
    } else {
        m_pHead = pNode;
    }
    m_pTail = pNode;
}

void CWorkingList::InsertBefore(Node* pAt, int nSquare) {
    assert(pAt);
    Node* pNode = NewNode(nSquare);
    pNode->pPrev = pAt->pPrev;
    pNode->pNext = pAt;
    if (pAt->pPrev) {
        pAt->pPrev->pNext = pNode;
    } else {
        m_pHead = pNode;
    }
    pAt->pPrev = pNode;
}

void CWorkingList::Clear() {
    // Frees the nodes together, so Node pointers obtained earlier dangle; the next insertion
    // allocates a new block.
    m_pBlock.reset();
    m_nUsed = 0;
    m_pHead = nullptr;
    m_pTail = nullptr;
}
