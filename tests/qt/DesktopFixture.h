// SPDX-License-Identifier: MIT
// The desktop program started over a temporary settings folder and a temporary drive C, for
// the tests of the Qt layer: the real widgets on the offscreen platform, with the
// framework's questions answered from scripts.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backends/qt/QtDialogHost.h"
#include "backends/qt/QtFormView.h"
#include "backends/qt/QtFramework.h"
#include "backends/qt/QtMainWindow.h"
#include "backends/qt/QtPrintHost.h"
#include "backends/qt/QtPrinterTarget.h"
#include "backends/qt/QtResultsView.h"
#include "engine/DriveMap.h"
#include "form/FileView.h"
#include "platform/commands/CommandIds.h"
#include "platform/commands/CommandQueue.h"
#include "platform/framework/Document.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/PrintJob.h"
#include "platform/framework/UserPrompts.h"
#include "platform/print/PrintInfo.h"
#include "resources/DialogTemplate.h"
#include "resources/Menu.h"
#include "resources/ResourceIds.h"
#include "shell/KelmoraApp.h"
#include "tests/support/TempDir.h"

// File names outside ASCII, as UTF-8 names on Linux: one in the ANSI code page, one outside
// it, one outside the Basic Multilingual Plane's common scripts.
inline const std::vector<std::string> kNonAsciiNames = {"caf\xC3\xA9.c", "\xCE\xB1\xCE\xB2.c",
                                                        "\xE6\x97\xA5\xE6\x9C\xAC.c"};

inline std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Answers the framework's questions from queues and records every message box.
class ScriptedPrompts : public UserPrompts {
  public:
    int MessageBox(std::string_view text, std::string_view caption, unsigned type) override {
        shown.push_back(std::string(text));
        captions.push_back(std::string(caption));
        types.push_back(type);
        if (answers.empty()) {
            return IDOK;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool PromptFileName(std::string& fileName, bool open, std::string_view,
                        std::string_view) override {
        std::deque<std::string>& names = open ? openNames : saveNames;
        if (names.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return false;
        }
        fileName = names.front();
        names.pop_front();
        return true;
    }
    std::deque<int> answers;
    std::deque<std::string> openNames, saveNames;
    std::vector<std::string> shown, captions;
    std::vector<unsigned> types;
};

// One start of the desktop program over a temporary settings folder, with drive c standing
// for a temporary tree (through the settings file's "Drives" section).
class Desktop {
  public:
    // `beforeStart` may set up the framework before InitInstance runs.
    Desktop(const TempDir& config, const TempDir& root,
            const std::function<void(QtFramework&)>& beforeStart = {}) {
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        std::ofstream ini(config.path() / "kelmora.INI", std::ios::app);
        ini << "\n[Drives]\nC=" << root.path().string() << "\n";
        ini.close();
        framework = std::make_unique<QtFramework>(app);
        if (beforeStart) {
            beforeStart(*framework);
        }
        started = framework->Start();
        UserPrompts::Install(&prompts);
    }
    ~Desktop() {
        UserPrompts::Install(nullptr);
        framework.reset();
        CCommandQueue::Process().Clear();
        DriveMap::Process() = DriveMap();
    }
    QtMainWindow* window() const { return framework->mainWindow(); }
    QtFormView* form() const { return framework->formView(); }
    template <class W>
    W* control(int id) const {
        return qobject_cast<W*>(form()->Control(id));
    }
    void Settle() const {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }
    void Command(unsigned id) {
        framework->Command(id);
        Settle();
    }
    QString Results() const {
        Settle();
        return control<QtResultsView>(IDC_RESULTS)->ShownText();
    }
    QStringList Items(int id) const {
        QStringList items;
        auto* list = control<QListWidget>(id);
        for (int i = 0; i < list->count(); ++i) {
            items << list->item(i)->text();
        }
        return items;
    }
    void DoubleClick(int id, const QString& text) {
        auto* list = control<QListWidget>(id);
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.front());
        emit list->itemDoubleClicked(found.front());
        Settle();
    }
    void Choose(int id, int index) {
        auto* combo = control<QComboBox>(id);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        Settle();
    }
    void Click(int id) {
        QTest::mouseClick(control<QPushButton>(id), Qt::LeftButton);
        Settle();
    }
    std::string Title() const { return window()->windowTitle().toStdString(); }

    CKelmoraApp app;
    std::unique_ptr<QtFramework> framework;
    ScriptedPrompts prompts;
    bool started = false;
};

// The page count the view sets before printing, without the print dialog.
inline void PrepareForTest(CFormView& view, CPrintInfo& info) {
    PrintHost* host = PrintHost::Install(nullptr);
    view.OnPreparePrinting(&info);  // no host: no dialog, and the page count is set
    PrintHost::Install(host);
}

class DesktopTest : public testing::Test {
  protected:
    void SetUp() override {
        root.Write("src/main.cpp", "int main() {\n  return 0; // ok\n}\n");
        root.Write("src/util.h", "/* util */\nint util();\n");
        root.Write("src/notes.txt", "not code\n");
        root.Write("top.c", "x;\n");
    }
    TempDir config;
    TempDir root;
};
