// SPDX-License-Identifier: MIT
#include "PathStack.h"

void CPathStack::Push(const char* name) {
    if (m_entries.empty()) {
        m_entries.push_back(std::string(name) + ":\\");
    } else {
        m_entries.push_back(m_entries.back() + name + "\\");
    }
}

void CPathStack::Pop() {
    if (!m_entries.empty()) {
        m_entries.pop_back();
    }
}

std::string CPathStack::GetTop() const {
    return m_entries.empty() ? std::string() : m_entries.back();
}
