// SPDX-License-Identifier: MIT
// CPreviewPager: the print preview's state, the same on every system: which pages show (one,
// or two side by side), the zoom step, the page number, and the preview's commands with their
// captions, mnemonics and whether each may be used now. Drawing the pages and the buttons is
// left to the backend, which passes each button press to Do.
#pragma once

#include <array>
#include <string>

class CPreviewPager {
  public:
    // The preview's commands, in the order of their buttons.
    enum class Command { print, next, prev, pages, zoomIn, zoomOut, close };
    static constexpr std::array<Command, 7> kCommands = {
        Command::print,  Command::next,    Command::prev, Command::pages,
        Command::zoomIn, Command::zoomOut, Command::close};
    // The zoom steps: the whole page in the window, then twice and four times that.
    static constexpr int kZoomSteps = 3;

    // Pages `minPage` to `maxPage`; `pagesSetting` is the settings' page count (2 shows two
    // pages side by side, anything else one).
    CPreviewPager(unsigned minPage, unsigned maxPage, int pagesSetting);

    // The button's caption, its mnemonic marked with '&'.
    std::string Caption(Command command) const;
    bool IsEnabled(Command command) const;
    // Carries out a command; false when it may not be used now (nothing changes).
    bool Do(Command command);

    unsigned FirstPage() const { return m_first; }
    // The last page on the screen (no page past the last one).
    unsigned LastPage() const;
    // The page slots on the screen: the setting's one or two, one while zoomed in.
    int PagesOnScreen() const { return m_zoom > 0 ? 1 : m_pages; }
    // One or two: what the settings keep when the preview ends.
    int PagesSetting() const { return m_pages; }
    // 0 for the whole page, up to kZoomSteps - 1.
    int ZoomStep() const { return m_zoom; }
    // The scale of the pages against the whole page fitting the window.
    double ZoomScale() const;
    // "Page 2", or "Pages 2-3" while two show.
    std::string PageNumber() const;

    // True once Print or Close has ended the preview; PrintRequested when Print did.
    bool HasEnded() const { return m_ended; }
    bool PrintRequested() const { return m_print; }

  private:
    unsigned m_minPage;
    unsigned m_maxPage;
    unsigned m_first;
    int m_pages;
    int m_zoom = 0;
    bool m_ended = false;
    bool m_print = false;
};
