// SPDX-License-Identifier: MIT
// Win32Framework: the desktop program's platform on the system's own windows. It makes the
// frame's and the view's windows for the application object, answers the framework's
// questions with message boxes and the common dialogs, puts the wait cursor, the About box
// and the printer behind their interfaces, and runs the message loop: the frame's
// accelerators are translated before the form sees a key (then IsDialogMessage gives the
// form Tab and the arrow keys), the lock panes follow the keys, and commands posted while
// another ran are run once it has ended (the framework's pump).
#pragma once

#include <memory>
#include <string>

#include "backends/win32/Win32DialogColors.h"
#include "backends/win32/Win32Handles.h"
#include "platform/framework/CommandPump.h"
#include "platform/framework/WinApp.h"

class Win32CursorHost;
class Win32DialogHost;
class Win32FormView;
class Win32MainWindow;
class Win32PrintHost;
class Win32Prompts;
struct tagMSG;

class Win32Framework : public WindowFactory {
  public:
    explicit Win32Framework(CWinApp& app);
    ~Win32Framework() override;
    Win32Framework(const Win32Framework&) = delete;
    Win32Framework& operator=(const Win32Framework&) = delete;

    // The path of the running program's executable file.
    static std::string ProgramPath();

    // InitInstance, then the message loop until the main window is gone, then the frame,
    // the view and the document go and the settings are written. The exit status.
    int Run();

    bool CreateFrameWindow(CFrameWnd& frame) override;
    bool CreateViewWindow(CFrameWnd& frame, CFormView& view) override;
    void ShowFrameWindow(CFrameWnd& frame) override;
    void CloseFrameWindow() override;
    void SetDialogColors(unsigned background, unsigned text) override;

    // A command by number, as the menu, the toolbar and the accelerators issue it.
    void Command(unsigned id);
    // A control's notification.
    void Notify(unsigned id, unsigned code);
    // What the loop does with a message before it is dispatched: true when it was taken
    // (an accelerator, or a key the form's dialog navigation used).
    bool PreTranslateMessage(tagMSG& msg);

    Win32MainWindow* mainWindow() const { return m_mainWindow.get(); }
    Win32FormView* formView() const { return m_formView.get(); }

  private:
    // After a command: the Results box shown.
    void AfterCommand();

    CWinApp& m_app;
    Win32DialogColors m_colors;
    std::unique_ptr<Win32MainWindow> m_mainWindow;
    std::unique_ptr<Win32FormView> m_formView;
    std::unique_ptr<Win32CursorHost> m_cursorHost;
    std::unique_ptr<Win32Prompts> m_prompts;
    std::unique_ptr<Win32DialogHost> m_dialogs;
    std::unique_ptr<Win32PrintHost> m_printer;
    HACCEL m_accelerators = nullptr;
    CCommandPump m_pump;
};
