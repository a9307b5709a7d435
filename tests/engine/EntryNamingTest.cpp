// SPDX-License-Identifier: MIT
#include "engine/EntryNaming.h"

#include <gtest/gtest.h>

namespace {

// A code page that writes ASCII only.
std::optional<std::string> Ascii(const std::wstring& name) {
    std::string narrow;
    for (const wchar_t c : name) {
        if (c > 0x7f) {
            return std::nullopt;
        }
        narrow += static_cast<char>(c);
    }
    return narrow;
}

TEST(EntryNaming, OwnNameElseShortNameElseLeftOut) {
    struct Row {
        const wchar_t* own;
        std::optional<std::wstring> shortName;
        std::optional<std::string> chosen;
    };
    const Row rows[] = {
        {L"main.c", std::nullopt, "main.c"},
        {L"main.c", L"MAIN.C", "main.c"},
        {L"\u65e5\u672c.c", L"8F2C~1.C", "8F2C~1.C"},
        // 8.3 names turned off: no short name, or one that is the long name itself.
        {L"\u65e5\u672c.c", std::nullopt, std::nullopt},
        {L"\u65e5\u672c.c", L"", std::nullopt},
        {L"\u65e5\u672c.c", L"\u65e5\u672c.c", std::nullopt},
        // A short name the code page cannot write either.
        {L"\u65e5\u672c\u8a9e.c", L"\u65e5\u672c.c", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(EntryNaming::Choose(row.own, row.shortName, Ascii), row.chosen)
            << row.chosen.value_or("(left out)");
    }
}

}  // namespace
