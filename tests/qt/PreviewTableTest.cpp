// SPDX-License-Identifier: MIT
// The preview's features (tests/support/PreviewCases.h) on the Qt preview window: each row's
// buttons are clicked, then the window's pages, page number, captions and enabled buttons
// are read back from its widgets.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

#include "backends/qt/QtPreviewDialog.h"
#include "backends/qt/QtText.h"
#include "platform/framework/PrintJob.h"
#include "platform/print/PrintInfo.h"
#include "tests/support/PageRecorder.h"
#include "tests/support/PreviewCases.h"

namespace {

using Command = CPreviewPager::Command;

// Runs once per row of PreviewCases(), driving a real dialog by button clicks and comparing the
// end state with the row. The pager is shared between the dialog and the test: clicks change it
// through the dialog, and the test reads its pages setting back afterwards. Layouts reach the
// recorder through the callback given to the dialog, so the recorded pages show what was laid out
// last.
class QtPreviewTable : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(QtPreviewTable, ShowsWhatThePagerSays) {
    const PreviewCase& row = GetParam();
    PageRecorder view;
    CPrintInfo info;
    info.SetMaxPage(row.pageCount);
    CPreviewPager pager(1, row.pageCount, row.pagesSetting);
    QPrinter printer(QPrinter::HighResolution);
    // Clearing the recorder first leaves only the latest layout in it, however many the presses
    // cause. Each run gets its own copy of the print info, so nothing a run changes there carries
    // over to the next.
    QtPreviewDialog dialog(printer, pager, [&](PrintTarget& target, unsigned from, unsigned to) {
        view.Clear();
        CPrintInfo shown = info;
        CPrintJob::Run(view, shown, target, from, to);
    });
    dialog.show();
    for (const Command press : row.presses) {
        QPushButton* button = dialog.button(press);
        // A disabled QPushButton ignores click(), so without this stop the later checks would
        // compare a state the row never reached.
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        button->click();
    }
    EXPECT_EQ(view.pages, row.pagesLaidOut);
    EXPECT_TRUE(view.metricsRead);
    EXPECT_EQ(dialog.pageNumber()->text().toStdString(), row.pageNumber);
    // The captions come in the order of kCommands, so one index serves both.
    const std::vector<std::string> captions = PreviewCaptions(pager.PagesSetting() == 2);
    for (std::size_t i = 0; i < CPreviewPager::kCommands.size(); ++i) {
        EXPECT_EQ(dialog.button(CPreviewPager::kCommands[i])->text().toStdString(), captions[i]);
    }
    EXPECT_EQ(dialog.button(Command::pages)->text().toStdString(), row.pagesCaption);
    EXPECT_EQ(dialog.button(Command::next)->isEnabled(), row.nextEnabled);
    EXPECT_EQ(dialog.button(Command::prev)->isEnabled(), row.prevEnabled);
    EXPECT_EQ(dialog.button(Command::pages)->isEnabled(), row.pagesEnabled);
    EXPECT_EQ(dialog.button(Command::zoomOut)->isEnabled(), row.zoomOutEnabled);
    EXPECT_EQ(dialog.preview()->zoomMode() == QPrintPreviewWidget::CustomZoom, row.zoomed);
    EXPECT_EQ(pager.PagesSetting(), row.pagesSettingAfter);
    dialog.reject();
}

INSTANTIATE_TEST_SUITE_P(Preview, QtPreviewTable, ::testing::ValuesIn(PreviewCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
