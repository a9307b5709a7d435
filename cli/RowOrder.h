// SPDX-License-Identifier: MIT
// RowOrder: puts the rows of a listing in the order --sort asks for and cuts them to the
// first --top rows: most first by one count, or by name without regard to case, stably, so
// rows that tie keep list order. What a row's count and name are is left to the caller.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/CountOptions.h"
#include "engine/FileTally.h"
#include "platform/text/NoCase.h"

class RowOrder {
  public:
    // The count a sort key orders by; nullptr for SortKey::None and SortKey::Name.
    static std::int64_t FileTally::*CountOf(SortKey key) {
        switch (key) {
            case SortKey::Lines:
                return &FileTally::lines;
            case SortKey::Code:
                return &FileTally::code;
            case SortKey::Comment:
                return &FileTally::comment;
            case SortKey::Blank:
                return &FileTally::blank;
            case SortKey::None:
            case SortKey::Name:
                break;
        }
        return nullptr;
    }

    // Sorts `rows` by `key` and keeps the first `top`. `count(row, field)` gives the value a
    // row is ordered by for the FileTally member `field` (most first); `name(row)` its name.
    template <typename Row, typename Count, typename Name>
    static void Apply(std::vector<Row>& rows, SortKey key, std::optional<std::size_t> top,
                      Count count, Name name) {
        if (key == SortKey::Name) {
            std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
                return CompareNoCase(std::string_view(name(a)), std::string_view(name(b))) < 0;
            });
        } else if (const auto field = CountOf(key)) {
            std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
                return count(a, field) > count(b, field);
            });
        }
        if (top && rows.size() > *top) {
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*top), rows.end());
        }
    }
};
