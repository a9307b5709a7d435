// SPDX-License-Identifier: MIT
#include "Win32PrintPreview.h"

#include <algorithm>

#include "backends/win32/Win32GdiDC.h"
#include "platform/framework/FormView.h"

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

namespace {

constexpr const char* kPreviewClass = "KelmoraPreview";
// The buttons' ids keep clear of IDOK and IDCANCEL, which the dialog keys send.
constexpr int kPrintButton = 101;
constexpr int kNextButton = 102;
constexpr int kPrevButton = 103;
constexpr int kCloseButton = 104;
constexpr int kButtonBarHeight = 32;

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
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = PreviewProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = kPreviewClass;
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
}

}  // namespace

Win32PrintPreview::Win32PrintPreview(HWND owner, CFormView& view, CPrintInfo& info, HDC printer,
                                     int pages)
    : m_owner(owner),
      m_view(view),
      m_info(info),
      m_printer(printer),
      m_pages(std::clamp(pages, 1, 2)),
      m_first(info.GetMinPage()) {}

bool Win32PrintPreview::Run() {
    RegisterPreviewClass();
    RECT frame{};
    GetWindowRect(m_owner, &frame);
    char title[256] = "";
    GetWindowTextA(m_owner, title, sizeof title);
    m_hwnd =
        CreateWindowExA(0, kPreviewClass, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, frame.left,
                        frame.top, frame.right - frame.left, frame.bottom - frame.top, m_owner,
                        nullptr, GetModuleHandleA(nullptr), this);
    if (m_hwnd == nullptr) {
        return false;
    }
    struct Button {
        int id;
        const char* text;
    };
    const Button buttons[] = {{kPrintButton, "&Print..."},
                              {kNextButton, "&Next Page"},
                              {kPrevButton, "Pre&v Page"},
                              {kCloseButton, "&Close"}};
    int x = 4;
    for (const Button& b : buttons) {
        CreateWindowExA(0, "BUTTON", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x,
                        4, 90, 24, m_hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)),
                        GetModuleHandleA(nullptr), nullptr);
        x += 94;
    }
    UpdateButtons();
    // Modal over the frame, as the framework's preview replaces the view.
    EnableWindow(m_owner, FALSE);
    ShowWindow(m_hwnd, SW_SHOW);
    SetFocus(GetDlgItem(m_hwnd, kCloseButton));
    MSG msg{};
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
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
    }
    EnableWindow(m_owner, TRUE);
    SetActiveWindow(m_owner);
    return m_print;
}

void Win32PrintPreview::UpdateButtons() {
    const unsigned last = m_info.GetMaxPage();
    EnableWindow(GetDlgItem(m_hwnd, kNextButton), m_first + static_cast<unsigned>(m_pages) <= last);
    EnableWindow(GetDlgItem(m_hwnd, kPrevButton), m_first > m_info.GetMinPage());
}

void Win32PrintPreview::Close() {
    // The frame must be usable again before this window goes, or the system would give the
    // activation to another program.
    EnableWindow(m_owner, TRUE);
    if (m_hwnd != nullptr) {
        DestroyWindow(m_hwnd);
    }
}

void Win32PrintPreview::Turn(int by) {
    const long next = static_cast<long>(m_first) + by;
    if (next < static_cast<long>(m_info.GetMinPage()) ||
        next > static_cast<long>(m_info.GetMaxPage())) {
        return;
    }
    m_first = static_cast<unsigned>(next);
    UpdateButtons();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void Win32PrintPreview::Paint(HDC dc) {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    client.top += kButtonBarHeight;
    // The paper, and the printable area's place on it, in printer dots.
    const int paperX = std::max(1, GetDeviceCaps(m_printer, PHYSICALWIDTH) > 0
                                       ? GetDeviceCaps(m_printer, PHYSICALWIDTH)
                                       : GetDeviceCaps(m_printer, HORZRES));
    const int paperY = std::max(1, GetDeviceCaps(m_printer, PHYSICALHEIGHT) > 0
                                       ? GetDeviceCaps(m_printer, PHYSICALHEIGHT)
                                       : GetDeviceCaps(m_printer, VERTRES));
    const int offsetX = GetDeviceCaps(m_printer, PHYSICALOFFSETX);
    const int offsetY = GetDeviceCaps(m_printer, PHYSICALOFFSETY);
    const int areaX = GetDeviceCaps(m_printer, HORZRES);
    const int areaY = GetDeviceCaps(m_printer, VERTRES);
    const int margin = 16;
    const int slots = m_pages;
    const int availableX =
        std::max(1, static_cast<int>(client.right) - margin * (slots + 1)) / slots;
    const int availableY = std::max(1, static_cast<int>(client.bottom - client.top) - 2 * margin);
    // One scale for both axes, so the page keeps its shape.
    const double scale = std::min(static_cast<double>(availableX) / paperX,
                                  static_cast<double>(availableY) / paperY);
    const int pageCx = static_cast<int>(paperX * scale);
    const int pageCy = static_cast<int>(paperY * scale);
    for (int i = 0; i < slots; ++i) {
        const unsigned page = m_first + static_cast<unsigned>(i);
        if (page > m_info.GetMaxPage()) {
            break;
        }
        const int left = margin + i * (availableX + margin) + (availableX - pageCx) / 2;
        const int top = client.top + margin;
        RECT paper{left, top, left + pageCx, top + pageCy};
        FillRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FrameRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

        // The page, laid out afresh on a metafile of the printer's printable area.
        const int mmX = GetDeviceCaps(m_printer, HORZSIZE);
        const int mmY = GetDeviceCaps(m_printer, VERTSIZE);
        RECT frame{0, 0, mmX * 100, mmY * 100};  // hundredths of a millimetre
        HDC recorder = CreateEnhMetaFileA(m_printer, nullptr, &frame, nullptr);
        if (recorder == nullptr) {
            continue;
        }
        Win32GdiDC device(recorder, GetDeviceCaps(m_printer, VERTRES));
        m_info.m_nCurPage = page;
        m_view.OnPrint(&device, &m_info);
        HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
        RECT area{left + static_cast<int>(offsetX * scale), top + static_cast<int>(offsetY * scale),
                  left + static_cast<int>((offsetX + areaX) * scale),
                  top + static_cast<int>((offsetY + areaY) * scale)};
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, paper.left, paper.top, paper.right, paper.bottom);
        PlayEnhMetaFile(dc, metafile, &area);
        RestoreDC(dc, saved);
        DeleteEnhMetaFile(metafile);
    }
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
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kPrintButton:
                    m_print = true;
                    Close();
                    break;
                case kNextButton:
                    Turn(1);
                    break;
                case kPrevButton:
                    Turn(-1);
                    break;
                case kCloseButton:
                case IDCANCEL:
                    Close();
                    break;
                default:
                    break;
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                Close();
            } else if (wParam == VK_NEXT) {
                Turn(1);
            } else if (wParam == VK_PRIOR) {
                Turn(-1);
            }
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        case WM_DESTROY:
            EnableWindow(m_owner, TRUE);
            m_hwnd = nullptr;
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
