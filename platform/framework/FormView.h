// SPDX-License-Identifier: MIT
// CFormView: the framework's form view: a view made on a dialog template, whose control
// handles are bound by DoDataExchange, whose control notifications and commands arrive by
// number (OnNotify, OnCmdMsg), and which the print loop and the preview lay out page by page
// (the four printing overridables). Building the form's controls, running the print loop and
// showing the view are left to the platform (ControlSite, PrintHost).
#pragma once

#include "platform/controls/CursorHost.h"
#include "platform/framework/DataExchange.h"

class CDC;
class CDocument;
class CPrintInfo;
class CFormView;

// The platform's printing: the print dialog or the default printer, the print loop and the
// preview window. It calls the view's printing overridables as the framework does.
class PrintHost {
  public:
    virtual ~PrintHost() = default;
    // Ready a printer for `info`: the print dialog for printing, the default printer for a
    // preview. False when the user cancelled or no printer is available.
    virtual bool DoPreparePrinting(CPrintInfo& info, bool preview) = 0;
    // Print (or preview) the view: OnPreparePrinting once, OnBeginPrinting once, OnPrint for
    // each page, OnEndPrinting at the end.
    virtual void Print(CFormView& view, bool preview) = 0;
    // The printer setup dialog.
    virtual void PrintSetup() = 0;

    static PrintHost* Process();
    static PrintHost* Install(PrintHost* host);
};

class CFormView {
  public:
    explicit CFormView(unsigned templateId) : m_nTemplateId(templateId) {}
    virtual ~CFormView() = default;
    CFormView(const CFormView&) = delete;
    CFormView& operator=(const CFormView&) = delete;

    unsigned GetTemplateId() const { return m_nTemplateId; }

    // The form's controls, as the platform built them; nullptr while the view has no window.
    void SetControlSite(ControlSite* site) { m_pSite = site; }
    ControlSite* GetControlSite() const { return m_pSite; }

    // The cursor and mouse capture of the view's window, for the wait guard. Whoever shows
    // the view sets it; until then (and when set to nullptr) the host does nothing.
    void SetCursorHost(CursorHost* host) { m_pCursorHost = host; }
    CursorHost& GetCursorHost() const { return m_pCursorHost ? *m_pCursorHost : NoCursorHost(); }

    CDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(CDocument* document) { m_pDocument = document; }

    // Runs DoDataExchange over the form's controls; false while there is no form.
    bool UpdateData(bool saveAndValidate = true);
    virtual void DoDataExchange(CDataExchange*) {}
    // The form view's own initial update: binds the controls.
    virtual void OnInitialUpdate() { UpdateData(false); }

    // A control's notification `code` from control `id`; false when the view has no handler.
    virtual bool OnNotify(unsigned id, unsigned code);
    // A command; false when the view has no handler for it.
    virtual bool OnCmdMsg(unsigned id);
    // True when the view handles the command (the framework then keeps it enabled).
    virtual bool HandlesCommand(unsigned id) const;

    // Printing overridables, called by the PrintHost.
    virtual bool OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
    virtual void OnPrint(CDC*, CPrintInfo*) {}
    virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
    bool DoPreparePrinting(CPrintInfo* info);

    // The framework's print commands.
    void OnFilePrint();
    void OnFilePrintPreview();

  protected:
    bool m_bPreviewing = false;  // while DoPreparePrinting readies a preview

  private:
    unsigned m_nTemplateId;
    ControlSite* m_pSite = nullptr;
    CursorHost* m_pCursorHost = nullptr;
    CDocument* m_pDocument = nullptr;
};
