// SPDX-License-Identifier: MIT
// QtFramework: the desktop program's platform on Qt Widgets. It makes the frame's and the
// view's windows for the application object, answers the framework's questions with Qt's
// dialogs, puts the clipboard, the wait cursor and the printer behind their interfaces,
// translates the accelerators before a control sees the key, keeps the lock-key indicators
// and runs commands through the framework's pump (posted ones once the command that posted
// them has ended).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "backends/qt/QtClipboard.h"
#include "backends/qt/QtLockKeys.h"
#include "platform/framework/CommandPump.h"
#include "platform/framework/WinApp.h"

class QtCursorHost;
class QtDialogHost;
class QtFormView;
class QtMainWindow;
class QtPrintHost;
class QtPrompts;

class QtFramework : public QObject, public WindowFactory {
    Q_OBJECT
  public:
    explicit QtFramework(CWinApp& app);
    ~QtFramework() override;

    // InitInstance, then the message loop until the main window is gone. The exit status.
    int Run();
    // InitInstance alone (tests drive the loop themselves).
    bool Start();

    bool CreateFrameWindow(CFrameWnd& frame) override;
    bool CreateViewWindow(CFrameWnd& frame, CFormView& view) override;
    void ShowFrameWindow(CFrameWnd& frame) override;
    void CloseFrameWindow() override;
    void SetDialogColors(unsigned background, unsigned text) override;

    // A command by number, as the menu, the toolbar and the accelerators issue it.
    void Command(unsigned id);
    // A control's notification.
    void Notify(unsigned id, unsigned code);

    // Where the lock keys' state is read from (the window system, unless a test says
    // otherwise): at start, whenever the window is activated, and so after a modal box.
    void SetLockKeyReader(std::function<std::optional<LockKeyState>()> reader);

    QtMainWindow* mainWindow() const { return m_mainWindow; }
    QtFormView* formView() const { return m_formView; }
    QtPrintHost* printHost() const { return m_printer.get(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // After a command: the Results box shown, the menus brought up to date.
    void AfterCommand();
    bool TranslateAccelerator(class QKeyEvent* key);
    void TrackLockKeys(class QKeyEvent* key);
    void ReadLockState();
    // Delivers what waits in the queues, dropping the mouse and key input among it: input
    // that came while a command held the wait cursor goes nowhere.
    void DropWaitingInput();

    CWinApp& m_app;
    std::function<std::optional<LockKeyState>()> m_readLockKeys;
    QtClipboard m_clipboard;
    QtMainWindow* m_mainWindow = nullptr;
    QtFormView* m_formView = nullptr;
    std::unique_ptr<QtCursorHost> m_cursorHost;
    std::unique_ptr<QtPrompts> m_prompts;
    std::unique_ptr<QtDialogHost> m_dialogs;
    std::unique_ptr<QtPrintHost> m_printer;
    CCommandPump m_pump;
    bool m_droppingInput = false;
    const QEvent* m_lastKeyEvent = nullptr;
    QPointer<QWidget> m_lastKeyReceiver;
};
