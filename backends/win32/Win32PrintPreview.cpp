// SPDX-License-Identifier: MIT
#include "Win32PrintPreview.h"

#include <algorithm>
#include <string>

#include "backends/win32/Win32PrinterTarget.h"
#include "backends/win32/Win32Resources.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

namespace {

constexpr const char* kPreviewClass = "KelmoraPreview";
constexpr int kButtonBarHeight = 32;
constexpr int kMargin = 16;
constexpr int kLineStep = 32;  // a scroll bar's arrow moves this far

// The window's user data holds its Win32PrintPreview, passed as the last argument of
// CreateWindowExA and stored at WM_NCCREATE. Messages that come earlier find a null pointer and
// get the default handling.
LRESULT CALLBACK PreviewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* preview = reinterpret_cast<Win32PrintPreview*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (preview != nullptr) {
        return preview->OnMessage(hwnd, message, wParam, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterPreviewClass() {
    // The static runs the registration once per process, since registering the same class name
    // again would fail. A failure shows up in Run, where the window cannot be created.
    static const bool registered = [] {
        WNDCLASSA wc{};
        // The pages are scaled to the window, so a change of either dimension must repaint all of
        // it, not just the uncovered strip.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = PreviewProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hIcon = ApplicationIcon();  // the program's icon on the preview's title bar too
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = kPreviewClass;
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
}

// OnMessage turns an id back into a command by indexing kCommands, so that array must list the
// commands in the order of their numeric values.
int ButtonId(CPreviewPager::Command command) {
    return Win32PrintPreview::kFirstButton + static_cast<int>(command);
}

// The paper and the printable area's place on it, in printer dots.
struct Paper {
    int cx, cy, offsetX, offsetY, areaX, areaY;
};

Paper PaperOf(HDC printer) {
    const int physicalX = GetDeviceCaps(printer, PHYSICALWIDTH);
    const int physicalY = GetDeviceCaps(printer, PHYSICALHEIGHT);
    Paper paper{};
    paper.areaX = GetDeviceCaps(printer, HORZRES);
    paper.areaY = GetDeviceCaps(printer, VERTRES);
    // A device that reports no physical size is treated as if its printable area were the whole
    // sheet. The minimum of 1 keeps LayOut from dividing by zero.
    paper.cx = std::max(1, physicalX > 0 ? physicalX : paper.areaX);
    paper.cy = std::max(1, physicalY > 0 ? physicalY : paper.areaY);
    paper.offsetX = GetDeviceCaps(printer, PHYSICALOFFSETX);
    paper.offsetY = GetDeviceCaps(printer, PHYSICALOFFSETY);
    return paper;
}

// Where the pages go: the scale from printer dots to window pixels, and the size of all the
// pages with their margins.
struct Layout {
    double scale;
    int pageCx, pageCy, totalCx, totalCy;
};

// Expects `client` with its top already moved below the button bar and its left at 0, so right is
// the width. Example: width 1000 and two slots leave (1000 - 3 * 16) / 2 = 476 pixels a page;
// paper 4760 dots wide then gets a scale of 0.1 if the height allows it. At zoom 2 a page is 952
// wide and the total 2 * (952 + 16) + 16 = 1952.
Layout LayOut(const Paper& paper, const RECT& client, int slots, double zoom) {
    const int availableX =
        std::max(1, static_cast<int>(client.right) - kMargin * (slots + 1)) / slots;
    const int availableY = std::max(1, static_cast<int>(client.bottom - client.top) - 2 * kMargin);
    // One scale for both axes, so the page keeps its shape: the whole page fits the window,
    // times the zoom.
    const double fit = std::min(static_cast<double>(availableX) / paper.cx,
                                static_cast<double>(availableY) / paper.cy);
    Layout layout{};
    layout.scale = fit * zoom;
    layout.pageCx = static_cast<int>(paper.cx * layout.scale);
    layout.pageCy = static_cast<int>(paper.cy * layout.scale);
    // The totals never fall below the visible area, so a layout that fits has nothing to scroll
    // and Paint can centre the pages in it.
    layout.totalCx = std::max<int>(client.right, slots * (layout.pageCx + kMargin) + kMargin);
    layout.totalCy = std::max<int>(client.bottom - client.top, layout.pageCy + 2 * kMargin);
    return layout;
}

}  // namespace

// The pager and the printer context are the caller's and must last until Run returns; nothing here
// deletes the context.
Win32PrintPreview::Win32PrintPreview(HWND owner, CPreviewPager& pager, HDC printer,
                                     CPrintHostBase::RenderPages render)
    : m_owner(owner), m_pager(pager), m_printer(printer), m_render(std::move(render)) {}

// Creates the window over the owner's rectangle and runs its own message loop until WM_DESTROY
// clears m_hwnd. The owner is disabled only after creation has succeeded, so the early return
// leaves it usable.
void Win32PrintPreview::Run() {
    RegisterPreviewClass();
    RECT frame{};
    GetWindowRect(m_owner, &frame);
    char title[256] = "";
    GetWindowTextA(m_owner, title, sizeof title);
    m_hwnd = CreateWindowExA(
        0, kPreviewClass, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
        frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, m_owner, nullptr,
        GetModuleHandleA(nullptr), this);
    if (m_hwnd == nullptr) {
        return;
    }
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    int x = 4;
    for (const CPreviewPager::Command command : CPreviewPager::kCommands) {
        HWND button = CreateWindowExA(
            0, "BUTTON", m_pager.Caption(command).c_str(),
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x, 4, 80, 24, m_hwnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ButtonId(command))),
            GetModuleHandleA(nullptr), nullptr);
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // 80 pixels of button and a gap of 4: the buttons start at 4, 88, 172 and so on.
        x += 84;
    }
    HWND number =
        CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, x + 8, 9, 120, 18, m_hwnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kPageNumber)),
                        GetModuleHandleA(nullptr), nullptr);
    SendMessageA(number, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    UpdateButtons();
    // Modal over the frame, as the framework's preview replaces the view.
    EnableWindow(m_owner, FALSE);
    ShowWindow(m_hwnd, SW_SHOW);
    UpdateScrollBars();
    SetFocus(GetDlgItem(m_hwnd, ButtonId(CPreviewPager::Command::close)));
    MSG msg{};
    // m_hwnd is tested before the next GetMessageA, so once a handler has destroyed the window the
    // loop ends without waiting for another message.
    while (m_hwnd != nullptr && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // PgDn, PgUp and Esc act wherever the focus is; Tab, Return and the buttons'
        // mnemonics work as in a dialog.
        if (msg.message == WM_KEYDOWN &&
            (msg.wParam == VK_NEXT || msg.wParam == VK_PRIOR || msg.wParam == VK_ESCAPE)) {
            OnMessage(m_hwnd, WM_KEYDOWN, msg.wParam, msg.lParam);
            continue;
        }
        if (IsDialogMessageA(m_hwnd, &msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // GetMessageA has taken WM_QUIT off the queue; posting it again lets the outer message loop
    // end as well.
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
    }
    EnableWindow(m_owner, TRUE);
    SetActiveWindow(m_owner);
}

// Brings captions, enabled states and the page number in line with the pager; needed after each
// command that changes its state.
void Win32PrintPreview::UpdateButtons() {
    for (const CPreviewPager::Command command : CPreviewPager::kCommands) {
        HWND button = GetDlgItem(m_hwnd, ButtonId(command));
        SetWindowTextA(button, m_pager.Caption(command).c_str());
        const bool enabled = m_pager.IsEnabled(command);
        if (!enabled && GetFocus() == button) {
            // A disabled button cannot keep the focus: Close takes it.
            SetFocus(GetDlgItem(m_hwnd, ButtonId(CPreviewPager::Command::close)));
        }
        EnableWindow(button, enabled);
    }
    SetDlgItemTextA(m_hwnd, kPageNumber, m_pager.PageNumber().c_str());
}

void Win32PrintPreview::UpdateScrollBars() {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    client.top += kButtonBarHeight;
    const Layout layout =
        LayOut(PaperOf(m_printer), client, m_pager.PagesOnScreen(), m_pager.ZoomScale());
    const int viewX = static_cast<int>(client.right);
    const int viewY = static_cast<int>(client.bottom - client.top);
    // The offsets are brought back into range here, so callers may set them freely. With a total
    // of 1952 and a view of 1000 the largest offset is 952.
    m_scrollX = std::clamp(m_scrollX, 0, std::max(0, layout.totalCx - viewX));
    m_scrollY = std::clamp(m_scrollY, 0, std::max(0, layout.totalCy - viewY));
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // A scroll bar's range includes its end, and the system stops the thumb at nMax - nPage + 1:
    // 1951 - 1000 + 1 = 952, the same limit as the clamp above. A page as large as the range hides
    // the bar, which resizes the client area and can bring another WM_SIZE.
    info.nMax = layout.totalCx - 1;
    info.nPage = static_cast<UINT>(std::max(viewX, 0));
    info.nPos = m_scrollX;
    SetScrollInfo(m_hwnd, SB_HORZ, &info, TRUE);
    info.nMax = layout.totalCy - 1;
    info.nPage = static_cast<UINT>(std::max(viewY, 0));
    info.nPos = m_scrollY;
    SetScrollInfo(m_hwnd, SB_VERT, &info, TRUE);
}

// Serves both bars, as the horizontal requests have the same values as the vertical ones. The new
// position may overshoot either end; UpdateScrollBars clamps it, so 940 plus a line of 32 becomes
// 952 where that is the limit.
void Win32PrintPreview::Scroll(int bar, unsigned request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(m_hwnd, bar, &info);
    int pos = info.nPos;
    switch (request) {
        case SB_LINEUP:
            pos -= kLineStep;
            break;
        case SB_LINEDOWN:
            pos += kLineStep;
            break;
        case SB_PAGEUP:
            pos -= static_cast<int>(info.nPage);
            break;
        case SB_PAGEDOWN:
            pos += static_cast<int>(info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // nTrackPos holds the full 32-bit position, while the message itself carries only 16
            // bits of it.
            pos = info.nTrackPos;
            break;
        case SB_TOP:
            pos = info.nMin;
            break;
        case SB_BOTTOM:
            pos = info.nMax;
            break;
        default:
            return;
    }
    (bar == SB_HORZ ? m_scrollX : m_scrollY) = pos;
    UpdateScrollBars();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void Win32PrintPreview::Close() {
    // The frame must be usable again before this window goes, or the system would give the
    // activation to another program.
    EnableWindow(m_owner, TRUE);
    if (m_hwnd != nullptr) {
        // DestroyWindow delivers WM_DESTROY before it returns, so m_hwnd is null from here on and
        // the loop in Run ends.
        DestroyWindow(m_hwnd);
    }
}

// Buttons, keys and the title bar's close all come through here. A command that the pager turns
// down changes nothing on screen, except that close still closes the window.
void Win32PrintPreview::Do(CPreviewPager::Command command) {
    if (!m_pager.Do(command)) {
        if (command == CPreviewPager::Command::close) {
            Close();  // the window's own close, whatever the pager says
        }
        return;
    }
    if (m_pager.HasEnded()) {
        Close();
        return;
    }
    if (command == CPreviewPager::Command::zoomIn || command == CPreviewPager::Command::zoomOut ||
        command == CPreviewPager::Command::pages) {
        // These commands change the pages' size or number, so the old offsets would point at
        // another spot; next and prev keep them.
        m_scrollX = 0;
        m_scrollY = 0;
    }
    UpdateButtons();
    UpdateScrollBars();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

// Draws the sheets that are on screen, recording each page anew on every paint, so the cost of a
// repaint grows with the pages shown. The geometry comes from the same LayOut call as the scroll
// bars, which keeps the two in step.
void Win32PrintPreview::Paint(HDC dc) {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    client.top += kButtonBarHeight;
    const Paper paper = PaperOf(m_printer);
    const int slots = m_pager.PagesOnScreen();
    const Layout layout = LayOut(paper, client, slots, m_pager.ZoomScale());
    const int saved = SaveDC(dc);
    // Keeps pages that are scrolled upwards from being drawn over the button bar.
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    for (int i = 0; i < slots; ++i) {
        const unsigned page = m_pager.FirstPage() + static_cast<unsigned>(i);
        // With two slots and an odd last page, the second slot stays empty.
        if (page > m_pager.LastPage()) {
            break;
        }
        // Each slot gets an equal share of the total width and its page is centred there. One page
        // of 476 in a total of 1000 has a room of 968 and starts at 16 + (968 - 476) / 2 = 262,
        // leaving 262 on its right too.
        const int room = (layout.totalCx - kMargin) / slots - kMargin;
        const int left = kMargin + i * (room + kMargin) + (room - layout.pageCx) / 2 - m_scrollX;
        const int top = client.top + kMargin - m_scrollY;
        RECT sheet{left, top, left + layout.pageCx, top + layout.pageCy};
        FillRect(dc, &sheet, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FrameRect(dc, &sheet, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

        // The page, laid out afresh on a metafile of the printer's printable area.
        const int mmX = GetDeviceCaps(m_printer, HORZSIZE);
        const int mmY = GetDeviceCaps(m_printer, VERTSIZE);
        RECT frame{0, 0, mmX * 100, mmY * 100};  // hundredths of a millimetre
        HDC recorder = CreateEnhMetaFileA(m_printer, nullptr, &frame, nullptr);
        if (recorder == nullptr) {
            continue;
        }
        {
            // The inner block ends the target's life before the metafile context it draws on is
            // closed.
            Win32PrinterTarget target(recorder, paper.areaY, false);
            m_render(target, page, page);
        }
        HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
        // The recording covers only the printable area, so it is played into that part of the
        // sheet: at a scale of 0.1, an offset of 100 dots puts it 10 pixels in from the paper's
        // edge.
        RECT area{left + static_cast<int>(paper.offsetX * layout.scale),
                  top + static_cast<int>(paper.offsetY * layout.scale),
                  left + static_cast<int>((paper.offsetX + paper.areaX) * layout.scale),
                  top + static_cast<int>((paper.offsetY + paper.areaY) * layout.scale)};
        const int inner = SaveDC(dc);
        // Cuts off drawing that runs past the paper. It is undone after each page, or the next
        // sheet would be clipped to this one.
        IntersectClipRect(dc, sheet.left, sheet.top, sheet.right, sheet.bottom);
        PlayEnhMetaFile(dc, metafile, &area);
        RestoreDC(dc, inner);
        DeleteEnhMetaFile(metafile);
    }
    RestoreDC(dc, saved);
}

std::intptr_t Win32PrintPreview::OnMessage(HWND hwnd, unsigned message, std::uintptr_t wParam,
                                           std::intptr_t lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd, &ps);
            Paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SIZE:
            // While CreateWindowExA is still running m_hwnd is null, and UpdateScrollBars works on
            // m_hwnd.
            if (m_hwnd != nullptr) {
                UpdateScrollBars();
            }
            return 0;
        case WM_HSCROLL:
            Scroll(SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_VSCROLL:
            Scroll(SB_VERT, LOWORD(wParam));
            return 0;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == IDCANCEL) {
                Do(CPreviewPager::Command::close);
            } else if (id >= kFirstButton &&
                       id < kFirstButton + static_cast<int>(CPreviewPager::kCommands.size())) {
                Do(CPreviewPager::kCommands[static_cast<std::size_t>(id - kFirstButton)]);
            }
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                Do(CPreviewPager::Command::close);
            } else if (wParam == VK_NEXT) {
                Do(CPreviewPager::Command::next);
            } else if (wParam == VK_PRIOR) {
                Do(CPreviewPager::Command::prev);
            }
            return 0;
        case WM_CLOSE:
            // Goes through the pager instead of the default handling, which would destroy the
            // window without telling it.
            Do(CPreviewPager::Command::close);
            return 0;
        case WM_DESTROY:
            // Also covers a destruction that did not come through Close, so the owner is not left
            // disabled.
            EnableWindow(m_owner, TRUE);
            m_hwnd = nullptr;
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
