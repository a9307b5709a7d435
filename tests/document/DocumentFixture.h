// SPDX-License-Identifier: MIT
// The pieces the project tests share: scripted answers for the user's prompts, a recording
// document observer, a fault-injecting set of file calls, and a fixture with the form view's
// two project controls over memory, the project document and its template, all in a
// temporary folder. Process-wide hooks are put back when a test ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/KelmoraDoc.h"
#include "engine/Edition.h"
#include "engine/FileTally.h"
#include "engine/Report.h"
#include "form/FileView.h"
#include "platform/commands/CommandQueue.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/controls/MemoryListBox.h"
#include "platform/files/FileIo.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/DocumentObserver.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/UserPrompts.h"
#include "platform/framework/WinApp.h"
#include "resources/StringTable.h"
#include "shell/KelmoraApp.h"
#include "tests/support/FaultyIo.h"
#include "tests/support/TempDir.h"

using Texts = std::vector<std::string>;

// The title a document takes from the file `name`: the 16-bit framework shows it in
// capital letters.
inline std::string FileTitle(std::string name) {
    if constexpr (edition::kUpperCaseTitles) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    return name;
}

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned type = 0;
};

// Answers prompts from queues; an unexpected prompt fails the test.
class ScriptedPrompts : public UserPrompts {
  public:
    ScriptedPrompts() : m_previous(UserPrompts::Install(this)) {}
    ~ScriptedPrompts() override { UserPrompts::Install(m_previous); }

    int MessageBox(std::string_view text, std::string_view caption, unsigned type) override {
        shown.push_back({std::string(text), std::string(caption), type});
        if (answers.empty()) {
            if ((type & MB_TYPEMASK) == MB_OK) {
                return IDOK;
            }
            ADD_FAILURE() << "unexpected question: " << text;
            return IDCANCEL;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool PromptFileName(std::string& fileName, bool open, std::string_view filterName,
                        std::string_view defaultExtension) override {
        proposed.push_back(fileName);
        EXPECT_EQ(filterName, "Kelmora Files (*.kmr)");
        EXPECT_EQ(defaultExtension, ".kmr");
        std::deque<std::string>& names = open ? openNames : saveNames;
        if (names.empty()) {
            ADD_FAILURE() << "unexpected " << (open ? "Open" : "Save As") << " dialog";
            return false;
        }
        fileName = names.front();
        names.pop_front();
        return !fileName.empty();  // an empty name stands for Cancel
    }

    std::deque<int> answers;
    std::deque<std::string> openNames;
    std::deque<std::string> saveNames;
    std::vector<ShownBox> shown;
    std::vector<std::string> proposed;

  private:
    UserPrompts* m_previous;
};

class RecordingObserver : public DocumentObserver {
  public:
    void OnFileResult(FileAction action, const std::string& path, bool succeeded) override {
        results.push_back(std::string(action == FileAction::open ? "open " : "save ") +
                          (succeeded ? "ok " : "failed ") + path);
    }
    void OnInitialUpdate() override { ++initialUpdates; }

    std::vector<std::string> results;
    int initialUpdates = 0;
};

// One row of a report: a file that was counted, or one that failed to open.
struct ReportRow {
    std::string path;
    bool opened = true;
    FileTally tally{};
};

// The report a counting run writes for `rows`.
inline std::string MakeReport(const std::vector<ReportRow>& rows) {
    std::string text(report::kHeader);
    FileTally totals;
    char piece[report::kPieceCapacity];
    for (const ReportRow& row : rows) {
        if (row.opened) {
            text.append(piece, report::FormatCounts(row.tally, piece));
            totals += row.tally;
        } else {
            text += report::kOpenFailed;
        }
        text += row.path;
        text += report::kLineEnd;
    }
    text.append(piece, report::FormatTotal(totals, piece));
    return text;
}

// A frame window that shows nothing and keeps its title.
class BlankFrameHost : public FrameHost {
  public:
    bool CreateToolBar(unsigned, unsigned) override { return true; }
    bool LoadToolBarBitmap(unsigned) override { return true; }
    bool SetToolBarButtons(const unsigned*, int) override { return true; }
    bool CreateStatusBar(unsigned, unsigned) override { return true; }
    bool SetIndicators(const unsigned*, int) override { return true; }
    void ShowBar(unsigned, bool) override {}
    bool IsBarVisible(unsigned) const override { return true; }
    void SetWindowText(const std::string& text) override { title = text; }
    void DestroyWindow() override {}

    std::string title;
};

// The program's application with windows that show nothing: commands take the program's
// route (RouteCommand), the view's Results box and Selected Files list are the given
// in-memory controls, and every open's result and initial update is told to `observer` too.
// The view's own initial update (binding and listing drive C) is the form tests' concern.
class SequenceApp final : public CKelmoraApp, private WindowFactory {
  public:
    SequenceApp(DocumentObserver& observer, MemoryEdit& results, MemoryListBox& selected)
        : m_observer(observer), m_results(results), m_selected(selected) {
        CCommandQueue::Process().Clear();
        SetWindowFactory(this);
        InitInstance();
    }
    // The program's start without the settings file: the template and a first New.
    bool InitInstance() override {
        AddDocTemplate(
            std::make_unique<CAppDocTemplate<CKelmoraDoc, CFrameWnd, CFileView>>(kDocumentString));
        OnFileNew();
        return true;
    }
    CKelmoraDoc& Document() const { return static_cast<CKelmoraDoc&>(*GetDocument()); }
    CFileView& View() const { return static_cast<CFileView&>(*GetView()); }

  protected:
    void OnFileResult(FileAction action, const std::string& path, bool succeeded) override {
        m_observer.OnFileResult(action, path, succeeded);
        CKelmoraApp::OnFileResult(action, path, succeeded);
    }
    void OnInitialUpdate() override { m_observer.OnInitialUpdate(); }

  private:
    bool CreateFrameWindow(CFrameWnd& frame) override {
        frame.SetHost(&m_frame);
        return true;
    }
    bool CreateViewWindow(CFrameWnd&, CFormView& view) override {
        auto& fileView = static_cast<CFileView&>(view);
        fileView.m_results.Attach(&m_results);
        fileView.m_selectedFiles.Attach(&m_selected);
        return true;
    }
    void ShowFrameWindow(CFrameWnd&) override {}
    void CloseFrameWindow() override {}
    void SetDialogColors(unsigned, unsigned) override {}

    BlankFrameHost m_frame;
    DocumentObserver& m_observer;
    MemoryEdit& m_results;
    MemoryListBox& m_selected;
};

class ProjectTest : public testing::Test {
  protected:
    ProjectTest() {
        // The program started with a New: an untitled project.
        observer = RecordingObserver();
    }
    ~ProjectTest() override { CCommandQueue::Process().Clear(); }

    // The message loop's turn: the posted commands run in the order they were posted.
    void RunPosted() {
        unsigned id = 0;
        while (CCommandQueue::Process().Pop(id)) {
            EXPECT_TRUE(app.RouteCommand(id)) << id;
        }
    }
    // What a counting run leaves: a report in the box and the modified mark.
    void CountingRun(const std::string& report) {
        results.SetWindowText(report);
        document.SetModifiedFlag();
    }
    std::string Path(const std::string& name) const { return (dir.path() / name).string(); }

    TempDir dir;
    ScriptedPrompts prompts;
    RecordingObserver observer;
    MemoryEdit results;
    MemoryListBox selected{{.sorted = false, .extendedSelection = true}};
    SequenceApp app{observer, results, selected};
    CFileView& view = app.View();
    CKelmoraDoc& document = app.Document();
    CSingleDocTemplate& docTemplate = *app.GetDocTemplate();
};
