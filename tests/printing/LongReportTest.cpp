// SPDX-License-Identifier: MIT
// A Results box of more than 32,767 lines prints every page, in both editions: the line
// numbers and the page count are never narrowed, only the pitch and the y positions of the
// 16-bit edition are kept in 16 bits.
#include <gtest/gtest.h>

#include "PrintFixture.h"

namespace {

using LongReportTest = PageFixture;

TEST_F(LongReportTest, EveryPageOfABoxOfMoreThan32767Lines) {
    constexpr int kFiles = 40000;  // L = 40,005 lines
    const std::string text = RunReport(kFiles);
    SetReport(text);
    CPrintInfo info;
    PrepareReportPrinting(info, m_results);
    ASSERT_EQ(info.GetMaxPage(), 801u);

    // Page 700 begins with box line 699 * 50 + 2, row 34,951.
    PageSlots page700 = Headings(700);
    for (int slot = 4; slot < 54; ++slot) {
        page700[slot] = RowText(34951 + slot - 4);
    }
    EXPECT_EQ(PrintPage(700), page700);

    // The last page: the blank line before the total row, the total row, the empty line.
    PageSlots last = Headings(801);
    last[5] = TotalRow(text);
    EXPECT_EQ(PrintPage(801), last);
}

}  // namespace
