// SPDX-License-Identifier: MIT
// Counting while a walk goes on: the parallel counter takes its entries from a producer and
// hands the outcomes back in order for any number of jobs, also past its window and when the
// deliverer stops early; the collector hands on the entries of a walk as it finds them, the
// same ones in the same order whether it reads folders ahead or not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/EntryCollector.h"
#include "cli/ParallelCounter.h"
#include "engine/DriveMap.h"
#include "tests/support/TempDir.h"

namespace {

// The filter of a walk: code files (*.cpp, *.c, *.hpp, *.h).
constexpr int kCodeFilter = 2;

class StreamingTest : public testing::Test {
  protected:
    void SetUp() override {
        // File i holds i + 1 lines; a missing one fails to open.
        for (int i = 0; i < 7; ++i) {
            std::string name = "f";
            name += std::to_string(i);
            name += ".c";
            m_dir.Write(name, std::string(static_cast<std::size_t>(i + 1), '\n'));
        }
        m_drives.Map('c', m_dir.path().string());
    }
    static std::string Entry(int file) {
        if (file >= 7) {
            return "c:\\missing.c";
        }
        std::string entry = "c:\\f";
        entry += std::to_string(file);
        entry += ".c";
        return entry;
    }

    TempDir m_dir;
    DriveMap m_drives;
};

// 3,000 entries, more than the window holds, for several numbers of jobs: every outcome
// comes back once, in order, with its own entry and counts.
TEST_F(StreamingTest, OutcomesComeBackInOrderForAnyNumberOfJobs) {
    const int kEntries = 3000;
    for (const unsigned jobs : {1u, 2u, 5u, 16u}) {
        SCOPED_TRACE(std::to_string(jobs) + " jobs");
        std::size_t expected = 0;
        bool inOrder = true;
        ParallelCounter(m_drives, jobs)
            .Run(
                [](const ParallelCounter::Emit& emit) {
                    CountEntry item;
                    for (int i = 0; i < kEntries; ++i) {
                        item.entry = Entry(i % 8);
                        if (!emit(item, false)) {
                            return;
                        }
                    }
                },
                [&](std::size_t i, const CountEntry& entry, const FileCounter::Outcome& o) {
                    const int file = static_cast<int>(i % 8);
                    inOrder = inOrder && i == expected && entry.entry == Entry(file) &&
                              (file < 7 ? o.status == FileCounter::Status::Counted &&
                                              o.tally.lines == file + 1
                                        : o.status == FileCounter::Status::OpenFailed);
                    ++expected;
                    return true;
                });
        EXPECT_TRUE(inOrder);
        EXPECT_EQ(expected, static_cast<std::size_t>(kEntries));
    }
}

// A deliverer that says stop gets nothing more, and the producer is told so.
TEST_F(StreamingTest, StoppingEndsTheProducerToo) {
    for (const unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(std::to_string(jobs) + " jobs");
        std::size_t delivered = 0;
        bool refused = false;
        int emitted = 0;
        ParallelCounter(m_drives, jobs)
            .Run(
                [&](const ParallelCounter::Emit& emit) {
                    CountEntry item;
                    for (int i = 0; i < 100000; ++i, ++emitted) {
                        item.entry = Entry(i % 7);
                        if (!emit(item, false)) {
                            refused = true;
                            return;
                        }
                    }
                },
                [&](std::size_t, const CountEntry&, const FileCounter::Outcome&) {
                    return ++delivered < 1500;
                });
        EXPECT_EQ(delivered, 1500u);
        EXPECT_TRUE(refused);
        EXPECT_LT(emitted, 100000);
    }
}

TEST_F(StreamingTest, NoEntriesNoOutcomes) {
    for (const unsigned jobs : {1u, 3u}) {
        std::size_t delivered = 0;
        ParallelCounter(m_drives, jobs)
            .Run([](const ParallelCounter::Emit&) {},
                 [&](std::size_t, const CountEntry&, const FileCounter::Outcome&) {
                     ++delivered;
                     return true;
                 });
        EXPECT_EQ(delivered, 0u);
    }
}

class CollectorStreamingTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"b.c", "A.c", "a.c", "sub/x.c", "sub/deeper/y.h", "sub2/z.c",
                                 "sub2/w.cpp", "other/n.c", "sub3/skip.txt"}) {
            m_dir.Write(std::string("tree/") + name, "x;\n");
        }
        m_dir.Write("tree/sub3/bad\nname.c", "x;\n");
        m_drives.Map('c', m_dir.path().string());
    }
    // The entries of the operands, kept or handed on, reading `ahead` folders ahead.
    std::vector<std::string> Collect(const std::vector<std::string>& operands, bool handOn,
                                     std::size_t ahead,
                                     std::vector<std::string>* leftOut = nullptr) {
        EntryCollector collector(m_drives, kCodeFilter, m_dir.path().string());
        std::vector<std::string> handed;
        if (handOn) {
            collector.HandTo([&handed](const CountEntry& entry) {
                handed.push_back(entry.entry);
                return true;
            });
        }
        collector.ReadAhead(ahead);
        for (std::size_t i = 0; i < operands.size(); ++i) {
            collector.RememberForLater(i + 1 < operands.size());
            std::string error;
            EXPECT_TRUE(collector.AddOperand(operands[i], error)) << error;
        }
        if (leftOut != nullptr) {
            for (const EntryCollector::LeftOut& left : collector.leftOut()) {
                leftOut->push_back(left.path);
            }
        }
        if (handOn) {
            EXPECT_TRUE(collector.entries().empty());
            return handed;
        }
        std::vector<std::string> kept;
        for (const CountEntry& entry : collector.entries()) {
            kept.push_back(entry.entry);
        }
        return kept;
    }

    TempDir m_dir;
    DriveMap m_drives;
};

TEST_F(CollectorStreamingTest, HandedOnAsKeptWithOrWithoutReadingAhead) {
    std::vector<std::string> keptLeftOut;
    const std::vector<std::string> kept = Collect({"tree"}, false, 0, &keptLeftOut);
    ASSERT_EQ(kept.size(), 8u);
    ASSERT_EQ(keptLeftOut.size(), 1u);
    for (const std::size_t ahead : {0u, 1u, 3u, 10u}) {
        std::vector<std::string> leftOut;
        EXPECT_EQ(Collect({"tree"}, true, ahead, &leftOut), kept) << ahead;
        EXPECT_EQ(leftOut, keptLeftOut);
    }
}

// Only the last operand's entries go unremembered: they are still held against the earlier
// ones, and an earlier operand's are held against the later ones.
TEST_F(CollectorStreamingTest, DuplicatesAcrossOperandsAreLeftOut) {
    const std::vector<std::string> once = Collect({"tree"}, true, 0);
    EXPECT_EQ(Collect({"tree", "tree"}, true, 2), once);
    EXPECT_EQ(Collect({"tree/sub", "tree"}, true, 0).size(), once.size());
    EXPECT_EQ(Collect({"tree/b.c", "tree/b.c", "tree"}, true, 0).size(), once.size());
}

// A long list of operands (files, folders, missing names, drive-form entries, repeats) added
// at once, where whether each is a folder is asked ahead on other threads, gives the entries
// that adding them one by one gives, in the same order.
TEST_F(CollectorStreamingTest, ALongListAddedAtOnceGivesWhatOneByOneGives) {
    std::vector<std::string> operands;
    for (int round = 0; round < 40; ++round) {
        for (const char* operand : {"tree/b.c", "tree/sub", "tree/missing.c", "c:\\tree\\a.c",
                                    "tree/sub2/../A.c", "tree/other"}) {
            operands.emplace_back(operand);
        }
    }
    operands.emplace_back("tree");
    const std::vector<std::string> oneByOne = Collect(operands, true, 0);
    ASSERT_EQ(oneByOne.size(), 9u);
    for (const std::size_t ahead : {0u, 8u}) {
        EntryCollector collector(m_drives, kCodeFilter, m_dir.path().string());
        std::vector<std::string> handed;
        collector.HandTo([&handed](const CountEntry& entry) {
            handed.push_back(entry.entry);
            return true;
        });
        collector.ReadAhead(ahead);
        collector.AddOperands(operands);
        EXPECT_EQ(handed, oneByOne) << ahead;
    }
}

TEST_F(CollectorStreamingTest, ASinkThatSaysStopEndsTheWalk) {
    EntryCollector collector(m_drives, kCodeFilter, m_dir.path().string());
    std::vector<std::string> handed;
    collector.HandTo([&handed](const CountEntry& entry) {
        handed.push_back(entry.entry);
        return handed.size() < 3;
    });
    collector.ReadAhead(2);
    std::string error;
    EXPECT_TRUE(collector.AddOperand("tree", error));
    EXPECT_TRUE(collector.stopped());
    EXPECT_EQ(handed.size(), 3u);
}

}  // namespace
