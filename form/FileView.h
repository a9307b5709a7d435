// SPDX-License-Identifier: MIT
// CFileView: the one form view, on dialog template 101. It owns every control handle of the
// form, the navigation state, the two tallies of the counting run and the project
// serializer; its message map routes the controls' notifications and its commands to the
// handlers that do the form's work. Making the controls and the frame around it are left to
// the platform and the shell.
#pragma once

#include "document/FileSerial.h"
#include "engine/FileTally.h"
#include "form/PathStack.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/framework/FormView.h"

class CFileView : public CFormView {
  public:
    CFileView();
    ~CFileView() override = default;

    // Binds controls 104 to 108 and 111 to the control members.
    void DoDataExchange(CDataExchange* pDX) override;
    // Binds the controls, fills the Drives and Filters boxes, chooses drive C and filter 0,
    // and lists drive C's root.
    void OnInitialUpdate() override;
    bool OnNotify(unsigned id, unsigned code) override;
    bool OnCmdMsg(unsigned id) override;
    bool HandlesCommand(unsigned id) const override;

    // The counting run: the Go button.
    void OnGo();
    // Edit > Copy: the whole Results box text to the clipboard, no selection left.
    void OnEditCopy();

    // Printing: the page count before the first page, then the report page by page.
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Steps of the initial update: the Drives box with drive C chosen, and the Filters box
    // with the five filters and the first one chosen.
    void FillDrivesBox();
    void FillFiltersBox();

    // Directory navigation.
    void OnSelchangeDrives();
    void OnDblclkDirectories();
    void RefreshDirectories();
    // Filters and available files.
    void OnSelchangeFilters();
    void RefreshFiles();
    // The selection.
    void OnAddFiles();
    void OnRemoveFiles();
    void OnDblclkAvailableFiles();
    void OnDblclkSelectedFiles();

    // Members in declaration order; the constructor builds them in this order.
    CComboBox m_drives;         // control 104
    CListBox m_directories;     // control 105
    CComboBox m_filters;        // control 106
    CListBox m_availableFiles;  // control 107
    CListBox m_selectedFiles;   // control 108
    CEdit m_results;            // control 111
    CPathStack m_pathStack;
    FileTally m_runTotals;
    FileTally m_fileTally;
    CFileSerial m_fileSerial;
};

// The one view, set by its constructor and never cleared.
extern CFileView* g_pFileView;
