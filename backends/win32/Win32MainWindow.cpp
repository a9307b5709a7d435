// SPDX-License-Identifier: MIT
#include "Win32MainWindow.h"

#include <algorithm>

#include "backends/win32/Win32DialogColors.h"
#include "backends/win32/Win32FormView.h"
#include "backends/win32/Win32Resources.h"
#include "platform/commands/CommandIds.h"
#include "resources/Bitmaps.h"
#include "resources/FrameBars.h"
#include "resources/Menu.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

namespace {

// Runs the frame window with its menu, toolbar, status bar and a scrollable form between the bars.
// FrameProc passes window messages to OnMessage, which sends commands, closing and menu queries on
// to the hooks. Changes of size, bars or form meet in Layout, which sizes the bars first and then
// places the form by m_scrollX and m_scrollY. The form and its colors are borrowed pointers, while
// m_hwnd follows the window's life and is null once it has gone.
constexpr const char* kFrameClass = "KelmoraFrame";

// The object pointer arrives with WM_NCCREATE in the creation parameters. Messages before that,
// and those after the pointer has been cleared, get the system's default handling.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* window = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (window != nullptr) {
        return window->OnMessage(hwnd, message, wParam, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterFrameClass() {
    // The static local runs the registration once per process; a class name cannot be registered
    // twice for the same module.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = FrameProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hIcon = ApplicationIcon();
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // A system color used as a class brush is given as its number plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFrameClass;
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
}

// A bar that is missing or hidden takes no room. The style bit is read instead of asking
// IsWindowVisible, which would say no for every bar while the frame itself is still hidden, as it
// is when Show measures.
int WindowHeight(HWND hwnd) {
    if (hwnd == nullptr || (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) == 0) {
        return 0;
    }
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r.bottom - r.top;
}

}  // namespace

Win32MainWindow::Win32MainWindow(FrameHooks hooks, std::function<void()> posted)
    : m_hooks(std::move(hooks)), m_posted(std::move(posted)) {
    RegisterFrameClass();
    // The menu must exist before the window, which takes it at creation and from then on destroys
    // it along with itself.
    BuildMenu();
    m_hwnd = CreateWindowExA(0, kFrameClass, "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                             m_menu, GetModuleHandleA(nullptr), this);
}

Win32MainWindow::~Win32MainWindow() {
    if (m_hwnd != nullptr) {
        // With the pointer cleared, the messages of this destruction bypass OnMessage: the object
        // is no longer called, and no quit message is posted from here.
        SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, 0);
        ::DestroyWindow(m_hwnd);
        m_hwnd = nullptr;
    }
}

void Win32MainWindow::BuildMenu() {
    m_menu = CreateMenu();
    for (const MenuPopup& popup : GetMainMenu()) {
        HMENU menu = CreatePopupMenu();
        int position = 0;
        for (const MenuItem& item : popup.items) {
            if (item.kind == MenuItem::Separator) {
                AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            } else {
                const std::string text(item.text);
                AppendMenuA(menu, MF_STRING | (item.grayed ? MF_GRAYED : 0u), item.command,
                            text.c_str());
                // The template's single placeholder marks where the recent files go. The position
                // counts separators too, since the later deletions and insertions go by position.
                if (item.command == ID_FILE_MRU_FILE1) {
                    m_fileMenu = menu;
                    m_recentPosition = position;
                    m_recentCount = 1;
                }
            }
            ++position;
        }
        const std::string text(popup.text);
        AppendMenuA(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), text.c_str());
    }
}

void Win32MainWindow::FillRecentFiles() {
    if (m_fileMenu == nullptr || !m_hooks.recentFiles) {
        return;
    }
    // Each deletion moves the following items up, so the same position is deleted every time: 3
    // entries at position 8 are removed by deleting position 8 three times.
    for (int i = 0; i < m_recentCount; ++i) {
        DeleteMenu(m_fileMenu, static_cast<UINT>(m_recentPosition), MF_BYPOSITION);
    }
    const std::vector<CRecentFileList::MenuEntry> entries = m_hooks.recentFiles();
    int position = m_recentPosition;
    for (const CRecentFileList::MenuEntry& entry : entries) {
        InsertMenuA(m_fileMenu, static_cast<UINT>(position++),
                    MF_BYPOSITION | MF_STRING | (entry.enabled ? 0u : MF_GRAYED), entry.command,
                    entry.text.c_str());
    }
    // The count says how many items to remove at the next opening. It may be 0; the remembered
    // position still tells where new entries belong.
    m_recentCount = static_cast<int>(entries.size());
}

// States are asked for as a menu opens, so commands need not report when they become available.
// Only the two bar commands carry a check mark.
void Win32MainWindow::UpdatePopup(HMENU popup) {
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(popup, i);
        if (id == 0 || id == static_cast<UINT>(-1)) {
            continue;  // a separator or a sub-menu
        }
        if (m_hooks.enabled) {
            EnableMenuItem(popup, id,
                           MF_BYCOMMAND | (m_hooks.enabled(id) ? MF_ENABLED : MF_GRAYED));
        }
        if (m_hooks.checked && (id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR)) {
            CheckMenuItem(popup, id,
                          MF_BYCOMMAND | (m_hooks.checked(id) ? MF_CHECKED : MF_UNCHECKED));
        }
    }
}

bool Win32MainWindow::CreateToolBar(unsigned id, unsigned style) {
    if (m_hwnd == nullptr) {
        return false;
    }
    // The frame's bar styles carry the system's WS_VISIBLE bit. Fixed at the top, without
    // tool tips.
    m_toolBar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                                WS_CHILD | (style & WS_VISIBLE) | CCS_TOP | TBSTYLE_FLAT, 0, 0, 0,
                                0, m_hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                GetModuleHandleA(nullptr), nullptr);
    if (m_toolBar == nullptr) {
        return false;
    }
    // The control must learn the structure size before any buttons are added, since it uses it to
    // tell which layout the caller has.
    SendMessageA(m_toolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return true;
}

bool Win32MainWindow::LoadToolBarBitmap(unsigned resource) {
    HBITMAP bitmap = ToolBarBitmap();
    // Only the main frame's picture is available, so another resource number is refused.
    if (m_toolBar == nullptr || bitmap == nullptr || resource != IDR_MAINFRAME) {
        return false;
    }
    // The image size has to be set before the bitmap is added, as the control divides the strip by
    // it.
    SendMessageA(m_toolBar, TB_SETBITMAPSIZE, 0,
                 MAKELPARAM(kToolBarImageWidth, kToolBarImageHeight));
    TBADDBITMAP add{};
    // A null instance means that nID holds a bitmap handle and not a resource number.
    add.hInst = nullptr;
    add.nID = reinterpret_cast<UINT_PTR>(bitmap);
    // TB_ADDBITMAP answers the index of the first new image, so 0 is a success and -1 a failure.
    // SetToolBarButtons depends on this flag.
    m_toolBarBitmap = SendMessageA(m_toolBar, TB_ADDBITMAP, kToolBarImageCount,
                                   reinterpret_cast<LPARAM>(&add)) >= 0;
    return m_toolBarBitmap;
}

bool Win32MainWindow::SetToolBarButtons(const unsigned* commands, int count) {
    if (m_toolBar == nullptr || !m_toolBarBitmap) {
        return false;
    }
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        if (commands[i] == ID_SEPARATOR) {
            button.fsStyle = TBSTYLE_SEP;
        } else {
            // Separators use up no image: a command, a separator and a command take images 0 and
            // 1. The order of the commands must therefore match the order of the pictures.
            button.iBitmap = image++;
            button.idCommand = static_cast<int>(commands[i]);
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = TBSTYLE_BUTTON;
        }
        buttons.push_back(button);
    }
    SendMessageA(m_toolBar, TB_ADDBUTTONSA, buttons.size(),
                 reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageA(m_toolBar, TB_AUTOSIZE, 0, 0);
    // The buttons may have changed the toolbar's height, and with it the form's room.
    Layout();
    return true;
}

bool Win32MainWindow::CreateStatusBar(unsigned id, unsigned style) {
    if (m_hwnd == nullptr) {
        return false;
    }
    m_statusBar =
        CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | (style & WS_VISIBLE) | SBARS_SIZEGRIP,
                        0, 0, 0, 0, m_hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                        GetModuleHandleA(nullptr), nullptr);
    return m_statusBar != nullptr;
}

bool Win32MainWindow::SetIndicators(const unsigned* ids, int count) {
    if (m_statusBar == nullptr || count <= 0) {
        return false;
    }
    // Pane 0 is for messages and its id is not read as an indicator; the lock panes start at 1.
    // Both vectors must keep the same length, as they are read by the same index.
    m_indicators.assign(ids, ids + count);
    m_lockOn.assign(m_indicators.size(), false);
    SetPaneParts();
    SetMessage(std::string(LoadResourceString(AFX_IDS_IDLEMESSAGE)));
    // All panes start as off, so this call fills in just those whose key is on.
    UpdateLockPanes();
    Layout();
    return true;
}

void Win32MainWindow::SetPaneParts() {
    if (m_statusBar == nullptr || m_indicators.empty()) {
        return;
    }
    RECT client{};
    GetClientRect(m_statusBar, &client);
    // Each indicator's pane is as wide as its text with a margin; the message pane takes
    // the rest.
    HDC dc = GetDC(m_statusBar);
    // The text is measured in the status bar's own font, because a fresh device context starts
    // with another one.
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(m_statusBar, WM_GETFONT, 0, 0)));
    std::vector<int> widths;
    for (std::size_t i = 1; i < m_indicators.size(); ++i) {
        const std::string text(LoadResourceString(m_indicators[i]));
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widths.push_back(size.cx + 12);
    }
    SelectObject(dc, old);
    ReleaseDC(m_statusBar, dc);
    const int grip = GetSystemMetrics(SM_CXVSCROLL);
    std::vector<int> edges(m_indicators.size());
    // SB_SETPARTS wants right edges, worked out from the right. With a client width of 600, a grip
    // of 17 and indicator widths 40, 40 and 50, the edges are 453, 493, 533 and -1. In a narrow
    // window they stop at 0 instead of going negative.
    int right = std::max(0, static_cast<int>(client.right) - grip);
    edges.back() = -1;  // the last pane reaches the grip
    // The index is unsigned, so the loop must stop at 1; with the message pane alone it does not
    // run at all.
    for (std::size_t i = m_indicators.size() - 1; i >= 1; --i) {
        right -= widths[i - 1];
        edges[i - 1] = std::max(0, right);
    }
    SendMessageA(m_statusBar, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (std::size_t i = 1; i < m_indicators.size(); ++i) {
        const std::string text =
            m_lockOn[i] ? std::string(LoadResourceString(m_indicators[i])) : "";
        SendMessageA(m_statusBar, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void Win32MainWindow::UpdateLockPanes() {
    if (m_statusBar == nullptr) {
        return;
    }
    for (std::size_t i = 1; i < m_indicators.size(); ++i) {
        int key = 0;
        switch (m_indicators[i]) {
            case ID_INDICATOR_CAPS:
                key = VK_CAPITAL;
                break;
            case ID_INDICATOR_NUM:
                key = VK_NUMLOCK;
                break;
            case ID_INDICATOR_SCRL:
                key = VK_SCROLL;
                break;
            default:
                continue;
        }
        // The low bit of the key state is the toggle; the high bit would only say that the key is
        // held down.
        const bool on = (GetKeyState(key) & 1) != 0;
        // Comparing with the last known state avoids redrawing a pane on every keystroke, as this
        // runs after each key message.
        if (on != m_lockOn[i]) {
            m_lockOn[i] = on;
            const std::string text = on ? std::string(LoadResourceString(m_indicators[i])) : "";
            SendMessageA(m_statusBar, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
}

void Win32MainWindow::SetMessage(const std::string& text) {
    if (m_statusBar != nullptr) {
        SendMessageA(m_statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void Win32MainWindow::ShowBar(unsigned id, bool show) {
    HWND bar = id == AFX_IDW_TOOLBAR ? m_toolBar : id == AFX_IDW_STATUS_BAR ? m_statusBar : nullptr;
    if (bar != nullptr) {
        // A bar that appears or goes changes the room for the form, so the layout follows. An
        // unknown id does nothing.
        ShowWindow(bar, show ? SW_SHOW : SW_HIDE);
        Layout();
    }
}

bool Win32MainWindow::IsBarVisible(unsigned id) const {
    HWND bar = id == AFX_IDW_TOOLBAR ? m_toolBar : id == AFX_IDW_STATUS_BAR ? m_statusBar : nullptr;
    // This reads the bar's own style bit, so a bar counts as visible even while the frame is not
    // yet shown.
    return bar != nullptr && (GetWindowLongA(bar, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32MainWindow::SetWindowText(const std::string& title) {
    if (m_hwnd != nullptr) {
        SetWindowTextA(m_hwnd, title.c_str());
    }
}

void Win32MainWindow::DestroyWindow() {
    if (m_hwnd != nullptr) {
        ::DestroyWindow(m_hwnd);  // m_hwnd is cleared as the window goes (WM_NCDESTROY)
    }
}

// Only the pointers are kept, so the form and the colors must outlive their use here. A new form
// starts unscrolled.
void Win32MainWindow::SetForm(Win32FormView* form, const Win32DialogColors* colors) {
    m_form = form;
    m_colors = colors;
    m_scrollX = 0;
    m_scrollY = 0;
    if (form != nullptr && form->hwnd() != nullptr) {
        // Scrolled up, the form passes under the toolbar, which stays on top.
        SetWindowLongA(form->hwnd(), GWL_STYLE,
                       GetWindowLongA(form->hwnd(), GWL_STYLE) | WS_CLIPSIBLINGS);
    }
    Layout();
}

// The result is held between 0 and the limit: with a limit of 200, a line down from 190 gives 206
// and is cut to 200. A negative limit, from a form smaller than its room, counts as 0, which also
// keeps the bounds of clamp in order.
int Win32MainWindow::Scrolled(int position, unsigned request, int thumb, int page, int limit) {
    constexpr int kLine = 16;
    switch (request) {
        case SB_LINEUP:
            position -= kLine;
            break;
        case SB_LINEDOWN:
            position += kLine;
            break;
        case SB_PAGEUP:
            position -= page;
            break;
        case SB_PAGEDOWN:
            position += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = thumb;
            break;
        case SB_TOP:
            position = 0;
            break;
        case SB_BOTTOM:
            position = limit;
            break;
        default:
            break;
    }
    return std::clamp(position, 0, std::max(limit, 0));
}

void Win32MainWindow::Show() {
    if (m_hwnd == nullptr) {
        return;
    }
    if (m_form != nullptr && m_form->hwnd() != nullptr) {
        RECT wanted{0, 0, m_form->width(),
                    m_form->height() + WindowHeight(m_toolBar) + WindowHeight(m_statusBar)};
        // This grows the rectangle outwards by the borders, the caption and one menu line, so left
        // and top become negative and the size must be taken as a difference.
        AdjustWindowRect(&wanted, WS_OVERLAPPEDWINDOW, TRUE);
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        // On a small screen the window is cut to the work area; the scroll bars then reach the
        // rest of the form.
        const int cx = std::min(wanted.right - wanted.left, work.right - work.left);
        const int cy = std::min(wanted.bottom - wanted.top, work.bottom - work.top);
        SetWindowPos(m_hwnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
    }
    ShowWindow(m_hwnd, SW_SHOWNORMAL);
    UpdateWindow(m_hwnd);
    if (m_form != nullptr) {
        m_form->FocusFirstTabStop();
    }
}

void Win32MainWindow::Layout() {
    if (m_hwnd == nullptr) {
        return;
    }
    if (m_toolBar != nullptr) {
        SendMessageA(m_toolBar, TB_AUTOSIZE, 0, 0);
    }
    if (m_statusBar != nullptr) {
        // A status bar places itself at the bottom of its parent when it gets WM_SIZE, whatever
        // the values. Its panes are then recomputed for the new width.
        SendMessageA(m_statusBar, WM_SIZE, 0, 0);
        SetPaneParts();
    }
    if (m_form != nullptr && m_form->hwnd() != nullptr) {
        // The room between the bars; a scroll bar for each way the form does not fit in it.
        // Showing or hiding one changes the room, so this goes round until the room stays.
        const int top = WindowHeight(m_toolBar);
        RECT client{};
        // A vertical bar can take enough width to call for a horizontal one, which in turn takes
        // height. The round limit keeps this from going on without end if the two sizes alternate.
        for (int round = 0; round < 3; ++round) {
            GetClientRect(m_hwnd, &client);
            const int roomX = client.right;
            const int roomY =
                std::max(0, static_cast<int>(client.bottom) - top - WindowHeight(m_statusBar));
            // When the window grows, an old offset can be too large: a form of 500 scrolled by 200
            // in a room that becomes 450 is pulled back to 50, so no empty strip is left.
            m_scrollX = std::clamp(m_scrollX, 0, std::max(0, m_form->width() - roomX));
            m_scrollY = std::clamp(m_scrollY, 0, std::max(0, m_form->height() - roomY));
            const auto bar = [&](int which, int size, int room, int position) {
                SCROLLINFO info{};
                info.cbSize = sizeof info;
                info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
                // The range includes both ends, hence size - 1. A page at least as large as the
                // range makes the system hide the bar.
                info.nMax = size - 1;
                info.nPage = static_cast<UINT>(room);
                info.nPos = position;
                SetScrollInfo(m_hwnd, which, &info, TRUE);
            };
            bar(SB_HORZ, m_form->width(), roomX, m_scrollX);
            bar(SB_VERT, m_form->height(), roomY, m_scrollY);
            RECT now{};
            GetClientRect(m_hwnd, &now);
            if (now.right == client.right && now.bottom == client.bottom) {
                break;
            }
        }
        // With the toolbar 28 high and a scroll of 40 the form starts at -12. HWND_BOTTOM keeps it
        // below the bars in the stacking order.
        SetWindowPos(m_form->hwnd(), HWND_BOTTOM, -m_scrollX, top - m_scrollY, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

std::intptr_t Win32MainWindow::OnMessage(HWND hwnd, unsigned message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    switch (message) {
        case WM_NCCREATE:
            // CreateWindowExA has not returned yet, but messages sent during the creation already
            // need the handle in Layout.
            m_hwnd = hwnd;
            break;
        case WM_SIZE:
            Layout();
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL: {
            const int which = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
            // A nonzero lParam comes from a scroll bar control and not from the frame's own bars.
            if (m_form == nullptr || lParam != 0) {
                break;
            }
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_ALL;
            GetScrollInfo(hwnd, which, &info);
            // This undoes the inclusive range: nMax 499 with a page of 300 gives 499 + 1 - 300 =
            // 200, the largest useful offset.
            const int limit = info.nMax + 1 - static_cast<int>(info.nPage);
            int& offset = which == SB_HORZ ? m_scrollX : m_scrollY;
            // The thumb position is taken from nTrackPos, which has 32 bits, while the message
            // itself carries only 16.
            offset = Scrolled(offset, LOWORD(wParam), info.nTrackPos, static_cast<int>(info.nPage),
                              limit);
            Layout();
            return 0;
        }
        case WM_ERASEBKGND:
            // Outside the form, the form's own grey rather than the class's lighter one.
            if (m_colors != nullptr && m_colors->brush() != nullptr) {
                RECT client{};
                GetClientRect(hwnd, &client);
                FillRect(reinterpret_cast<HDC>(wParam), &client, m_colors->brush());
                return 1;
            }
            break;
        case WM_COMMAND:
            if (m_hooks.command) {
                m_hooks.command(LOWORD(wParam));
            }
            return 0;
        case WM_INITMENUPOPUP: {
            auto* popup = reinterpret_cast<HMENU>(wParam);
            // The recent files are inserted first, so the new items also get their enabled state
            // from UpdatePopup.
            if (popup == m_fileMenu) {
                FillRecentFiles();
            }
            UpdatePopup(popup);
            return 0;
        }
        case WM_MENUSELECT: {
            const unsigned flags = HIWORD(wParam);
            const unsigned id = LOWORD(wParam);
            // These two values together mean that the menu was closed, so the idle text returns.
            if (flags == 0xFFFF && lParam == 0) {
                SetMessage(std::string(LoadResourceString(AFX_IDS_IDLEMESSAGE)));
            } else if ((flags & (MF_POPUP | MF_SEPARATOR)) != 0) {
                SetMessage("");
            } else {
                SetMessage(std::string(LoadResourceString(id)));
            }
            return 0;
        }
        case WM_EXITMENULOOP:
            SetMessage(std::string(LoadResourceString(AFX_IDS_IDLEMESSAGE)));
            return 0;
        case WM_ACTIVATE:
            // The focus is noted as the frame loses activation. On the way back the default
            // handling gives the focus to the frame, and WM_SETFOCUS passes it on to the
            // remembered control.
            if (LOWORD(wParam) == WA_INACTIVE && m_form != nullptr) {
                m_form->SaveFocus();
            }
            break;
        case WM_SETFOCUS:
            if (m_form != nullptr) {
                m_form->RestoreFocus();
            }
            return 0;
        case WM_CLOSE:
            // The hook may refuse by answering false, and the window then stays. Returning 0 keeps
            // the default handling from destroying it regardless.
            if (!m_hooks.close || m_hooks.close()) {
                DestroyWindow();
            }
            return 0;
        // The framework posts this number to itself to run waiting commands from the message loop,
        // after the current one has returned.
        case kPostedMessage:
            if (m_posted) {
                m_posted();
            }
            return 0;
        case WM_DESTROY:
            // This ends the loop in Win32Framework::Run, which then lets the application close its
            // frame.
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            // This is the window's last message, so the handle and the stored pointer are dropped
            // here. The default handling below still works, as it uses the hwnd parameter.
            m_hwnd = nullptr;
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
