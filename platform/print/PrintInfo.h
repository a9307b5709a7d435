// SPDX-License-Identifier: MIT
// CPrintInfo: what the print loop and the preview tell the view about a print job: the
// range of pages it may ask for and the page being laid out now. The dialogs, the loop and
// the preview that fill it in are left to the platform.
#pragma once

class CPrintInfo {
  public:
    void SetMinPage(unsigned page) { m_nMinPage = page; }
    void SetMaxPage(unsigned page) { m_nMaxPage = page; }
    unsigned GetMinPage() const { return m_nMinPage; }
    unsigned GetMaxPage() const { return m_nMaxPage; }

    // The number of the page to lay out, counting from 1.
    unsigned m_nCurPage = 1;

  private:
    unsigned m_nMinPage = 1;
    unsigned m_nMaxPage = 0xFFFF;  // no last page until the view sets one
};
