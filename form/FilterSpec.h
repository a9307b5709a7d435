// SPDX-License-Identifier: MIT
// CFilterSpec: one filter of the Filters box, a caption shown in the box and up to four
// wildcard patterns (empty slots last). The patterns are what is listed; the caption is
// display text only. The matching is the listing's.
#pragma once

#include <array>
#include <string>

#include "resources/FilterTable.h"

class CFilterSpec {
  public:
    explicit CFilterSpec(const FilterEntry& entry);

    std::string m_strCaption;
    std::array<std::string, 4> m_strPatterns;
};
