// SPDX-License-Identifier: MIT
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTimer>

#include "backends/qt/QtText.h"
#include "tests/qt/DesktopFixture.h"

namespace {

// Nothing is clicked or chosen before these checks, so they pin down the state the start itself
// leaves behind. top.c is listed because the initial filter accepts *.c.
TEST_F(DesktopTest, StartsUntitledWithDriveCListed) {
    Desktop d(config, root);
    // ASSERT ends the test on a failed start; the lines below look up controls and would otherwise
    // run against a form that did not come up.
    ASSERT_TRUE(d.started);
    EXPECT_EQ(d.Title(), "Kelmor - Kelmora");
    EXPECT_EQ(d.control<QComboBox>(IDC_DRIVES)->currentText(), "[-c-]");
    EXPECT_EQ(d.control<QComboBox>(IDC_FILTERS)->currentText(), "Source *.cpp;*.c");
    EXPECT_EQ(d.Items(IDC_DIRECTORIES), QStringList{"[src]"});
    EXPECT_EQ(d.Items(IDC_AVAILABLE_FILES), QStringList{"top.c"});
    // The Results box is the read-only view of the report's lines.
    EXPECT_NE(d.control<QtResultsView>(IDC_RESULTS), nullptr);
    // The Available Files list scrolls sideways over 640 pixels.
    auto* available = d.control<QListWidget>(IDC_AVAILABLE_FILES);
    // Qt may lay out a list's items late, so pending events have to run before the scroll range is
    // read.
    d.Settle();
    // A scroll bar's maximum is the content width minus the visible part, so adding the viewport
    // gives back the whole width. A viewport of 200 pixels needs a maximum of at least 440; one
    // wider than 640 passes with a maximum of 0.
    EXPECT_GE(available->horizontalScrollBar()->maximum() + available->viewport()->width(), 640);
}

// The order is checked twice: in the form's own list of controls, and in Qt's focus chain, which
// decides where Tab really goes.
TEST_F(DesktopTest, TabOrderFollowsTheTemplate) {
    Desktop d(config, root);
    const std::vector<int> order = {
        IDC_DRIVES,    IDC_DIRECTORIES,  IDC_FILTERS, IDC_AVAILABLE_FILES, IDC_SELECTED_FILES,
        IDC_ADD_FILES, IDC_REMOVE_FILES, IDC_GO,      IDC_RESULTS};
    // The loop below indexes tabOrder() by the positions of the expected list, so a size mismatch
    // must stop the test first.
    ASSERT_EQ(d.form()->tabOrder().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(d.form()->tabOrder()[i], d.form()->Control(order[i])) << i;
    }
    // The focus chain visits them in that order.
    QWidget* w = d.form()->Control(IDC_DRIVES);
    // Counting starts at 1 because w already stands on the first control.
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Qt's chain also links labels and widgets outside the form, and these are stepped over.
        // The body must run once before the test, since w still stands on the last match, which
        // would satisfy the condition and never move on.
        do {
            w = w->nextInFocusChain();
        } while (w->focusPolicy() == Qt::NoFocus || !d.form()->form()->isAncestorOf(w));
        EXPECT_EQ(w, d.form()->Control(order[i])) << i;
    }
}

// The expected texts come from the same menu table the window is compared with, so an item added
// to GetMainMenu() is covered without a change here.
TEST_F(DesktopTest, MenuTextsAndStates) {
    Desktop d(config, root);
    for (const MenuPopup& popup : GetMainMenu()) {
        for (const MenuItem& item : popup.items) {
            if (item.kind == MenuItem::Separator) {
                continue;
            }
            QAction* action = d.window()->MenuAction(item.command);
            ASSERT_NE(action, nullptr) << item.text;
            EXPECT_EQ(action->text().toStdString(), item.text);
        }
    }
    // No menu is opened in this test, so the states are refreshed by hand before they are read.
    d.window()->UpdateCommandStates();
    EXPECT_FALSE(d.window()->MenuAction(ID_FILE_MRU_FILE1)->isEnabled());  // the placeholder
    EXPECT_TRUE(d.window()->MenuAction(ID_VIEW_TOOLBAR)->isChecked());
    d.Command(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(d.window()->MenuAction(ID_VIEW_TOOLBAR)->isChecked());
    // isHidden() reports an explicit hide, independent of whether the window around the tool bar
    // is itself on screen.
    EXPECT_TRUE(d.window()->toolBar()->isHidden());
    EXPECT_FALSE(d.app.IsCommandEnabled(ID_NEXT_PANE));
    EXPECT_FALSE(d.app.IsCommandEnabled(ID_PREV_PANE));
    // QToolBar counts its separators as actions, so they would be part of the 8.
    EXPECT_EQ(d.window()->toolBar()->actions().size(), 8);
    // A highlighted menu item shows its prompt in the message pane; otherwise "Ready".
    QAction* save = d.window()->MenuAction(ID_FILE_SAVE);
    // showStatusText() sends the same status tip event as a highlighted menu entry, which spares
    // the test from opening the menu.
    save->showStatusText(d.window());
    EXPECT_EQ(d.window()->statusBar()->currentMessage(), "Save the Kelmora project");
    // The prompt is a temporary message and "Ready" is a label's text, so the message is cleared
    // and the labels are searched, not currentMessage().
    d.window()->statusBar()->clearMessage();
    const QList<QLabel*> labels = d.window()->statusBar()->findChildren<QLabel*>();
    EXPECT_TRUE(
        std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "Ready"; }));
}

// One session runs through navigating, counting, copying, saving, New and Open. Each step works on
// what the one before it left, so the steps cannot be reordered.
TEST_F(DesktopTest, FullUseRoundTrip) {
    Desktop d(config, root);
    d.DoubleClick(IDC_DIRECTORIES, "[src]");
    EXPECT_EQ(d.Items(IDC_DIRECTORIES), QStringList{"[..]"});
    d.Choose(IDC_FILTERS, 2);  // Code
    // The initial filter takes only *.cpp and *.c; util.h appears because the filter at index 2
    // accepts headers as well.
    EXPECT_EQ(d.Items(IDC_AVAILABLE_FILES), (QStringList{"main.cpp", "util.h"}));
    d.control<QListWidget>(IDC_AVAILABLE_FILES)->selectAll();
    d.Click(IDC_ADD_FILES);
    const std::string c = "c:\\src\\";
    EXPECT_EQ(d.Items(IDC_SELECTED_FILES), (QStringList{QString::fromStdString(c + "main.cpp"),
                                                        QString::fromStdString(c + "util.h")}));
    EXPECT_EQ(d.prompts.shown.size(), 0u);
    d.Click(IDC_GO);
    // The totals are the column sums: 3+2=5 lines, 3+1=4 code and 1+1=2 comment. Code and comment
    // may overlap: main.cpp has 3 lines but 3 code and 1 comment, so one line counts as both.
    const std::string report =
        "Lines\tCode\tComment\t\tFile\r\n\r\n03\t03\t01\t\tc:\\src\\main.cpp\r\n"
        "02\t01\t01\t\tc:\\src\\util.h\r\n\r\n05\t04\t02\t\tTotal\r\n";
    QString shown = QString::fromStdString(report);
    // The Results box gives its text back with bare line feeds, while the clipboard and the saved
    // file are compared with the CR LF form below.
    shown.replace("\r\n", "\n");
    EXPECT_EQ(d.Results(), shown);

    // Copy through the accelerator while the Results box has the focus.
    auto* results = d.control<QtResultsView>(IDC_RESULTS);
    results->setFocus();
    QTest::keyClick(results, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), report);
    // The test selects nothing before Ctrl+C, yet the whole report reaches the clipboard. Copying
    // must not leave a selection behind either.
    EXPECT_FALSE(results->HasSelection());

    // Save: the untitled project goes through Save As.
    const std::string project = (root.path() / "count.kmr").string();
    // Names and answers are queued before the command that asks for them, because the question is
    // asked and answered before Command() returns.
    d.prompts.saveNames.push_back(project);
    d.Command(ID_FILE_SAVE);
    // The project file is the report byte for byte. It holds no separate list of files, which is
    // why Open has to take the selection from the report's lines.
    EXPECT_EQ(Slurp(project), report);
    EXPECT_EQ(d.Title(), "count.kmr - Kelmora");

    // New asks nothing after a save; the box and the list are emptied.
    d.Command(ID_FILE_NEW);
    EXPECT_EQ(d.prompts.shown.size(), 0u);
    EXPECT_EQ(d.Title(), "Kelmor - Kelmora");
    EXPECT_EQ(d.Results(), "");
    EXPECT_TRUE(d.Items(IDC_SELECTED_FILES).isEmpty());

    // Open: the report comes back and the selection is rebuilt from it.
    d.prompts.openNames.push_back(project);
    d.Command(ID_FILE_OPEN);
    EXPECT_EQ(d.Results(), shown);
    // New emptied this list, so both names can only come from the file. The Total line must not
    // turn up as a third entry.
    EXPECT_EQ(d.Items(IDC_SELECTED_FILES), (QStringList{QString::fromStdString(c + "main.cpp"),
                                                        QString::fromStdString(c + "util.h")}));
    EXPECT_EQ(d.Title(), "count.kmr - Kelmora");
    // The initial update put the navigation back to drive C and filter 0.
    EXPECT_EQ(d.control<QComboBox>(IDC_FILTERS)->currentText(), "Source *.cpp;*.c");
    EXPECT_EQ(d.Items(IDC_DIRECTORIES), QStringList{"[src]"});
}

// The first New follows changes to the selection only and must ask nothing; the second follows Go
// and must ask. Go runs with an empty selection here, so the run itself marks the project,
// whatever it counts.
TEST_F(DesktopTest, SaveQuestionOnlyAfterACountingRun) {
    Desktop d(config, root);
    d.control<QListWidget>(IDC_AVAILABLE_FILES)->selectAll();
    d.Click(IDC_ADD_FILES);
    d.control<QListWidget>(IDC_SELECTED_FILES)->selectAll();
    d.Click(IDC_REMOVE_FILES);
    d.Command(ID_FILE_NEW);
    EXPECT_EQ(d.prompts.shown.size(), 0u);  // Add and Remove alone do not mark the project

    d.Click(IDC_GO);
    d.prompts.answers.push_back(IDCANCEL);
    d.Command(ID_FILE_NEW);
    // The checks below read entry 0 of the recorded prompts, which exists only if a prompt was
    // shown.
    ASSERT_EQ(d.prompts.shown.size(), 1u);
    EXPECT_EQ(d.prompts.captions[0], "Kelmora");
    // A message box type combines buttons, icon and further flags in one number; the mask leaves
    // just the buttons to compare.
    EXPECT_EQ(d.prompts.types[0] & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_TRUE(d.app.GetDocument()->IsModified());  // Cancel abandoned the New
}

TEST_F(DesktopTest, RefusedFileEndsUntitledAndStaysOutOfTheRecentList) {
    // The text has none of the report's column headings, so Open cannot take it for a project.
    root.Write("foreign.kmr", "not a report\r\n");
    Desktop d(config, root);
    d.prompts.openNames.push_back((root.path() / "foreign.kmr").string());
    d.Command(ID_FILE_OPEN);
    ASSERT_EQ(d.prompts.shown.size(), 1u);
    EXPECT_EQ(d.prompts.shown[0], "Unrecognized File Format!");
    EXPECT_EQ(d.prompts.types[0] & MB_ICONMASK, MB_ICONEXCLAMATION);
    d.Settle();  // the posted New runs after the Open
    EXPECT_EQ(d.Title(), "Kelmor - Kelmora");
    EXPECT_EQ(d.Results(), "");
    // The name was chosen in the Open dialog, but only a file that was accepted may enter the
    // list.
    EXPECT_TRUE(d.app.GetRecentFileList().IsEmpty());
}

// Each start has its own scope. The first Desktop is destroyed before the second is built, so the
// recent file can only reach the second through the INI file in the shared config folder.
TEST_F(DesktopTest, RecentFilesAcrossTwoStarts) {
    const std::string project = (root.path() / "kept.kmr").string();
    {
        Desktop d(config, root);
        d.Click(IDC_GO);
        d.prompts.saveNames.push_back(project);
        d.Command(ID_FILE_SAVE_AS);
        // The project was just saved, so leaving asks nothing and no answer is queued.
        d.Command(ID_APP_EXIT);
        d.Settle();
        EXPECT_EQ(d.framework->mainWindow(), nullptr);  // the window is gone
    }
    const std::string ini = Slurp(config.path() / "kelmora.INI");
    // The search string spans two lines, so File1 must come directly after its section heading. A
    // failure prints the whole INI text.
    EXPECT_NE(ini.find("[Recent File List]\nFile1=" + project), std::string::npos) << ini;
    {
        Desktop d(config, root);
        // The next line reads entry 0, so the count has to be right before the test goes on.
        ASSERT_EQ(d.app.GetRecentFileList().GetCount(), 1);
        EXPECT_EQ(d.app.GetRecentFileList()[0], project);
        // Opening it from the menu; then, with the file gone, the entry is dropped.
        d.Command(ID_FILE_MRU_FILE1);
        EXPECT_EQ(d.Title(), "kept.kmr - Kelmora");
        std::filesystem::remove(project);
        d.Command(ID_FILE_MRU_FILE1);
        EXPECT_TRUE(d.app.GetRecentFileList().IsEmpty());
    }
}

TEST_F(DesktopTest, ReadErrorDuringGoIsShownOnceWithTheStopIcon) {
    // The test needs a file that can be opened but fails when read. Where the system offers none,
    // it is skipped and not failed.
    if (::access("/proc/self/mem", R_OK) != 0) {
        GTEST_SKIP() << "no /proc/self/mem here";
    }
    Desktop d(config, root);
    // With this mapping, p:\mem stands for /proc/self/mem.
    DriveMap::Process().Map('p', "/proc/self");  // reading a process's memory at 0 fails
    auto* view = dynamic_cast<CFileView*>(d.app.GetView());
    ASSERT_NE(view, nullptr);
    // The names go straight into the view's list, past the filter and Add Files, because mem has
    // no extension for a filter to match. The readable file comes first, so a finished line exists
    // when the error strikes.
    view->m_selectedFiles.AddString("c:\\top.c");
    view->m_selectedFiles.AddString("p:\\mem");
    d.Click(IDC_GO);
    ASSERT_EQ(d.prompts.shown.size(), 1u);
    EXPECT_EQ(d.prompts.shown[0], "An unknown error occurred while accessing p:\\mem.");
    EXPECT_EQ(d.prompts.types[0] & MB_ICONMASK, MB_ICONHAND);
    // The line counted before the error stays; the failing file gets no line, and the report ends
    // without a Total.
    EXPECT_EQ(d.Results(), "Lines\tCode\tComment\t\tFile\n\n01\t01\t00\t\tc:\\top.c\n");
    EXPECT_TRUE(d.app.GetDocument()->IsModified());
}

TEST_F(DesktopTest, PrintedPagesCarryTheReport) {
    // The shell returns a non-zero status when it does not find the tool, and the test is then
    // skipped.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    // The files must exist before the Desktop starts, since its first listing is the one selected
    // below.
    for (const std::string& name : kNonAsciiNames) {
        root.Write(name, "x;\n");
    }
    Desktop d(config, root);
    d.control<QListWidget>(IDC_AVAILABLE_FILES)->selectAll();
    d.Click(IDC_ADD_FILES);
    d.Click(IDC_GO);
    // The print loop over a printer that writes a PDF file.
    QPrinter printer(QPrinter::HighResolution);
    const std::string pdf = (root.path() / "printed.pdf").string();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    CPrintInfo info;
    CFormView& view = *d.app.GetView();
    // The page range given to Run is read from info, so info has to be prepared first.
    PrepareForTest(view, info);
    QtPrinterTarget target(printer);
    ASSERT_TRUE(CPrintJob::Run(view, info, target, 1, info.GetMaxPage()));
    const std::string text = (root.path() / "printed.txt").string();
    // The PDF is turned back into text, so the checks see what reached the page and not what was
    // sent to the printer. A failed conversion stops the test before the file is read.
    ASSERT_EQ(std::system(("pdftotext -layout " + pdf + " " + text).c_str()), 0);
    const std::string pages = Slurp(text);
    EXPECT_NE(pages.find("Kelmora Kelmor Page 1"), std::string::npos) << pages;
    EXPECT_NE(pages.find("c:\\top.c"), std::string::npos) << pages;
    EXPECT_NE(pages.find("Total"), std::string::npos) << pages;
    // A name shows on the page as the Results box shows it (where a font of the system has
    // its glyphs: without one, Qt draws nothing for them).
    const QFont printed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const std::string& name : kNonAsciiNames) {
        const QString text = QString::fromStdString(name);
        // Only the first character is looked up. A name is passed over when the fixed font lacks
        // that character and no Japanese font is installed; if one is installed, Qt can fall back
        // to it and the name must appear.
        if (!QFontMetrics(printed).inFontUcs4(text.toUcs4().front()) &&
            QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) {
            continue;
        }
        EXPECT_NE(pages.find("c:\\" + name), std::string::npos) << name << "\n" << pages;
    }
    // The job and the PDF carry the document's title as their name.
    EXPECT_EQ(printer.docName(), "Kelmor");
    const std::string infoFile = (root.path() / "info.txt").string();
    // sed prints only the Title line, stripped of its label and padding, so the file holds the
    // bare title and a line feed.
    ASSERT_EQ(std::system(("pdfinfo " + pdf + " | sed -n 's/^Title: *//p' > " + infoFile).c_str()),
              0);
    EXPECT_EQ(Slurp(infoFile), "Kelmor\n");
}

TEST_F(DesktopTest, ThePrintDialogSuggestsAFileNamedAfterTheDocument) {
    Desktop d(config, root);
    d.Click(IDC_GO);
    QString suggested;
    QString jobName;
    // The timer is set before the command because the dialog runs its own event loop and Command()
    // returns only once it is closed. The lambda runs inside that loop, while the captured locals
    // are still alive.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no print dialog";
            // Some other modal window would keep Command() from returning, so it is closed after
            // the failure has been recorded.
            if (QWidget* other = QApplication::activeModalWidget()) {
                other->close();
            }
            return;
        }
        jobName = dialog->printer()->docName();
        // The field is looked up by the object name it has in Qt's own dialog. If it is missing,
        // suggested stays empty, which matters only for the xcb check below.
        if (auto* file = dialog->findChild<QLineEdit*>("filename")) {
            suggested = file->text();
        }
        // Rejecting ends the dialog's loop without printing and lets Command() return.
        dialog->reject();
    });
    d.Command(ID_FILE_PRINT);
    // The dialog makes its suggestion for printing to a file from the job's name (under X11;
    // elsewhere it suggests only the folder).
    EXPECT_EQ(jobName, "Kelmor");
    if (QGuiApplication::platformName() == "xcb") {
        EXPECT_TRUE(suggested.endsWith("/Kelmor.pdf")) << suggested.toStdString();
    }
}

TEST_F(DesktopTest, TheGrayedRecentFilePlaceholderShowsItsPrompt) {
    Desktop d(config, root);
    QAction* placeholder = d.window()->MenuAction(ID_FILE_MRU_FILE1);
    ASSERT_FALSE(placeholder->isEnabled());
    // The menu is reached through the action's parent, so the test needs no lookup by the menu's
    // title.
    auto* fileMenu = qobject_cast<QMenu*>(placeholder->parent());
    ASSERT_NE(fileMenu, nullptr);
    d.window()->menuBar()->setActiveAction(fileMenu->menuAction());  // the File menu opens
    d.Settle();
    // A disabled entry can still be the highlighted one, and its prompt has to show all the same.
    fileMenu->setActiveAction(placeholder);  // highlighted, as by the mouse or the arrows
    EXPECT_EQ(fileMenu->activeAction(), placeholder);
    EXPECT_EQ(d.window()->statusBar()->currentMessage(), "Open this Kelmora project");
    fileMenu->hide();
}

TEST_F(DesktopTest, TheFileMenuShowsTheRecentFilesOnceThereAreAny) {
    Desktop d(config, root);
    // This pointer is taken before any file is saved, so it can be told apart from the action
    // found under the same command later.
    QAction* placeholder = d.window()->MenuAction(ID_FILE_MRU_FILE1);
    auto* fileMenu = qobject_cast<QMenu*>(placeholder->parent());
    ASSERT_NE(fileMenu, nullptr);
    const std::string project = (root.path() / "kept.kmr").string();
    d.Click(IDC_GO);
    d.prompts.saveNames.push_back(project);
    d.Command(ID_FILE_SAVE_AS);
    d.window()->menuBar()->setActiveAction(fileMenu->menuAction());  // the File menu opens
    d.Settle();
    EXPECT_FALSE(placeholder->isVisible());
    QAction* entry = d.window()->MenuAction(ID_FILE_MRU_FILE1);
    ASSERT_NE(entry, nullptr);
    // Once a file is listed, the command leads to a new action; the placeholder still exists but
    // is hidden.
    EXPECT_NE(entry, placeholder);
    EXPECT_EQ(entry->text().toStdString(), d.app.GetRecentFileList().GetMenuText(0));
    // The ampersand makes the digit the entry's access key, so the first recent file opens with 1.
    EXPECT_EQ(entry->text().toStdString().substr(0, 3), "&1 ");
    EXPECT_EQ(d.window()->MenuAction(ID_FILE_MRU_FILE2), nullptr);
    fileMenu->hide();
}

TEST_F(DesktopTest, TheLockPanesShowTheRealStateFromTheStart) {
    // The values stand for Caps, Num and Scroll Lock in that order, as the pane texts below show.
    LockKeyState state{true, false, true};
    // The reader is handed in at construction because the panes are checked right after it. It
    // captures state by reference, so the later assignment is what the next reading returns.
    Desktop d(config, root, [&state](QtFramework& framework) {
        framework.SetLockKeyReader([&state] { return std::optional<LockKeyState>(state); });
    });
    EXPECT_EQ(d.window()->indicator(ID_INDICATOR_CAPS)->text(), "CAP");
    EXPECT_EQ(d.window()->indicator(ID_INDICATOR_NUM)->text(), "");
    EXPECT_EQ(d.window()->indicator(ID_INDICATOR_SCRL)->text(), "SCRL");
    // Changed while another window was active: read again when the window is activated.
    state = LockKeyState{false, true, false};
    QEvent activate(QEvent::WindowActivate);
    // sendEvent() delivers before it returns, so the panes can be read at once and the event may
    // live on the stack.
    QApplication::sendEvent(d.window(), &activate);
    EXPECT_EQ(d.window()->indicator(ID_INDICATOR_CAPS)->text(), "");
    EXPECT_EQ(d.window()->indicator(ID_INDICATOR_NUM)->text(), "NUM");
    EXPECT_EQ(d.window()->indicator(ID_INDICATOR_SCRL)->text(), "");
}

TEST_F(DesktopTest, DriveHStandsForTheHomeFolderUnlessTheSettingsMapIt) {
    TempDir home;
    home.Write("notes/plan.c", "x;\n");
    // HOME for this test only, put back however it ends.
    struct HomeGuard {
        // The value is copied because the setenv() that follows may invalidate the pointer
        // getenv() returned.
        std::string saved = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
        // The guard is declared after home and so destroyed before it: HOME stops naming the
        // temporary folder before that object goes.
        ~HomeGuard() { ::setenv("HOME", saved.c_str(), 1); }
    } guard;
    ::setenv("HOME", home.path().c_str(), 1);
    {
        Desktop d(config, root);
        auto* drives = d.control<QComboBox>(IDC_DRIVES);
        const int h = drives->findText("[-h-]");
        // findText() returns -1 when there is no such entry.
        ASSERT_GE(h, 0);
        d.Choose(IDC_DRIVES, h);
        EXPECT_EQ(d.Items(IDC_DIRECTORIES), QStringList{"[notes]"});
    }
    {
        // [Drives] H= overrides the default.
        TempDir settings;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the Desktop below reads it.
        std::ofstream(settings.path() / "kelmora.INI")
            << "[Drives]\nH=" << root.path().string() << "\nC=" << root.path().string() << "\n";
        Desktop d(settings, root);
        auto* drives = d.control<QComboBox>(IDC_DRIVES);
        d.Choose(IDC_DRIVES, drives->findText("[-h-]"));
        // HOME still names the folder with notes in it, so [src] can only come from the H=
        // setting.
        EXPECT_EQ(d.Items(IDC_DIRECTORIES), QStringList{"[src]"});
    }
}

TEST_F(DesktopTest, AboutBoxFromItsTemplate) {
    Desktop d(config, root);
    // The dialog has the window as its parent, yet the pointer owns it. Declared after d, it is
    // deleted first and leaves its parent, so it is not deleted twice.
    std::unique_ptr<QDialog> about(QtDialogHost::Build(GetAboutTemplate(), d.window()));
    EXPECT_EQ(about->windowTitle(), "About Kelmora");
    EXPECT_TRUE(about->isModal());
    QStringList texts;
    bool hasIcon = false;
    for (QLabel* label : about->findChildren<QLabel*>()) {
        texts << label->text();
        // The icon is a label with a pixmap, and one such label among them is enough.
        hasIcon = hasIcon || !label->pixmap().isNull();
    }
    EXPECT_TRUE(texts.contains("Kelmora Application Version 1.0"));
    EXPECT_TRUE(hasIcon);
    const QList<QPushButton*> buttons = about->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "OK");
    EXPECT_TRUE(buttons[0]->isDefault());
}

TEST_F(DesktopTest, AcceleratorsAndLockIndicators) {
    Desktop d(config, root);
    auto* drives = d.control<QComboBox>(IDC_DRIVES);
    drives->setFocus();
    // F6 has nothing to do: a single pane.
    QTest::keyClick(drives, Qt::Key_F6);
    QTest::keyClick(drives, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(d.Title(), "Kelmor - Kelmora");
    // Ctrl+N from any control runs New.
    d.Click(IDC_GO);
    // Go marked the project, so New asks; the answer No drops the changes and lets New go on,
    // which leaves an unmodified document.
    d.prompts.answers.push_back(IDNO);
    QTest::keyClick(drives, Qt::Key_N, Qt::ControlModifier);
    d.Settle();
    EXPECT_EQ(d.prompts.shown.size(), 1u);
    EXPECT_FALSE(d.app.GetDocument()->IsModified());
    QLabel* caps = d.window()->indicator(ID_INDICATOR_CAPS);
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->text(), "");
    // A key event made by the test does not switch the keyboard's real lock, so the pane has to
    // follow the key itself: on with the first press, off with the second.
    QTest::keyClick(drives, Qt::Key_CapsLock);
    EXPECT_EQ(caps->text(), "CAP");
    QTest::keyClick(drives, Qt::Key_CapsLock);
    EXPECT_EQ(caps->text(), "");
}

}  // namespace

namespace {

// One conversion: the bytes as the program holds them and the text a widget must show for them.
struct TextCase {
    std::string bytes;
    QString shown;
};

class QtTextTest : public testing::TestWithParam<TextCase> {};

// What a widget shows of the program's bytes: UTF-8 as such, anything else in the ANSI code
// page, as the printed pages read them.
TEST_P(QtTextTest, ShowsTheBytesAsThePagesReadThem) {
    EXPECT_EQ(ToQt(GetParam().bytes), GetParam().shown);
}

// The accented word comes out the same from valid UTF-8 (C3 A9) and from the single byte E9, which
// is no valid UTF-8 and is read in the code page. Byte 80 becomes the euro sign. Byte 81 has no
// character in the code page and is kept as U+0081, while 9F beside it is still converted.
INSTANTIATE_TEST_SUITE_P(Bytes, QtTextTest,
                         testing::Values(TextCase{"plain", "plain"},
                                         TextCase{"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
                                         TextCase{"caf\xE9", QString::fromUtf8("caf\xC3\xA9")},
                                         TextCase{"\x80 5", QString::fromUtf8("\xE2\x82\xAC 5")},
                                         TextCase{"\x81\x9F",
                                                  QString::fromUtf8("\xC2\x81\xC5\xB8")}));

}  // namespace
