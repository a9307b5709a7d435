// SPDX-License-Identifier: MIT
// The sorted lists' order of entries: without regard to case, a folder "[name]" by its name.

#include <gtest/gtest.h>

#include "platform/text/NoCase.h"

namespace {

struct OrderRow {
    const char* first;
    const char* second;  // sorts after `first`
};

class EntryOrder : public testing::TestWithParam<OrderRow> {};

TEST_P(EntryOrder, FirstSortsBeforeSecond) {
    const OrderRow& row = GetParam();
    EXPECT_TRUE(EntryLess(row.first, row.second));
    EXPECT_FALSE(EntryLess(row.second, row.first));
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryOrder,
                         testing::Values(OrderRow{"[fx]", "[fx2]"}, OrderRow{"[fx]", "[fx-a]"},
                                         OrderRow{"[fx2]", "[fxa]"}, OrderRow{"[..]", "[a]"},
                                         OrderRow{"[A]", "[b]"}, OrderRow{"[A]", "[a]"},
                                         OrderRow{"[-c-]", "[-d-]"}, OrderRow{"fx.c", "fx2.c"},
                                         OrderRow{"1.c", "[a]"}, OrderRow{"[z]", "a.c"}));

}  // namespace
