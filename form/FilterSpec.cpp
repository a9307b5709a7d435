// SPDX-License-Identifier: MIT
#include "FilterSpec.h"

// Copies a table entry's caption and patterns into strings the spec owns.
CFilterSpec::CFilterSpec(const FilterEntry& entry) : m_strCaption(entry.caption) {
    for (std::size_t i = 0; i < m_strPatterns.size(); ++i) {
        m_strPatterns[i] = entry.patterns[i];
    }
}
