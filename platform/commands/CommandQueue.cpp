// SPDX-License-Identifier: MIT
#include "CommandQueue.h"

// On an empty queue id keeps its old value, so check the result first.
bool CCommandQueue::Pop(unsigned& id) {
    if (m_ids.empty()) {
        return false;
    }
    id = m_ids.front();
    m_ids.pop_front();
    return true;
}

CCommandQueue& CCommandQueue::Process() {
    static CCommandQueue queue;
    return queue;
}
