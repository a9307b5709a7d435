// SPDX-License-Identifier: MIT
// Print and print preview through the real preview window: the preview shows one page or
// two side by side, its choice goes back to the settings, and its Print goes through the
// print command with the page range the print dialog gives.

#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTimer>

#include "backends/qt/QtPreviewDialog.h"
#include "tests/qt/DesktopFixture.h"

namespace {

class PreviewTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // 120 selected files: a report of 125 lines, three pages.
        for (int i = 0; i < 120; ++i) {
            root.Write("many/f" + std::to_string(100 + i) + ".c", "x;\n");
        }
    }
    void FillThreePages(Desktop& d) {
        d.DoubleClick(IDC_DIRECTORIES, "[many]");
        d.control<QListWidget>(IDC_AVAILABLE_FILES)->selectAll();
        d.Click(IDC_ADD_FILES);
        d.Click(IDC_GO);
    }
    // Runs the preview command; `inside` sees the open preview window and ends it.
    void Preview(Desktop& d, const std::function<void(QtPreviewDialog&)>& inside) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QtPreviewDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no preview window";
                if (QWidget* other = QApplication::activeModalWidget()) {
                    other->close();
                }
                return;
            }
            seen = true;
            inside(*dialog);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        d.Command(ID_FILE_PRINT_PREVIEW);
        EXPECT_TRUE(seen);
    }
    // The preview's settings line, as written at exit.
    std::string PreviewPagesSetting() const {
        const std::string ini = Slurp(config.path() / "kelmora.INI");
        const auto at = ini.find("PreviewPages=");
        return at == std::string::npos ? "" : ini.substr(at, ini.find('\n', at) - at);
    }
    std::string PdfPages(const std::string& pdf) const {
        const std::string text = (root.path() / "pages.txt").string();
        EXPECT_EQ(std::system(("pdftotext -layout " + pdf + " " + text).c_str()), 0);
        return Slurp(text);
    }
};

TEST_F(PreviewTest, TwoPreviewPagesStandSideBySideAndTheChoiceIsKept) {
    std::ofstream(config.path() / "kelmora.INI") << "[Settings]\nPreviewPages=2\n";
    Desktop d(config, root);
    ASSERT_EQ(d.app.GetPreviewPages(), 2);
    FillThreePages(d);
    Preview(d, [](QtPreviewDialog& preview) {
        EXPECT_EQ(preview.pagesShown(), 2);
        EXPECT_EQ(preview.preview()->pageCount(), 2);  // pages 1 and 2, in one row
        EXPECT_EQ(preview.preview()->viewMode(), QPrintPreviewWidget::AllPagesView);
        EXPECT_FALSE(preview.prevAction()->isEnabled());
        preview.nextAction()->trigger();  // pages 2 and 3
        EXPECT_EQ(preview.firstPage(), 2u);
        EXPECT_FALSE(preview.nextAction()->isEnabled());
        preview.pagesAction()->trigger();  // one page
        EXPECT_EQ(preview.pagesShown(), 1);
        EXPECT_EQ(preview.preview()->pageCount(), 1);
        EXPECT_TRUE(preview.nextAction()->isEnabled());
    });
    EXPECT_EQ(d.app.GetPreviewPages(), 1);
    d.prompts.answers.push_back(IDNO);  // the count is not saved
    d.Command(ID_APP_EXIT);
    d.Settle();
    ASSERT_EQ(d.framework->mainWindow(), nullptr);
    EXPECT_EQ(PreviewPagesSetting(), "PreviewPages=1");
}

// The preview's button that shows `text` (mnemonic included), or none.
QPushButton* PreviewButton(QtPreviewDialog& preview, const QString& text) {
    for (QPushButton* button : preview.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

TEST_F(PreviewTest, EveryButtonIsReachedFromTheKeyboard) {
    Desktop d(config, root);
    FillThreePages(d);
    Preview(d, [](QtPreviewDialog& preview) {
        preview.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &preview; }));
        const QStringList texts = {"&Print...", "&Next Page", "Pre&v Page", "&Two Page",
                                   "Zoom &In",  "Zoom O&ut",  "&Close"};
        for (const QString& text : texts) {
            QPushButton* button = PreviewButton(preview, text);
            ASSERT_NE(button, nullptr) << text.toStdString();
            EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << text.toStdString();
        }
        // Tab goes from button to button in their row.
        PreviewButton(preview, "&Print...")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), PreviewButton(preview, "&Next Page"));
        // A mnemonic presses its button (as a click shown pressed for a moment).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.firstPage() == 2u; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.pagesShown() == 2; }));
        ASSERT_NE(PreviewButton(preview, "&One Page"), nullptr);
        // Alt+O is One Page's alone (Zoom Out takes Alt+U): one press goes back to one page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.pagesShown() == 1; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
        EXPECT_FALSE(preview.pager().IsEnabled(CPreviewPager::Command::zoomOut));
        // Return presses the focused button.
        QPushButton* prev = PreviewButton(preview, "Pre&v Page");
        prev->setFocus();
        QTest::keyClick(prev, Qt::Key_Return);
        EXPECT_EQ(preview.firstPage(), 1u);
        // Escape closes the preview.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(preview.isVisible());
        EXPECT_FALSE(preview.printRequested());
    });
}

TEST_F(PreviewTest, ThePreviewsPrintGoesThroughThePrintCommandWithItsRange) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    Desktop d(config, root);
    FillThreePages(d);
    const std::string pdf = (root.path() / "range.pdf").string();
    int asked = 0;
    d.framework->printHost()->SetPrintDialog([&](QPrinter& printer, unsigned, unsigned maxPage) {
        ++asked;
        EXPECT_EQ(maxPage, 3u);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    });
    Preview(d, [](QtPreviewDialog& preview) { preview.printAction()->trigger(); });
    d.Settle();  // the posted Print runs once the preview has ended
    EXPECT_EQ(asked, 1);
    const std::string pages = PdfPages(pdf);
    EXPECT_NE(pages.find("Kelmora Kelmor Page 2"), std::string::npos) << pages;
    EXPECT_EQ(pages.find("Page 1"), std::string::npos) << pages;
    EXPECT_EQ(pages.find("Page 3"), std::string::npos) << pages;
}

TEST_F(PreviewTest, AJobThatCannotStartIsReported) {
    Desktop d(config, root);
    FillThreePages(d);
    const std::string pdf = (root.path() / "no such folder" / "report.pdf").string();
    d.framework->printHost()->SetPrintDialog([&](QPrinter& printer, unsigned, unsigned) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    });
    d.Command(ID_FILE_PRINT);
    ASSERT_EQ(d.prompts.shown.size(), 1u);
    EXPECT_EQ(d.prompts.shown[0], "Failed to start print job.");
}

}  // namespace
