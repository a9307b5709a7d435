// SPDX-License-Identifier: MIT
// The atomic project writer: the target changes only when Close has written everything.
#include "platform/files/SaveFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/FileIo.h"
#include "platform/files/SaveTarget.h"
#include "tests/support/FaultyIo.h"
#include "tests/support/SystemOnly.h"
#include "tests/support/TempDir.h"

namespace {

using Texts = std::vector<std::string>;

TEST(SaveFile, TheTargetIsReplacedOnlyByClose) {
    TempDir dir;
    const auto target = dir.Write("p.kmr", "old");
    CSaveFile file;
    ASSERT_TRUE(file.Open(target.string().c_str()));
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
        ASSERT_TRUE(file.Open(target.string().c_str()));
        file.Write("half", 4);
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(FolderNames(dir.path()), (Texts{"p.kmr"}));
}

TEST(SaveFile, AReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
    KELMORA_POSIX_ONLY("permission bits and symbolic links");
    TempDir dir;
    const auto real = dir.Write("real.kmr", "old");
    ::chmod(real.string().c_str(), 0640);
    const auto link = dir.path() / "link.kmr";
    std::filesystem::create_symlink(real, link);
    CSaveFile file;
    ASSERT_TRUE(file.Open(link.string().c_str()));
    file.Write("new", 3);
    file.Close();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(real.string().c_str(), &st), 0);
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

// The name is given to another file (or a new file is made under it) between Open and
// Commit: Commit refuses, and what now has the name keeps its bytes, as does the old file.
TEST(SaveTarget, RefusesWhenTheNameChangesDuringTheWrite) {
    KELMORA_POSIX_ONLY("renaming over a file that is open");
    struct Row {
        const char* what;
        bool existed;    // the target was there when the save began
        bool namedOnly;  // no unnamed temporary files
    };
    const Row rows[] = {
        {"another file renamed over the target", true, false},
        {"the same, with a named temporary file", true, true},
        {"a new file made under a name that was free", false, false},
        {"the same, with a named temporary file", false, true},
    };
    for (const Row& row : rows) {
        TempDir dir;
        FaultyIo io;
        io.noUnnamedFiles = row.namedOnly;
        const auto target = dir.path() / "p.kmr";
        if (row.existed) {
            dir.Write("p.kmr", "old");
        }
        SaveTarget save;
        ASSERT_EQ(save.Open(target.string()), 0) << row.what;
        ASSERT_EQ(save.Write("new", 3), 0) << row.what;
        const auto other = dir.Write("other", "theirs");
        if (row.existed) {
            std::filesystem::rename(target, dir.path() / "moved");
        }
        std::filesystem::rename(other, target);
        EXPECT_EQ(save.Commit(), SaveTarget::kNameChanged) << row.what;
        EXPECT_EQ(ReadBytes(target), "theirs") << row.what;
        if (row.existed) {
            EXPECT_EQ(ReadBytes(dir.path() / "moved"), "old") << row.what;
            EXPECT_EQ(FolderNames(dir.path()), (Texts{"moved", "p.kmr"})) << row.what;
        } else {
            EXPECT_EQ(FolderNames(dir.path()), (Texts{"p.kmr"})) << row.what;
        }
    }
    // What the user is told: the file's name, and that nothing was replaced.
    const CFileException error = CFileException::FromErrno(SaveTarget::kNameChanged, "p.kmr");
    EXPECT_EQ(error.GetMessageWithReason(),
              "A sharing violation occurred while accessing p.kmr.\nIts name was given to "
              "another file during the write; nothing was replaced.");
}

// The kinds of target Windows has: a new file and a replaced one (through a temporary file
// and MoveFileEx), a device written directly (NUL), a folder and a read-only file refused,
// a "folder" that is a file.
TEST(SaveTarget, TheKindsOfTargetWindowsHas) {
    KELMORA_WINDOWS_ONLY("Windows' kinds of target");
    TempDir dir;
    struct Row {
        const char* what;
        std::string path;
        int opened;
        SaveTarget::Kind kind;
    };
    const auto readOnly = dir.Write("read-only.kmr", "old");
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    const Row rows[] = {
        {"a new file", dir.File("new.kmr"), 0, SaveTarget::Kind::replace},
        {"a file that is there", dir.Write("old.kmr", "old").string(), 0,
         SaveTarget::Kind::replace},
        {"the null device", "NUL", 0, SaveTarget::Kind::direct},
        {"a folder", dir.MakeDir("folder").string(), EISDIR, SaveTarget::Kind::none},
        {"a read-only file", readOnly.string(), EACCES, SaveTarget::Kind::none},
        {"a missing folder", dir.File("none\\p.kmr"), ENOENT, SaveTarget::Kind::none},
        {"a file as a folder", dir.Write("plain", "x").string() + "\\p.kmr", ENOTDIR,
         SaveTarget::Kind::none},
    };
    for (const Row& row : rows) {
        SaveTarget target;
        EXPECT_EQ(target.Open(row.path), row.opened) << row.what;
        EXPECT_EQ(target.GetKind(), row.kind) << row.what;
        if (row.opened == 0) {
            EXPECT_EQ(target.Write("new", 3), 0) << row.what;
            EXPECT_EQ(target.Commit(), 0) << row.what;
            if (row.kind == SaveTarget::Kind::replace) {
                EXPECT_EQ(ReadBytes(row.path), "new") << row.what;
            }
        }
    }
    EXPECT_EQ(ReadBytes(readOnly), "old");
    EXPECT_EQ(FolderNames(dir.path()),
              (Texts{"folder", "new.kmr", "old.kmr", "plain", "read-only.kmr"}));
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

}  // namespace
