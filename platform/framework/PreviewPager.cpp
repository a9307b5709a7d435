// SPDX-License-Identifier: MIT
#include "PreviewPager.h"

#include <algorithm>

// The range is forced to hold at least one page, counted from 1: 0 to 0 becomes 1 to 1, and 5 to 3
// becomes 5 to 5. m_first reads m_minPage, so m_minPage must stay declared ahead of it.
CPreviewPager::CPreviewPager(unsigned minPage, unsigned maxPage, int pagesSetting)
    : m_minPage(std::max(minPage, 1u)),
      m_maxPage(std::max(maxPage, std::max(minPage, 1u))),
      m_first(m_minPage),
      m_pages(pagesSetting == 2 ? 2 : 1) {}

std::string CPreviewPager::Caption(Command command) const {
    switch (command) {
        case Command::print:
            return "&Print...";
        case Command::next:
            return "&Next Page";
        case Command::prev:
            return "Pre&v Page";
        case Command::pages:
            // The caption names what a press will bring, not what shows now.
            return m_pages == 1 ? "&Two Page" : "&One Page";
        case Command::zoomIn:
            return "Zoom &In";
        case Command::zoomOut:
            // Not Alt+O: One Page has it.
            return "Zoom O&ut";
        case Command::close:
            return "&Close";
    }
    return {};
}

bool CPreviewPager::IsEnabled(Command command) const {
    switch (command) {
        case Command::next:
            // Judged by the last page on the screen: with two of five pages showing, it stops at
            // 4-5.
            return LastPage() < m_maxPage;
        case Command::prev:
            return m_first > m_minPage;
        case Command::pages:
            // Two pages side by side only at the whole-page step, and only where there is
            // more than one page (or two show already, to go back to one).
            return m_zoom == 0 && (m_maxPage > m_minPage || m_pages == 2);
        case Command::zoomIn:
            return m_zoom < kZoomSteps - 1;
        case Command::zoomOut:
            return m_zoom > 0;
        case Command::print:
        case Command::close:
            return !m_ended;
    }
    return false;
}

bool CPreviewPager::Do(Command command) {
    // This check is what keeps m_first within the page range and m_zoom within the steps; the
    // cases below change them without testing again.
    if (!IsEnabled(command)) {
        return false;
    }
    switch (command) {
        case Command::print:
            m_print = true;
            m_ended = true;
            break;
        case Command::close:
            m_ended = true;
            break;
        case Command::next:
            // Moves by one page even while two show, from 1-2 to 2-3.
            ++m_first;
            break;
        case Command::prev:
            --m_first;
            break;
        case Command::pages:
            m_pages = m_pages == 1 ? 2 : 1;
            break;
        case Command::zoomIn:
            // m_pages is left alone, so two pages return when the zoom goes back to the whole
            // page.
            ++m_zoom;
            break;
        case Command::zoomOut:
            --m_zoom;
            break;
    }
    return true;
}

unsigned CPreviewPager::LastPage() const {
    // On page 5 of 5 with two slots, 5 + 2 - 1 gives 6, which is cut to 5, and the second slot has
    // no page.
    return std::min(m_maxPage, m_first + static_cast<unsigned>(PagesOnScreen()) - 1);
}

double CPreviewPager::ZoomScale() const {
    constexpr double kScales[kZoomSteps] = {1.0, 2.0, 4.0};
    return kScales[m_zoom];
}

std::string CPreviewPager::PageNumber() const {
    const unsigned last = LastPage();
    // Equal when one slot shows, or when two slots start at the final page; the caption is then
    // the single "Page 5".
    if (last > m_first) {
        return "Pages " + std::to_string(m_first) + "-" + std::to_string(last);
    }
    return "Page " + std::to_string(m_first);
}
