// The atomic project writer: the target changes only when Close has written everything.
#include "platform/files/SaveFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/FileIo.h"
#include "tests/support/FaultyIo.h"
#include "tests/support/TempDir.h"

namespace {

using Texts = std::vector<std::string>;

TEST(SaveFile, TheTargetIsReplacedOnlyByClose) {
    TempDir dir;
    const auto target = dir.Write("p.kmr", "old");
    CSaveFile file;
    ASSERT_TRUE(file.Open(target.c_str()));
    file.Write("new ", 4);
    file.Write("text", 4);
    EXPECT_EQ(file.GetLength(), 8u);
    EXPECT_EQ(ReadBytes(target), "old");
    // An unnamed temporary file where the system has them, else a named one beside it.
    if (!file.GetTempPath().empty()) {
        EXPECT_EQ(std::filesystem::path(file.GetTempPath()).parent_path(), dir.path());
        EXPECT_EQ(FolderNames(dir.path()).size(), 2u);
    }
    file.Close();
    EXPECT_EQ(ReadBytes(target), "new text");
    EXPECT_EQ(FolderNames(dir.path()), (Texts{"p.kmr"}));
}

TEST(SaveFile, AnAbandonedFileLeavesNothingBehind) {
    TempDir dir;
    const auto target = dir.Write("p.kmr", "old");
    {
        CSaveFile file;
        ASSERT_TRUE(file.Open(target.c_str()));
        file.Write("half", 4);
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(FolderNames(dir.path()), (Texts{"p.kmr"}));
}

TEST(SaveFile, AReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
    TempDir dir;
    const auto real = dir.Write("real.kmr", "old");
    ::chmod(real.c_str(), 0640);
    const auto link = dir.path() / "link.kmr";
    std::filesystem::create_symlink(real, link);
    CSaveFile file;
    ASSERT_TRUE(file.Open(link.c_str()));
    file.Write("new", 3);
    file.Close();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(SaveFile, OpeningWhereNoFileCanBeMadeReportsWithoutRaising) {
    TempDir dir;
    CSaveFile file;
    CFileException error;
    const std::string target = (dir.path() / "none" / "p.kmr").string();
    EXPECT_FALSE(file.Open(target.c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_strFileName, target);
    EXPECT_THROW(CSaveFile raising(target.c_str()), CFileException);
}

}  // namespace
