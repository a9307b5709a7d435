// SPDX-License-Identifier: MIT
// The print job and the preview as every backend runs them: the page range the dialog gives,
// the job named after the document, the failure report when a job cannot start, and the
// preview's Print posting the Print command with the page count kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/commands/CommandIds.h"
#include "platform/commands/CommandQueue.h"
#include "platform/framework/Document.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/PreviewPager.h"
#include "platform/framework/PrintHostBase.h"
#include "platform/framework/PrintJob.h"
#include "platform/framework/UserPrompts.h"
#include "platform/print/PrintInfo.h"
#include "platform/print/PrintTarget.h"
#include "tests/support/PageRecorder.h"
#include "tests/support/RecordingDC.h"

namespace {

// Runs print jobs and previews through CPrintHostBase with the system's half scripted, then checks
// what was logged, drawn, shown and posted. The table tests install a ScriptedHost as the current
// PrintHost, let a TitledView start the command and put the previous host back before checking.
// The host and the targets it makes write to one log, so the order of calls across them is
// visible, while the view keeps the pages it drew. RecordingPrompts takes the place of message
// boxes by the same install-and-restore pattern.
class RecordingPrompts : public UserPrompts {
  public:
    RecordingPrompts() : m_previous(UserPrompts::Install(this)) {}
    ~RecordingPrompts() override { UserPrompts::Install(m_previous); }
    int MessageBox(std::string_view text, std::string_view, unsigned) override {
        shown.emplace_back(text);
        return IDOK;
    }
    bool PromptFileName(std::string&, bool, std::string_view, std::string_view) override {
        return false;
    }
    std::vector<std::string> shown;

  private:
    UserPrompts* m_previous;
};

// A printer that records the job's calls; StartDoc fails where the row says so.
class RecordingTarget : public PrintTarget {
  public:
    // The log belongs to the host and is held by reference, so its entries are still there after
    // the job has destroyed the target.
    explicit RecordingTarget(std::vector<std::string>& log, bool starts)
        : m_log(log), m_starts(starts) {}
    // The call is logged before the result is given, so a job that is refused still leaves its
    // name in the log.
    bool StartDoc(const std::string& name) override {
        m_log.push_back("StartDoc " + name);
        return m_starts;
    }
    bool StartPage() override {
        m_log.push_back("StartPage");
        return true;
    }
    bool EndPage() override {
        m_log.push_back("EndPage");
        return true;
    }
    void EndDoc() override { m_log.push_back("EndDoc"); }
    CDC& Device() override { return m_dc; }

  private:
    std::vector<std::string>& m_log;
    bool m_starts;
    CRecordingDC m_dc;
};

// The system's half, scripted: the dialog's answer and range, whether the printer starts,
// and what the preview's user presses.
class ScriptedHost : public CPrintHostBase {
  public:
    // The base reaches the page count setting through a getter and a setter over the caller's int,
    // which must outlive the host and shows afterwards what the preview stored.
    explicit ScriptedHost(int& pagesSetting)
        : CPrintHostBase({[&pagesSetting] { return pagesSetting; },
                          [&pagesSetting](int pages) { pagesSetting = pages; }}) {}
    void PrintSetup() override {}

    bool chosen = true;
    unsigned from = 0, to = 0;  // 0: all pages
    bool starts = true;
    bool opens = true;
    std::vector<CPreviewPager::Command> presses;
    std::vector<std::string> log;
    std::string askedName;

  protected:
    bool ChoosePrinter(CPrintInfo&, bool preview, const std::string& jobName, unsigned& first,
                       unsigned& last) override {
        askedName = jobName;
        log.push_back(preview ? "default printer" : "print dialog");
        // With from at 0 the caller's first and last stay untouched, which is how a row asks for
        // all pages.
        if (from != 0) {
            first = from;
            last = to;
        }
        return chosen;
    }
    // A null result means that there is no printer to start on; the job must then report the same
    // failure as one whose StartDoc fails.
    std::unique_ptr<PrintTarget> OpenPrinter() override {
        if (!opens) {
            return nullptr;
        }
        return std::make_unique<RecordingTarget>(log, starts);
    }
    // The pages are rendered once, before the presses are played. A press that changes the page
    // count therefore alters the setting but not the pages the view recorded.
    void RunPreview(CPreviewPager& pager, const RenderPages& render) override {
        RecordingTarget target(log, true);
        render(target, pager.FirstPage(), pager.LastPage());
        for (const CPreviewPager::Command press : presses) {
            pager.Do(press);
        }
    }
    void ReleasePrinter() override { log.push_back("release"); }
};

// A view of `pages` pages whose document has a title.
class TitledView : public PageRecorder {
  public:
    explicit TitledView(unsigned pages) : m_pages(pages) {
        m_document.SetTitle("report.kmr");
        SetDocument(&m_document);
    }
    // The page count goes into the info before the preparation, so a range of 3 to 9 on this
    // three-page view can stop at page 3.
    bool OnPreparePrinting(CPrintInfo* info) override {
        info->SetMaxPage(m_pages);
        return DoPreparePrinting(info);
    }

  private:
    unsigned m_pages;
    CDocument m_document;
};

// One print run: the dialog's answer and range, how the printer behaves, then the page numbers the
// view must draw and the message texts the user must see.
struct PrintCase {
    const char* name;
    bool chosen;
    unsigned from, to;
    bool opens, starts;
    std::vector<unsigned> printed;
    std::vector<std::string> messages;
};

class PrintJobTable : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintJobTable, PrintsTheRangeOrSaysWhyNot) {
    const PrintCase& row = GetParam();
    RecordingPrompts prompts;
    int pagesSetting = 0;
    ScriptedHost host(pagesSetting);
    PrintHost* previous = PrintHost::Install(&host);
    host.chosen = row.chosen;
    host.from = row.from;
    host.to = row.to;
    host.opens = row.opens;
    host.starts = row.starts;
    TitledView view(3);
    view.OnFilePrint();
    PrintHost::Install(previous);
    EXPECT_EQ(host.askedName, "report.kmr");  // the print dialog shows the document's name
    EXPECT_EQ(view.pages, row.printed);
    EXPECT_EQ(prompts.shown, row.messages);
    EXPECT_EQ(host.log.back(), "release");  // the printer is let go in every case
    // Without an opened printer there is no target to log StartDoc, so the name is checked only
    // for the other rows. The cancelled row has a printer available and still must not start a
    // job.
    if (row.opens) {
        const bool named =
            std::find(host.log.begin(), host.log.end(), "StartDoc report.kmr") != host.log.end();
        EXPECT_EQ(named, row.chosen);  // the job is named after the document
    }
}

const std::string kFailed(CPrintJob::kStartFailed);

INSTANTIATE_TEST_SUITE_P(
    Print, PrintJobTable,
    ::testing::Values(PrintCase{"AllPages", true, 0, 0, true, true, {1, 2, 3}, {}},
                      PrintCase{"TheDialogsRange", true, 2, 3, true, true, {2, 3}, {}},
                      PrintCase{"ARangePastTheLastPageStopsThere", true, 3, 9, true, true, {3}, {}},
                      PrintCase{"Cancelled", false, 0, 0, true, true, {}, {}},
                      PrintCase{"AJobThatCannotStart", true, 0, 0, true, false, {}, {kFailed}},
                      PrintCase{"NoPrinterToStartOn", true, 0, 0, false, true, {}, {kFailed}}),
    [](const auto& info) { return std::string(info.param.name); });

// No document is set on this view, so the name has to fall back to the title.
TEST(PrintJob, ANameWithoutADocumentIsTheApplications) {
    PageRecorder view;
    EXPECT_EQ(CPrintJob::Name(view), AfxGetAppTitle());
}

// One preview: the stored page count before it, the user's presses, the stored count after it, and
// whether a print command must be waiting.
struct PreviewEndCase {
    const char* name;
    int setting;
    std::vector<CPreviewPager::Command> presses;
    int settingAfter;
    bool printPosted;
};

class PreviewEndTable : public ::testing::TestWithParam<PreviewEndCase> {};

TEST_P(PreviewEndTable, KeepsThePageCountAndPostsPrint) {
    const PreviewEndCase& row = GetParam();
    // The queue is shared by the process. Clearing it here keeps a leftover command from passing
    // as the posted one, and clearing it at the end keeps this one from later tests.
    CCommandQueue::Process().Clear();
    int pagesSetting = row.setting;
    ScriptedHost host(pagesSetting);
    host.presses = row.presses;
    PrintHost* previous = PrintHost::Install(&host);
    TitledView view(3);
    view.OnFilePrintPreview();
    PrintHost::Install(previous);
    EXPECT_EQ(host.log.front(), "default printer");  // no dialog for a preview
    EXPECT_EQ(view.pages,
              row.setting == 2 ? (std::vector<unsigned>{1, 2}) : (std::vector<unsigned>{1}));
    EXPECT_EQ(pagesSetting, row.settingAfter);
    unsigned id = 0;
    // Pop tells whether a command was waiting and fills in id, so id is compared only where one is
    // expected.
    EXPECT_EQ(CCommandQueue::Process().Pop(id), row.printPosted);
    if (row.printPosted) {
        EXPECT_EQ(id, ID_FILE_PRINT);
    }
    CCommandQueue::Process().Clear();
}

using C = CPreviewPager::Command;
// A setting of 0 opens with one page and is stored as 1; pressing pages turns that into 2. The
// print row needs no close press, since print alone ends the preview.
INSTANTIATE_TEST_SUITE_P(
    Preview, PreviewEndTable,
    ::testing::Values(PreviewEndCase{"Closed", 0, {C::close}, 1, false},
                      PreviewEndCase{"TwoPagesKept", 2, {C::close}, 2, false},
                      PreviewEndCase{"TurnedToTwoPages", 0, {C::pages, C::close}, 2, false},
                      PreviewEndCase{"PrintEndsItAndPostsPrint", 2, {C::print}, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
