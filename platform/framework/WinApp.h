// SPDX-License-Identifier: MIT
// CWinApp: the framework's application object. It keeps the settings (the recent-file list,
// the preview page count, the drive map) in the settings file, holds the one document
// template with its document, frame and view, routes every command view -> document ->
// frame -> application, shows a file exception that a command lets pass, and runs the
// commands posted while another ran. Which windows show all this is the platform's
// (WindowFactory); what the program does at start-up is the derived class's InitInstance.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/DocTemplate.h"
#include "platform/framework/DocumentObserver.h"
#include "platform/settings/ProfileFile.h"
#include "platform/settings/RecentFileList.h"

class CDocument;
class CFormView;
class CFrameWnd;

// A colour as the framework writes it; <windows.h> defines the same macro, and where it came
// first, RGB is its.
#ifndef RGB
constexpr unsigned RGB(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}
#endif

// The frame and view classes a document template makes.
class DocTemplateClasses {
  public:
    virtual ~DocTemplateClasses() = default;
    virtual std::unique_ptr<CFrameWnd> NewFrame() const = 0;
    virtual std::unique_ptr<CFormView> NewView() const = 0;
};

// The one document of a template, made before the template itself.
template <class Doc>
struct DocumentHolder {
    std::unique_ptr<Doc> m_pDocumentObject = std::make_unique<Doc>();
};

// A single-document template binding a document class, a frame class and a view class. The
// one document lives with the template.
template <class Doc, class Frame, class View>
class CAppDocTemplate : private DocumentHolder<Doc>,
                        public CSingleDocTemplate,
                        public DocTemplateClasses {
  public:
    explicit CAppDocTemplate(std::string_view docString)
        : CSingleDocTemplate(docString, *this->m_pDocumentObject) {}
    std::unique_ptr<CFrameWnd> NewFrame() const override { return std::make_unique<Frame>(); }
    std::unique_ptr<CFormView> NewView() const override { return std::make_unique<View>(); }
};

// The platform's windows for the frame and the view.
class WindowFactory {
  public:
    virtual ~WindowFactory() = default;
    // The frame's window: gives the frame its FrameHost.
    virtual bool CreateFrameWindow(CFrameWnd& frame) = 0;
    // The view's window in the frame's client area: gives the view its controls.
    virtual bool CreateViewWindow(CFrameWnd& frame, CFormView& view) = 0;
    virtual void ShowFrameWindow(CFrameWnd& frame) = 0;
    // Asks the frame's window to close; it asks CanCloseFrame and, when it closes, calls
    // OnFrameClosed.
    virtual void CloseFrameWindow() = 0;
    // The colours of dialog boxes, message boxes and the form.
    virtual void SetDialogColors(unsigned background, unsigned text) = 0;
};

class CWinApp : public DocumentObserver {
  public:
    // `programName` names the settings file (argv[0] will do).
    explicit CWinApp(std::string programName = "kelmora");
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual bool InitInstance() = 0;
    // After the frame is gone: writes the settings file.
    virtual void ExitInstance();

    void SetWindowFactory(WindowFactory* factory) { m_pFactory = factory; }
    void SetProgramName(std::string programName) { m_programName = std::move(programName); }
    const std::string& GetProgramName() const { return m_programName; }

    // The framework's services for InitInstance.
    void SetDialogBkColor(unsigned background = RGB(192, 192, 192), unsigned text = RGB(0, 0, 0));
    // Reads the settings file: the recent-file list of `maxMruCount` entries, the preview page
    // count and further drive letters.
    void LoadStdProfileSettings(unsigned maxMruCount = 4);
    template <class Doc, class Frame, class View>
    void AddDocTemplate(std::unique_ptr<CAppDocTemplate<Doc, Frame, View>> docTemplate) {
        m_pClasses = docTemplate.get();
        m_pDocTemplate = std::move(docTemplate);
        m_pDocTemplate->SetObserver(this);
    }

    // The framework's command handlers.
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnOpenRecentFile(unsigned id);
    void OnAppExit();

    // Routes a command from the menu, the toolbar, an accelerator or the queue; shows a file
    // exception it lets pass. False when no one handles it.
    bool RouteCommand(unsigned id);
    // A control's notification, to the view.
    bool RouteNotify(unsigned id, unsigned code);
    // Runs the commands posted while others ran, oldest first.
    void PumpPostedCommands();
    bool IsCommandEnabled(unsigned id) const;
    bool IsCommandChecked(unsigned id) const;

    // The exit question: false when the user keeps the program running.
    bool CanCloseFrame();
    // The frame's window is gone: the frame, the view and the document go, then the settings
    // are written.
    void OnFrameClosed();

    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }
    CDocument* GetDocument() const;
    CFrameWnd* GetMainFrame() const { return m_pFrame.get(); }
    CFormView* GetView() const { return m_pView.get(); }
    CRecentFileList& GetRecentFileList() { return m_recentFiles; }
    CProfileFile& GetProfile() { return m_profile; }
    int GetPreviewPages() const { return m_nPreviewPages; }
    // The preview's current choice, written to the settings at exit.
    void SetPreviewPages(int pages) { m_nPreviewPages = pages; }

  protected:
    // The application's own commands; the derived class adds its message map.
    virtual bool OnCmdMsg(unsigned id);

    void OnFileResult(FileAction action, const std::string& path, bool succeeded) override;
    void OnInitialUpdate() override;

  private:
    bool CreateFrameAndView();
    void UpdateTitle();
    void ShowFileException(const class CFileException& e) const;

    std::string m_programName;
    WindowFactory* m_pFactory = nullptr;
    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    const DocTemplateClasses* m_pClasses = nullptr;
    std::unique_ptr<CFrameWnd> m_pFrame;
    std::unique_ptr<CFormView> m_pView;
    CProfileFile m_profile;
    CRecentFileList m_recentFiles;
    int m_nPreviewPages = 0;
    bool m_bShown = false;
};
