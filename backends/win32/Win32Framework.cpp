// SPDX-License-Identifier: MIT
#include "Win32Framework.h"

#include <vector>

#include "backends/win32/Win32CursorHost.h"
#include "backends/win32/Win32DialogHost.h"
#include "backends/win32/Win32FormView.h"
#include "backends/win32/Win32MainWindow.h"
#include "backends/win32/Win32PrintHost.h"
#include "backends/win32/Win32Prompts.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/FormView.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/UserPrompts.h"
#include "resources/Accelerators.h"
#include "resources/DialogTemplate.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

namespace {

// Joins the application object to the system's windows and drives both with one message loop. The
// application calls back through WindowFactory to have the frame made first and the view second,
// since the form needs the frame as its parent. Commands and notifications go through m_pump,
// which calls back to post a message to the main window or to flush the edits. The prompt, dialog
// and print hosts are owned here but installed globally, so the destructor withdraws them before
// they are freed.
HACCEL CreateAccelerators() {
    std::vector<ACCEL> table;
    for (const Accelerator& a : GetAccelerators()) {
        ACCEL entry{};
        // Flags combine by bit: Ctrl with Shift gives 1 + 2 + 8 + 4 = 15, and a bare key gives 3.
        // FVIRTKEY makes the key field a virtual key code rather than a character.
        entry.fVirt = static_cast<BYTE>(FVIRTKEY | FNOINVERT | (a.control ? FCONTROL : 0) |
                                        (a.shift ? FSHIFT : 0));
        entry.key = static_cast<WORD>(a.virtualKey);
        entry.cmd = static_cast<WORD>(a.command);
        table.push_back(entry);
    }
    return CreateAcceleratorTableA(table.data(), static_cast<int>(table.size()));
}

}  // namespace

// Both callbacks look at the members when they are called, not now, because no window exists yet.
// The posted message comes back through the main window's second constructor argument as
// m_pump.RunPosted.
Win32Framework::Win32Framework(CWinApp& app)
    : m_app(app),
      m_pump(app, {[this] {
                       if (m_mainWindow != nullptr && !m_mainWindow->IsGone()) {
                           PostMessageA(m_mainWindow->hwnd(), Win32MainWindow::kPostedMessage, 0,
                                        0);
                       }
                   },
                   [this] { AfterCommand(); }}) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
    // No system message for a drive without a medium or a file that cannot be opened.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    m_accelerators = CreateAccelerators();
    m_app.SetWindowFactory(this);
}

// The global hosts and the window factory are withdrawn while their objects still exist. The form
// is destroyed before the main window, which is its parent.
Win32Framework::~Win32Framework() {
    UserPrompts::Install(nullptr);
    DialogHost::Install(nullptr);
    PrintHost::Install(nullptr);
    m_app.SetWindowFactory(nullptr);
    m_formView.reset();
    m_mainWindow.reset();
    if (m_accelerators != nullptr) {
        DestroyAcceleratorTable(m_accelerators);
    }
}

std::string Win32Framework::ProgramPath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer size means the path was cut off, so the buffer doubles,
        // from 260 to 520 and so on. A failed call gives 0 and therefore an empty path.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

int Win32Framework::Run() {
    // Startup counts as failed when no usable main window came of it, even if InitInstance
    // answered true; the loop would otherwise wait for a quit message that nobody posts.
    if (!m_app.InitInstance() || m_app.GetMainFrame() == nullptr || m_mainWindow == nullptr ||
        m_mainWindow->IsGone()) {
        return 1;
    }
    MSG msg{};
    // WM_QUIT gives 0 and an error gives -1; comparing with 0 ends the loop on both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!PreTranslateMessage(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // This stands outside the branch above so that keys taken by an accelerator or the dialog
        // navigation also refresh the panes.
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && m_mainWindow != nullptr) {
            m_mainWindow->UpdateLockPanes();
        }
    }
    // The window is gone: the frame, the view and the document go, the settings are written.
    m_app.OnFrameClosed();
    return 0;
}

bool Win32Framework::PreTranslateMessage(tagMSG& msg) {
    if (m_mainWindow == nullptr || m_mainWindow->IsGone()) {
        return false;
    }
    HWND frame = m_mainWindow->hwnd();
    // Messages for windows outside the frame, such as another top-level window of this thread, are
    // left untouched, so the frame's shortcuts do not act there.
    const bool inFrame = msg.hwnd == frame || IsChild(frame, msg.hwnd);
    if (!inFrame) {
        return false;
    }
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && m_accelerators != nullptr &&
        TranslateAcceleratorA(frame, m_accelerators, &msg)) {
        return true;
    }
    return m_formView != nullptr && m_formView->hwnd() != nullptr &&
           IsDialogMessageA(m_formView->hwnd(), &msg);
}

// The main window comes first because the three hosts need it as their owner. If it fails, nothing
// has been installed yet.
bool Win32Framework::CreateFrameWindow(CFrameWnd& frame) {
    m_mainWindow = std::make_unique<Win32MainWindow>(FrameHooks::For(m_app, m_pump),
                                                     [this] { m_pump.RunPosted(); });
    if (m_mainWindow->IsGone()) {
        return false;
    }
    frame.SetHost(m_mainWindow.get());
    HWND owner = m_mainWindow->hwnd();
    m_prompts = std::make_unique<Win32Prompts>(owner);
    UserPrompts::Install(m_prompts.get());
    m_dialogs = std::make_unique<Win32DialogHost>(owner, m_colors);
    DialogHost::Install(m_dialogs.get());
    m_printer = std::make_unique<Win32PrintHost>(
        owner, CPrintHostBase::PreviewPages{[this] { return m_app.GetPreviewPages(); },
                                            [this](int pages) { m_app.SetPreviewPages(pages); }});
    PrintHost::Install(m_printer.get());
    return true;
}

bool Win32Framework::CreateViewWindow(CFrameWnd&, CFormView& view) {
    const DialogTemplate* form = FindDialogTemplate(view.GetTemplateId());
    if (form == nullptr || m_mainWindow == nullptr || m_mainWindow->IsGone()) {
        return false;
    }
    m_formView =
        std::make_unique<Win32FormView>(*form, m_mainWindow->hwnd(), m_colors,
                                        [this](unsigned id, unsigned code) { Notify(id, code); });
    // The failed object is dropped so that formView() is null and the other methods skip it.
    if (m_formView->hwnd() == nullptr) {
        m_formView.reset();
        return false;
    }
    m_mainWindow->SetForm(m_formView.get(), &m_colors);
    m_cursorHost = std::make_unique<Win32CursorHost>(m_formView->hwnd());
    // The view receives plain pointers; ownership of the form and the cursor host stays here.
    view.SetControlSite(m_formView.get());
    view.SetCursorHost(m_cursorHost.get());
    return true;
}

void Win32Framework::ShowFrameWindow(CFrameWnd&) {
    // Text appended during startup may still be waiting in the edits, so it is handed over before
    // the window is first seen.
    if (m_formView != nullptr) {
        m_formView->FlushEdits();
    }
    if (m_mainWindow != nullptr) {
        m_mainWindow->Show();
    }
}

void Win32Framework::CloseFrameWindow() {
    if (m_mainWindow != nullptr && !m_mainWindow->IsGone()) {
        // SendMessageA returns only after WM_CLOSE was handled. The close hook can refuse, so the
        // window may still exist afterwards.
        SendMessageA(m_mainWindow->hwnd(), WM_CLOSE, 0, 0);
    }
}

void Win32Framework::SetDialogColors(unsigned background, unsigned text) {
    m_colors.Set(background, text);
}

void Win32Framework::Command(unsigned id) {
    m_pump.Command(id);
}

void Win32Framework::Notify(unsigned id, unsigned code) {
    m_pump.Notify(id, code);
}

void Win32Framework::AfterCommand() {
    if (m_formView != nullptr) {
        m_formView->FlushEdits();
    }
}
