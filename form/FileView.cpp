// SPDX-License-Identifier: MIT
#include "FileView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CountingRun.h"
#include "form/FilterSpec.h"
#include "form/ListingEntry.h"
#include "form/ResultsBox.h"
#include "form/WaitGuard.h"
#include "platform/commands/CommandIds.h"
#include "platform/commands/MessageMap.h"
#include "platform/controls/DirectoryListing.h"
#include "platform/files/LineBuffer.h"
#include "platform/files/StdioFile.h"
#include "platform/framework/Document.h"
#include "printing/ReportPrinter.h"
#include "resources/ResourceIds.h"

// Runs the form on which a user browses folders, collects files and counts them. Notifications and
// commands reach the handlers through one message map. The top of m_pathStack is the current
// folder: the drive and folder handlers change it, then RefreshDirectories lists its folders and
// calls RefreshFiles, which lists the files that the chosen filter matches. OnAddFiles joins that
// folder to the chosen names and puts the paths in m_selectedFiles, the input of OnGo, whose
// output goes to m_results for printing and copying. The boxes must be filled before the first
// refresh, as OnInitialUpdate does.
CFileView* g_pFileView = nullptr;

namespace {

// The view's message map, in this order; what it does not match goes to the form view.
const MessageMapEntry<CFileView> kMessageMap[] = {
    {CBN_SELCHANGE, IDC_DRIVES, &CFileView::OnSelchangeDrives},
    {LBN_DBLCLK, IDC_DIRECTORIES, &CFileView::OnDblclkDirectories},
    {CBN_SELCHANGE, IDC_FILTERS, &CFileView::OnSelchangeFilters},
    {LBN_DBLCLK, IDC_AVAILABLE_FILES, &CFileView::OnDblclkAvailableFiles},
    {LBN_DBLCLK, IDC_SELECTED_FILES, &CFileView::OnDblclkSelectedFiles},
    {BN_CLICKED, IDC_ADD_FILES, &CFileView::OnAddFiles},
    {BN_CLICKED, IDC_REMOVE_FILES, &CFileView::OnRemoveFiles},
    {BN_CLICKED, IDC_GO, &CFileView::OnGo},
    {CN_COMMAND, ID_EDIT_COPY, &CFileView::OnEditCopy},
    {CN_COMMAND, ID_FILE_PRINT, &CFileView::OnFilePrint},
    {CN_COMMAND, ID_FILE_PRINT_PREVIEW, &CFileView::OnFilePrintPreview},
};

}  // namespace

CFileView::CFileView() : CFormView(IDD_KELMORA_FORM), m_fileSerial(m_results, m_selectedFiles) {
    g_pFileView = this;
}

void CFileView::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_DRIVES, m_drives);
    DDX_Control(pDX, IDC_DIRECTORIES, m_directories);
    DDX_Control(pDX, IDC_FILTERS, m_filters);
    DDX_Control(pDX, IDC_AVAILABLE_FILES, m_availableFiles);
    DDX_Control(pDX, IDC_SELECTED_FILES, m_selectedFiles);
    DDX_Control(pDX, IDC_RESULTS, m_results);
}

bool CFileView::OnNotify(unsigned id, unsigned code) {
    // The code goes before the id here, the reverse of this method's own parameters, to match the
    // column order of the map.
    return DispatchToMap(*this, kMessageMap, code, id);
}

bool CFileView::OnCmdMsg(unsigned id) {
    return DispatchToMap(*this, kMessageMap, CN_COMMAND, id);
}

bool CFileView::HandlesCommand(unsigned id) const {
    // Answers from the same map that OnCmdMsg dispatches from, so a new CN_COMMAND entry there is
    // enough for both.
    return HasMessage(kMessageMap, CN_COMMAND, id);
}

void CFileView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    CWaitGuard wait(*this);
    FillDrivesBox();
    FillFiltersBox();
    m_availableFiles.SetHorizontalExtent(640);
    m_selectedFiles.SetHorizontalExtent(640);
    // Called by hand to fill the folder and file lists for the drive that FillDrivesBox selected.
    // It comes last because it needs both the drive and the filter selection; with no drive
    // selected it returns and leaves the lists as they are.
    OnSelchangeDrives();
}

// ---- The counting run and Copy ----

void CFileView::OnGo() {
    CWaitGuard wait(*this);
    // The document is marked as modified before the run starts, so it stays marked even when the
    // run ends early.
    if (CDocument* document = GetDocument()) {
        document->SetModifiedFlag(true);
    }
    // The files are classified on every core, each thread with a file object of its own; a
    // read error leaves through the run once the rows before the file are written.
    const SelectedFilesEntries entries(m_selectedFiles);
    ResultsBoxSink sink(m_results);
    RunCountOnThreads(
        entries, [] { return std::make_unique<CStdioFile>(); }, sink, m_fileTally, m_runTotals,
        g_szLineBuffer);
}

// ---- Printing ----

bool CFileView::OnPreparePrinting(CPrintInfo* pInfo) {
    PrepareReportPrinting(*pInfo, m_results);
    return DoPreparePrinting(pInfo);
}

void CFileView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CFileView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    // A view without a document still prints, with an empty title.
    const CDocument* document = GetDocument();
    PrintReportPage(*pDC, *pInfo, m_results,
                    document != nullptr ? document->GetTitle() : std::string());
}

void CFileView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CFileView::OnEditCopy() {
    // Copy takes only what is selected, so the whole text is selected first (0 to -1) and the
    // selection is cleared afterwards (-1, -1). A selection the user had made is not restored.
    m_results.SetSel(0, -1, kCopyNoScroll);
    m_results.Copy();
    m_results.SetSel(-1, -1, kCopyNoScroll);
}

// ---- Directory navigation ----

void CFileView::FillDrivesBox() {
    m_drives.ResetContent();
    m_drives.Dir(DDL_DRIVES, "*");
    // The listing brings the files of the working directory too; only drive entries stay.
    std::string text;
    // Runs from the end because a deletion moves the later entries down: going forward, the entry
    // after a deleted one would be skipped.
    for (int i = m_drives.GetCount() - 1; i >= 0; --i) {
        m_drives.GetLBText(i, text);
        if (!IsBracketEntry(text)) {
            m_drives.DeleteString(i);
        }
    }
    // Without a drive C the search yields -1, which leaves the box with no selection.
    m_drives.SetCurSel(m_drives.FindString(-1, "[-c-]"));
}

void CFileView::OnSelchangeDrives() {
    CWaitGuard wait(*this);
    const int selection = m_drives.GetCurSel();
    if (selection < 0) {
        return;
    }
    // Empties the stack down to the point where its top reads as an empty string, so that folders
    // of the previous drive don't end up under the new one.
    while (m_pathStack.GetTop() != "") {
        m_pathStack.Pop();
    }
    std::string text;
    m_drives.GetLBText(selection, text);
    m_pathStack.Push(DriveLetterOfEntry(text).c_str());
    RefreshDirectories();
}

void CFileView::OnDblclkDirectories() {
    CWaitGuard wait(*this);
    const int selection = m_directories.GetCurSel();
    if (selection < 0) {
        return;
    }
    std::string text;
    m_directories.GetText(selection, text);
    if (text.empty()) {
        return;
    }
    // The stack mirrors the position in the folder tree: the parent entry drops the last folder,
    // and any other entry adds one below the current folder.
    if (IsParentEntry(text)) {
        m_pathStack.Pop();
    } else {
        m_pathStack.Push(DirectoryNameOfEntry(text).c_str());
    }
    RefreshDirectories();
}

void CFileView::RefreshDirectories() {
    m_directories.SetRedraw(false);
    m_directories.ResetContent();
    const std::string pattern = m_pathStack.GetTop() + "*";
    m_directories.Dir(DDL_DIRECTORY, pattern.c_str());
    // The listing brings the files of the folder too; only the bracketed entries stay.
    std::string text;
    for (int i = m_directories.GetCount() - 1; i >= 0; --i) {
        m_directories.GetText(i, text);
        if (!IsBracketEntry(text)) {
            m_directories.DeleteString(i);
        }
    }
    // The files follow the same stack top, so each change of folder renews both lists. It runs
    // before this list is drawn again.
    RefreshFiles();
    m_directories.SetRedraw(true);
}

// ---- Filters and available files ----

namespace {

// `index` must equal the number of entries added before, and `filter` must outlive the box, since
// only its address is stored.
void AddFilter(CComboBox& box, int index, const CFilterSpec& filter) {
    box.AddString(filter.m_strCaption);
    // By the table index: the box does not sort, so it is the entry just added.
    box.SetItemData(index, reinterpret_cast<std::uintptr_t>(&filter));
}

}  // namespace

void CFileView::FillFiltersBox() {
    m_filters.ResetContent();
    // Each record is made the first time this is reached and lives until the program exits;
    // the box holds their addresses, never owning them.
    static const CFilterSpec source(kFilterTable[0]);
    AddFilter(m_filters, 0, source);
    static const CFilterSpec header(kFilterTable[1]);
    AddFilter(m_filters, 1, header);
    static const CFilterSpec code(kFilterTable[2]);
    AddFilter(m_filters, 2, code);
    static const CFilterSpec resource(kFilterTable[3]);
    AddFilter(m_filters, 3, resource);
    static const CFilterSpec all(kFilterTable[4]);
    AddFilter(m_filters, 4, all);
    // Selects the first filter but lists no files; OnInitialUpdate does that afterwards through
    // OnSelchangeDrives.
    m_filters.SetCurSel(0);
}

void CFileView::OnSelchangeFilters() {
    CWaitGuard wait(*this);
    RefreshFiles();
}

void CFileView::RefreshFiles() {
    const std::string directory = m_pathStack.GetTop();
    const int selection = m_filters.GetCurSel();
    // This return and the next come before drawing is switched off, so they leave the old list in
    // place and still being drawn.
    if (selection < 0) {
        return;
    }
    const std::uintptr_t data = m_filters.GetItemData(selection);
    if (data == 0) {
        return;
    }
    const auto* filter = reinterpret_cast<const CFilterSpec*>(data);
    m_availableFiles.SetRedraw(false);
    m_availableFiles.ResetContent();
    // The list is cleared once, before the loop, so the matches of each pattern add to those of
    // the earlier ones. Empty patterns are skipped, as they would leave the bare folder as the
    // pattern.
    for (const std::string& wildcard : filter->m_strPatterns) {
        if (!wildcard.empty()) {
            const std::string pattern = directory + wildcard;
            m_availableFiles.Dir(DDL_READWRITE, pattern.c_str());
        }
    }
    m_availableFiles.SetRedraw(true);
}

// ---- The selection ----

void CFileView::OnAddFiles() {
    // Held in an optional so that the wait can end before the lists are drawn again, not only when
    // the method returns.
    std::optional<CWaitGuard> wait(std::in_place, *this);
    const int count = m_availableFiles.GetSelCount();
    if (count <= 0) {
        return;
    }
    std::vector<int> indexes(static_cast<std::size_t>(count));
    const int fetched = m_availableFiles.GetSelItems(count, indexes.data());
    if (fetched == kError) {
        return;
    }
    m_availableFiles.SetRedraw(false);
    m_selectedFiles.SetRedraw(false);
    const std::string directory = m_pathStack.GetTop();
    std::string name;
    // Bounded by both numbers: `fetched` says how many indexes are valid, `count` how many the
    // vector holds.
    for (int k = 0; k < fetched && k < count; ++k) {
        m_availableFiles.GetText(indexes[static_cast<std::size_t>(k)], name);
        const std::string path = directory + name;
        // A path already in the list is not added again. As each new path goes in at once, the
        // check also catches a repeat within the same batch.
        if (m_selectedFiles.FindPath(path) == kError) {
            m_selectedFiles.AddString(path);
        }
    }
    indexes = {};
    wait.reset();
    m_availableFiles.SetRedraw(true);
    m_selectedFiles.SetRedraw(true);
}

void CFileView::OnRemoveFiles() {
    CWaitGuard wait(*this);
    const int count = m_selectedFiles.GetSelCount();
    if (count <= 0) {
        return;
    }
    std::vector<int> indexes(static_cast<std::size_t>(count));
    const int fetched = m_selectedFiles.GetSelItems(count, indexes.data());
    if (fetched == kError) {
        return;
    }
    // From the last index to the first: a deletion moves only the entries behind it.
    for (int k = (fetched < count ? fetched : count) - 1; k >= 0; --k) {
        // With entries 1 and 3 selected, 3 goes first and 1 keeps its place; the other way round,
        // entry 3 would have become 2 and the wrong one would go. This counts on the indexes
        // arriving in ascending order.
        m_selectedFiles.DeleteString(indexes[static_cast<std::size_t>(k)]);
    }
}

// A double-click acts on the whole selection of the list, not just on the entry under the mouse.
void CFileView::OnDblclkAvailableFiles() {
    OnAddFiles();
}

void CFileView::OnDblclkSelectedFiles() {
    OnRemoveFiles();
}
