// SPDX-License-Identifier: MIT
// The behaviours in which the 16-bit edition differs from kelmora, as one table. This file
// is built twice, once for each edition; every row gives both answers side by side and the
// build checks its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "document/KelmoraDoc.h"
#include "document/ProjectFile.h"
#include "engine/Edition.h"
#include "engine/LineClassifier.h"
#include "form/FileView.h"
#include "form/ResultsBox.h"
#include "platform/commands/CommandIds.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/controls/MemoryListBox.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/UserPrompts.h"
#include "platform/settings/ProfileFile.h"
#include "printing/PageLayout.h"
#include "resources/Menu.h"
#include "resources/StringTable.h"
#include "shell/KelmoraApp.h"
#include "tests/support/MemoryClipboard.h"
#include "tests/support/TempDir.h"

namespace {

constexpr bool kSixteenBit = edition::kSixteenBit;

struct Difference {
    const char* name;
    std::function<std::string()> answer;
    const char* kelmora;    // the 32-bit edition's answer
    const char* kelmora16;  // the 16-bit edition's answer
};

// An edit control that remembers how its selections asked to scroll.
class SelectionRecorder : public MemoryEdit {
  public:
    using MemoryEdit::MemoryEdit;
    void SetSel(int start, int end, bool noScroll) override {
        flags += noScroll ? "n" : "s";
        MemoryEdit::SetSel(start, end, noScroll);
    }
    std::string flags;
};

std::string DepthAfterOpenings(int openings) {
    LineClassifier classifier;
    FileTally tally;
    std::string line;
    for (int i = 0; i < openings; ++i) {
        line += "/*";
    }
    classifier.ClassifyLine(line.data(), line.size(), tally);
    return std::to_string(classifier.depth());
}

std::string AppendThreePieces() {
    MemoryEdit edit;
    CEdit box;
    box.Attach(&edit);
    for (const char* piece : {"Lines", "\r\n", "row"}) {
        AppendResult(box, piece);
    }
    return edit.text() + " / scrolls " + std::to_string(edit.scrollCount());
}

std::string CopySelections() {
    MemoryClipboard clipboard;
    SelectionRecorder results(&clipboard);
    CFileView view;
    view.m_results.Attach(&results);
    results.SetWindowText("report");
    view.OnEditCopy();
    return results.flags + " " + clipboard.GetText();
}

std::string EmptyProject() {
    const TempDir dir;
    const auto file = dir.Write("empty.kmr", "");
    const ProjectEntries project = ReadProjectEntries(file.string());
    return project.status == ProjectEntries::Status::loaded
               ? "loaded, " + std::to_string(project.entries.size()) + " entries"
               : project.message;
}

// A project of 2,000 rows of 29 bytes: 58,028 bytes in all. The 16-bit edition reads its
// first 32,765 bytes: 1,128 whole rows and the start of one more.
std::string LongProject() {
    std::string text = "Lines\tCode\tComment\t\tFile\r\n\r\n";
    for (int i = 0; i < 2000; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "01\t01\t00\t\tc:\\src\\file%04d.c\r\n", i);
        text += row;
    }
    const ProjectEntries project = LoadProjectEntries(text);
    return std::to_string(project.entries.size()) + " entries, last " + project.entries.back();
}

// What the user is told when the long project is opened in the program.
class RecordingPrompts : public UserPrompts {
  public:
    int MessageBox(std::string_view text, std::string_view, unsigned) override {
        shown += std::string(text);
        return IDOK;
    }
    bool PromptFileName(std::string&, bool, std::string_view, std::string_view) override {
        return false;
    }
    std::string shown;
};

std::string OpenLongProject() {
    const TempDir dir;
    std::string text = "Lines\tCode\tComment\t\tFile\r\n\r\n";
    while (text.size() < 40000) {
        text += "01\t01\t00\t\tc:\\src\\a.c\r\n";
    }
    const auto file = dir.Write("long.kmr", text);
    MemoryEdit results;
    MemoryListBox selected;
    CFileView view;
    view.m_results.Attach(&results);
    view.m_selectedFiles.Attach(&selected);
    CKelmoraDoc document;
    CSingleDocTemplate docTemplate(kDocumentString, document);
    RecordingPrompts prompts;
    UserPrompts* previous = UserPrompts::Install(&prompts);
    docTemplate.OpenDocumentFile(file.string().c_str());
    UserPrompts::Install(previous);
    return std::to_string(results.text().size()) + " bytes" +
           (prompts.shown.empty() ? "" : ": " + prompts.shown);
}

std::string PrintPreviewCommand() {
    unsigned inMenu = 0;
    for (const MenuPopup& popup : GetMainMenu()) {
        for (const MenuItem& item : popup.items) {
            if (item.text == "Print Pre&view") {
                inMenu = item.command;
            }
        }
    }
    CFileView view;
    return std::to_string(ID_FILE_PRINT_PREVIEW) + " menu " + std::to_string(inMenu) +
           (view.HandlesCommand(ID_FILE_PRINT_PREVIEW) ? " mapped" : " unmapped") + " \"" +
           std::string(LoadResourceString(ID_FILE_PRINT_PREVIEW)) + "\"";
}

std::string ProjectTitle() {
    CDocument document;
    document.SetPathName("/home/ann/count.kmr");
    return document.GetTitle();
}

std::string SettingsFile() {
    const CKelmoraApp app;
    return CProfileFile::SettingsFilePath(app.GetProgramName(),
                                          [](const char* name) -> const char* {
                                              const std::string variable = name;
                                              return variable == "XDG_CONFIG_HOME" ? "/cfg"
                                                     : variable == "windir"        ? "C:\\cfg"
                                                                                   : nullptr;
                                          });
}

const Difference kDifferences[] = {
    {"depth after 32,768 openings", [] { return DepthAfterOpenings(32768); }, "32768", "-32768"},
    {"appending to the Results box", AppendThreePieces, "Lines\r\nrow / scrolls 3",
     "Lines\r\nrow / scrolls 0"},
    {"Copy's selections", CopySelections, "ss report", "nn report"},
    {"a 0-byte project file", EmptyProject, "loaded, 0 entries", "Unrecognized File Format!"},
    {"a 58,028-byte project file", LongProject, "2000 entries, last c:\\src\\file1999.c",
     "1129 entries, last c:\\src\\file1128"},
    {"opening a 40,002-byte project", OpenLongProject, "40002 bytes",
     "32765 bytes: Only the first 32,765 bytes of this project were opened. Saving it will lose "
     "the rest."},
    {"Print Preview", PrintPreviewCommand,
     "57609 menu 57609 mapped \"Display preview of Kelmora project print\"",
     "57608 menu 57608 mapped \"Display preview of Kelmora project print\""},
    {"y of slot 53 at pitch 700", [] { return std::to_string(page_layout::SlotY(53, 700)); },
     "37103", "-28433"},
    {"title of an opened project", ProjectTitle, "count.kmr", "COUNT.KMR"},
    {"main window title", [] { return CFrameWnd::ComposeTitle("Kelmora", "Kelmor"); },
     "Kelmor - Kelmora", "Kelmora - Kelmor"},
#ifdef _WIN32
    {"settings file", SettingsFile, "C:\\cfg\\kelmora.INI", "C:\\cfg\\kelmora16.INI"},
#else
    {"settings file", SettingsFile, "/cfg/kelmora.INI", "/cfg/kelmora16.INI"},
#endif
};

class EditionDifferences : public testing::TestWithParam<Difference> {};

TEST_P(EditionDifferences, AnswerOfThisEdition) {
    const Difference& row = GetParam();
    EXPECT_EQ(row.answer(), kSixteenBit ? row.kelmora16 : row.kelmora)
        << row.name << "\n  kelmora:   " << row.kelmora << "\n  kelmora16: " << row.kelmora16;
}

INSTANTIATE_TEST_SUITE_P(Table, EditionDifferences, testing::ValuesIn(kDifferences),
                         [](const testing::TestParamInfo<Difference>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

}  // namespace
