// SPDX-License-Identifier: MIT
// VectorEntryList: a counting run's list of entries over a vector the caller holds and
// keeps alive for as long as the list is used.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/CountingRun.h"

class VectorEntryList : public EntryList {
  public:
    explicit VectorEntryList(const std::vector<std::string>& entries) : m_entries(entries) {}
    int GetCount() const override { return static_cast<int>(m_entries.size()); }
    std::string GetEntry(int index) const override {
        return m_entries[static_cast<std::size_t>(index)];
    }

  private:
    const std::vector<std::string>& m_entries;
};
