// SPDX-License-Identifier: MIT
// The framework's New, Open, Save and Save As around the project document, with the user's
// answers scripted: the save question, the title and path, the modified mark, the refused
// file, and failed opens and saves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "DocumentFixture.h"
#include "engine/Edition.h"
#include "platform/commands/CommandIds.h"
#include "tests/support/SystemOnly.h"
#include "tests/support/UnprivilegedChild.h"

namespace {

class SequenceTest : public ProjectTest {
  protected:
    const std::string kReport =
        MakeReport({{"c:\\src\\main.cpp", true, {12, 9, 2}}, {"c:\\src\\gone.h", false}});

    void ExpectUntitled() {
        EXPECT_EQ(document.GetTitle(), "Kelmor");
        EXPECT_EQ(document.GetPathName(), "");
    }
};

TEST_F(SequenceTest, StartUpNewRunsBeforeAnyControlIsBound) {
    CFileView fresh;  // nothing bound, as at start-up
    CKelmoraDoc doc;
    CSingleDocTemplate start(kDocumentString, doc);
    start.SetObserver(&observer);
    ASSERT_TRUE(start.OnFileNew());
    EXPECT_EQ(doc.GetTitle(), "Kelmor");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(observer.initialUpdates, 1);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SequenceTest, TheTemplateKnowsTheProjectsDocumentString) {
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::windowTitle), "Kelmora");
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::docName), "Kelmor");
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::filterName), "Kelmora Files (*.kmr)");
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::filterExt), ".kmr");
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::regFileTypeName), "Kelmor Document");
}

TEST_F(SequenceTest, NewAfterACountingRunAsksAndNoDiscards) {
    selected.AddString("c:\\src\\main.cpp");
    CountingRun(kReport);
    prompts.answers = {IDNO};
    ASSERT_TRUE(docTemplate.OnFileNew());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "Save changes to Kelmor?");
    EXPECT_EQ(prompts.shown[0].caption, "Kelmora");
    EXPECT_EQ(prompts.shown[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(results.text(), "");
    EXPECT_EQ(selected.GetCount(), 0);
    EXPECT_FALSE(document.IsModified());
    ExpectUntitled();
    EXPECT_EQ(observer.initialUpdates, 1);
}

TEST_F(SequenceTest, CancelAbandonsTheNew) {
    CountingRun(kReport);
    prompts.answers = {IDCANCEL};
    EXPECT_FALSE(docTemplate.OnFileNew());
    EXPECT_EQ(results.text(), kReport);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(observer.initialUpdates, 0);
}

TEST_F(SequenceTest, YesSavesAnUntitledProjectThroughSaveAsFirst) {
    CountingRun(kReport);
    prompts.answers = {IDYES};
    prompts.saveNames = {Path("first")};  // the dialog adds the extension
    ASSERT_TRUE(docTemplate.OnFileNew());
    EXPECT_EQ(prompts.proposed, (Texts{"Kelmor.kmr"}));
    EXPECT_EQ(ReadBytes(Path("first.kmr")), kReport);
    EXPECT_EQ(observer.results, (Texts{"save ok " + Path("first.kmr")}));
    EXPECT_EQ(results.text(), "");
    ExpectUntitled();
}

TEST_F(SequenceTest, ChangingTheSelectionAloneAsksNothing) {
    CountingRun(kReport);
    prompts.saveNames = {Path("p.kmr")};
    ASSERT_TRUE(document.DoFileSave());
    // Add Files and Remove Files change only the list; they do not mark the document.
    selected.AddString("c:\\src\\new.c");
    selected.AddString("c:\\src\\other.c");
    selected.DeleteString(0);
    ASSERT_TRUE(docTemplate.OnFileNew());  // a question would fail the test
    prompts.openNames = {Path("p.kmr")};
    selected.AddString("c:\\src\\again.c");
    ASSERT_TRUE(docTemplate.OnFileOpen());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SequenceTest, SaveTakesThePathAndTitleAndClearsTheMark) {
    CountingRun(kReport);
    prompts.saveNames = {Path("proj.kmr")};
    app.RouteCommand(ID_FILE_SAVE);
    EXPECT_EQ(document.GetPathName(), Path("proj.kmr"));
    EXPECT_EQ(document.GetTitle(), FileTitle("proj.kmr"));
    EXPECT_FALSE(document.IsModified());
    // A titled project is saved again without a dialog.
    CountingRun(kReport + "more\r\n");
    app.RouteCommand(ID_FILE_SAVE);
    EXPECT_EQ(ReadBytes(Path("proj.kmr")), kReport + "more\r\n");
    // Save As proposes the current path and moves the project to the new name.
    prompts.saveNames = {Path("copy.kmr")};
    app.RouteCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(prompts.proposed, (Texts{"Kelmor.kmr", Path("proj.kmr")}));
    EXPECT_EQ(document.GetTitle(), FileTitle("copy.kmr"));
    EXPECT_EQ(observer.results, (Texts{"save ok " + Path("proj.kmr"), "save ok " + Path("proj.kmr"),
                                       "save ok " + Path("copy.kmr")}));
}

TEST_F(SequenceTest, CancellingTheSaveAsDialogSavesNothing) {
    CountingRun(kReport);
    prompts.saveNames = {""};
    EXPECT_FALSE(document.DoFileSave());
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(observer.results.empty());
    EXPECT_TRUE(FolderNames(dir.path()).empty());
}

TEST_F(SequenceTest, SavingAnEmptyBoxWritesTheEmptyReport) {
    prompts.saveNames = {Path("empty.kmr")};
    ASSERT_TRUE(document.DoFileSave());
    EXPECT_EQ(ReadBytes(Path("empty.kmr")), report::kEmptyReport);
    EXPECT_EQ(results.text(), report::kEmptyReport);
}

TEST_F(SequenceTest, OpenLoadsTheProjectAfterAskingAboutTheModifiedOne) {
    const auto file = dir.Write("saved.kmr", kReport);
    CountingRun(MakeReport({{"c:\\other.c"}}));
    prompts.openNames = {file.string()};
    prompts.answers = {IDNO};
    ASSERT_TRUE(docTemplate.OnFileOpen());
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(results.text(), kReport);
    EXPECT_EQ(selected.Texts(), (Texts{"c:\\src\\main.cpp", "c:\\src\\gone.h"}));
    EXPECT_EQ(document.GetPathName(), file.string());
    EXPECT_EQ(document.GetTitle(), FileTitle("saved.kmr"));
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(observer.results, (Texts{"open ok " + file.string()}));
    EXPECT_EQ(observer.initialUpdates, 1);
}

TEST_F(SequenceTest, ARefusedFileIsNotOpenedAndEndsUntitledAndEmpty) {
    const auto file = dir.Write("notes.txt", "Some notes, not a report.\r\nc:\\x\r\n");
    CountingRun(kReport);
    selected.AddString("c:\\src\\main.cpp");
    prompts.openNames = {file.string()};
    prompts.answers = {IDNO};
    app.RouteCommand(ID_FILE_OPEN);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].text, "Unrecognized File Format!");
    // The refused file does not count as opened: the recent-file list must not take it.
    EXPECT_EQ(observer.results, (Texts{"open failed " + file.string()}));
    EXPECT_EQ(results.text(), "");
    EXPECT_EQ(selected.GetCount(), 0);
    EXPECT_FALSE(document.IsModified());
    // The posted New runs once the Open has finished, and asks nothing.
    RunPosted();
    EXPECT_EQ(prompts.shown.size(), 2u);
    ExpectUntitled();
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(results.text(), "");
    EXPECT_EQ(selected.GetCount(), 0);
    EXPECT_EQ(observer.initialUpdates, 2);
}

TEST_F(SequenceTest, AnEmptyFile) {
    const auto file = dir.Write("empty.kmr", "");
    CountingRun(kReport);
    selected.AddString("c:\\src\\main.cpp");
    prompts.openNames = {file.string()};
    prompts.answers = {IDNO};
    ASSERT_TRUE(docTemplate.OnFileOpen());
    if constexpr (edition::kEmptyFileLoads) {
        // The 16-bit edition loads it, and refuses it.
        EXPECT_EQ(prompts.shown.back().text, "Unrecognized File Format!");
        RunPosted();
        ExpectUntitled();
        EXPECT_EQ(results.text(), "");
    } else {
        // Nothing is loaded: the report and the selection stay, under the empty file's name.
        EXPECT_EQ(results.text(), kReport);
        EXPECT_EQ(selected.Texts(), (Texts{"c:\\src\\main.cpp"}));
        EXPECT_EQ(document.GetPathName(), file.string());
        EXPECT_EQ(document.GetTitle(), FileTitle("empty.kmr"));
        EXPECT_FALSE(document.IsModified());
        EXPECT_EQ(observer.results, (Texts{"open ok " + file.string()}));
        EXPECT_TRUE(CCommandQueue::Process().IsEmpty());
    }
}

#ifdef __linux__
TEST_F(SequenceTest, AFileWhoseLengthSaysZeroIsReadNotTakenForEmpty) {
    // A /proc file says its size is 0 and has bytes: it is loaded (and refused, holding no
    // report) in both editions, where an empty file would keep the report on screen.
    CountingRun(kReport);
    prompts.openNames = {"/proc/self/status"};
    prompts.answers = {IDNO};
    ASSERT_TRUE(docTemplate.OnFileOpen());
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back().text, "Unrecognized File Format!");
    EXPECT_EQ(results.text(), "");
}
#endif

TEST_F(SequenceTest, AFileThatCannotBeOpenedChangesNothing) {
    CountingRun(kReport);
    prompts.answers = {IDNO};
    EXPECT_EQ(docTemplate.OpenDocumentFile(Path("missing.kmr").c_str()), nullptr);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].text, Path("missing.kmr") + " was not found.");
    EXPECT_EQ(prompts.shown[1].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(results.text(), kReport);
    EXPECT_TRUE(document.IsModified());
    ExpectUntitled();
    EXPECT_EQ(observer.results, (Texts{"open failed " + Path("missing.kmr")}));
    EXPECT_EQ(observer.initialUpdates, 0);
}

TEST_F(SequenceTest, AReadErrorIsShownAndLeavesANewProject) {
    const auto file = dir.Write("p.kmr", kReport);
    results.SetWindowText(kReport);
    FaultyIo io;
    io.failReads = true;
    EXPECT_EQ(docTemplate.OpenDocumentFile(file.string().c_str()), nullptr);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "A hardware I/O error was reported while accessing " + file.string() + ".");
    EXPECT_EQ(observer.results, (Texts{"open failed " + file.string()}));
    ExpectUntitled();
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(results.text(), "");
}

// A save that fails at any step leaves the old file whole, no temporary file behind, and
// the document as it was: modified, with its path and title.
struct SaveFault {
    const char* name;
    long long writeRoom;
    bool failFsync;
    bool failRename;
    const char* message;
    const char* reason;  // the system's words, on the message's second line
};

class FailedSaveTest : public SequenceTest, public testing::WithParamInterface<SaveFault> {};

TEST_P(FailedSaveTest, KeepsTheOldFileAndTheModifiedMark) {
    const std::string oldReport = MakeReport({{"c:\\old.c"}});
    CountingRun(oldReport);
    prompts.saveNames = {Path("p.kmr")};
    ASSERT_TRUE(document.DoFileSave());
    CountingRun(MakeReport(std::vector<ReportRow>(5000, {"c:\\a much longer report.c"})));
    {
        FaultyIo io;
        io.writeRoom = GetParam().writeRoom;
        io.failFsync = GetParam().failFsync;
        io.failRename = GetParam().failRename;
        EXPECT_FALSE(document.DoFileSave());
    }
    EXPECT_EQ(ReadBytes(Path("p.kmr")), oldReport);
    EXPECT_EQ(FolderNames(dir.path()), (Texts{"p.kmr"}));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetPathName(), Path("p.kmr"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              std::string(GetParam().message) + Path("p.kmr") + ".\n" + GetParam().reason + ".");
    EXPECT_EQ(prompts.shown[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(observer.results.back(), "save failed " + Path("p.kmr"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedSaveTest,
    testing::Values(SaveFault{"DiskFullAtOnce", 0, false, false, "Disk full while accessing ",
                              "No space left on device"},
                    SaveFault{"DiskFullMidway", 4096, false, false, "Disk full while accessing ",
                              "No space left on device"},
                    SaveFault{"FlushFails", -1, true, false,
                              "A hardware I/O error was reported while accessing ",
                              "Input/output error"},
                    SaveFault{"RenameFails", -1, false, true,
                              "An unknown error occurred while accessing ",
                              "Invalid cross-device link"}),
    [](const testing::TestParamInfo<SaveFault>& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, AFailedSaveAsDoesNotRemoveTheFileItWouldHaveReplaced) {
    const auto other = dir.Write("other.kmr", "someone else's project");
    CountingRun(kReport);
    prompts.saveNames = {other.string()};
    FaultyIo io;
    io.writeRoom = 10;
    EXPECT_FALSE(document.DoFileSave());
    EXPECT_EQ(ReadBytes(other), "someone else's project");
    EXPECT_EQ(FolderNames(dir.path()), (Texts{"other.kmr"}));
    EXPECT_EQ(document.GetPathName(), "");
}

// A folder the user may not write takes no temporary file: a project they may write is
// written in place, and a new one cannot be made.
TEST_F(SequenceTest, SavingIntoAReadOnlyFolderWritesAnExistingProjectInPlace) {
    KELMORA_POSIX_ONLY("a folder's write permission");
    const auto folder = dir.path() / "locked";
    std::filesystem::create_directory(folder);
    const std::string target = (folder / "p.kmr").string();
    const std::string fresh = (folder / "new.kmr").string();
    dir.Write("locked/p.kmr", "old");
    UnprivilegedChild::GiveAway(dir.path());
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    UnprivilegedChild::Run([&] {
        CountingRun(kReport);
        prompts.saveNames = {fresh};
        EXPECT_FALSE(document.DoSave(nullptr));
        prompts.saveNames = {target};
        EXPECT_TRUE(document.DoSave(nullptr));
        EXPECT_FALSE(document.IsModified());
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, "Access to " + fresh + " was denied.\nPermission denied.");
    });
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(target), kReport);
    EXPECT_EQ(FolderNames(folder), (Texts{"p.kmr"}));
}

TEST_F(SequenceTest, SavingWhereNoFolderCanBeFails) {
    // A folder that is a file: no one may write there, root included.
    dir.Write("plain", "x");
    const std::string target = (dir.path() / "plain" / "p.kmr").string();
    CountingRun(kReport);
    prompts.saveNames = {target};
    EXPECT_FALSE(document.DoFileSave());
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(FolderNames(dir.path()), (Texts{"plain"}));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, target + " contains an incorrect path.\nNot a directory.");
    EXPECT_EQ(observer.results, (Texts{"save failed " + target}));
}

}  // namespace
