// SPDX-License-Identifier: MIT
// CFrameWnd, CToolBar and CStatusBar: the framework's main frame and its two bars. The frame
// composes its title from the application's and the document's, handles the View commands
// that show and hide the bars (checked while a bar shows) and keeps the pane commands
// disabled, since it has a single pane. The window itself (FrameHost) is the platform's.
#pragma once

#include <string>

// Window and bar styles as the bars are created with them.
namespace barstyle {
// <windows.h> defines these with the same values; where it came first, they are its.
#ifndef WS_CHILD
inline constexpr unsigned WS_CHILD = 0x40000000u;
inline constexpr unsigned WS_VISIBLE = 0x10000000u;
#endif
inline constexpr unsigned CBRS_TOP = 0x2000u;
inline constexpr unsigned CBRS_BOTTOM = 0x8000u;
}  // namespace barstyle

// The frame's window as the platform shows it.
class FrameHost {
  public:
    virtual ~FrameHost() = default;
    virtual bool CreateToolBar(unsigned id, unsigned style) = 0;
    virtual bool LoadToolBarBitmap(unsigned resource) = 0;
    virtual bool SetToolBarButtons(const unsigned* commands, int count) = 0;
    virtual bool CreateStatusBar(unsigned id, unsigned style) = 0;
    virtual bool SetIndicators(const unsigned* ids, int count) = 0;
    virtual void ShowBar(unsigned id, bool show) = 0;
    virtual bool IsBarVisible(unsigned id) const = 0;
    virtual void SetWindowText(const std::string& title) = 0;
    // Closes and destroys the window.
    virtual void DestroyWindow() = 0;
};

class CFrameWnd;

class CToolBar {
  public:
    bool Create(CFrameWnd* parent, unsigned style, unsigned id);
    bool LoadBitmap(unsigned resource);
    bool SetButtons(const unsigned* commands, int count);

  private:
    FrameHost* m_pHost = nullptr;
};

class CStatusBar {
  public:
    bool Create(CFrameWnd* parent, unsigned style, unsigned id);
    bool SetIndicators(const unsigned* ids, int count);

  private:
    FrameHost* m_pHost = nullptr;
};

class CFrameWnd {
  public:
    CFrameWnd() = default;
    virtual ~CFrameWnd() = default;
    CFrameWnd(const CFrameWnd&) = delete;
    CFrameWnd& operator=(const CFrameWnd&) = delete;

    // The framework's creation of the frame: 0, or -1 when the frame may not be created.
    virtual int OnCreate();

    FrameHost* GetHost() const { return m_pHost; }
    void SetHost(FrameHost* host) { m_pHost = host; }

    // The title from the application title and the document's title.
    void UpdateFrameTitle(const std::string& appTitle, const std::string& docTitle);
    const std::string& GetTitle() const { return m_strTitle; }
    static std::string ComposeTitle(const std::string& appTitle, const std::string& docTitle);

    // The frame's commands: the View commands and the pane commands.
    bool OnCmdMsg(unsigned id);
    // The state a command's menu item and button show.
    bool IsCommandEnabled(unsigned id) const;
    bool IsCommandChecked(unsigned id) const;

  private:
    FrameHost* m_pHost = nullptr;
    std::string m_strTitle;
};
