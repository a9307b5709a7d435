// SPDX-License-Identifier: MIT
#include "platform/files/StdioFile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/DriveMap.h"
#include "tests/support/TempDir.h"

namespace {

// Opens text files by a drive-letter path through CStdioFile and checks the pieces ReadString
// gives back and what a failed Open leaves behind. SetUp maps drive c to a temporary folder in the
// process-wide DriveMap, so "a.txt" written through m_dir opens as "c:\\a.txt"; TearDown puts the
// saved map back so that the mapping does not reach other tests.
class StdioFileTest : public testing::Test {
  protected:
    void SetUp() override {
        m_saved = DriveMap::Process();
        DriveMap::Process().Map('c', m_dir.path().string());
    }
    void TearDown() override { DriveMap::Process() = m_saved; }
    TempDir m_dir;
    DriveMap m_saved;
};

TEST_F(StdioFileTest, ReadStringGivesNulTerminatedPieces) {
    m_dir.Write("a.txt", "one\r\ntwo");
    CStdioFile file;
    ASSERT_TRUE(file.Open("c:\\a.txt", CStdioFile::modeRead));
    EXPECT_EQ(file.GetFilePath(), "c:\\a.txt");
    char buf[8];
    ASSERT_NE(file.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "one\n");
    // A size of 3 holds two characters and the NUL, so "two" comes in two calls.
    ASSERT_NE(file.ReadString(buf, 3), nullptr);
    EXPECT_STREQ(buf, "tw");
    ASSERT_NE(file.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "o");
    EXPECT_EQ(file.ReadString(buf, sizeof buf), nullptr);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(StdioFileTest, FailedOpenRaisesNothingAndKeepsTheReason) {
    CStdioFile file;
    CFileException error;
    EXPECT_FALSE(file.Open("c:\\missing.c", CStdioFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_strFileName, "c:\\missing.c");
    EXPECT_FALSE(file.Open("not a drive path", CStdioFile::modeRead, &error));
    EXPECT_FALSE(file.IsOpen());
}

}  // namespace
