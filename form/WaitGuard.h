// SPDX-License-Identifier: MIT
// CWaitGuard: while it lives, the wait cursor shows and the view's window holds the mouse
// capture. It puts back the cursor it replaced and releases the capture when it ends, also
// when the scope is left through an exception. Guards nest: an inner one puts back the outer
// one's wait cursor. The cursor and capture themselves are the view's cursor host's.
#pragma once

#include "platform/controls/CursorHost.h"

class CFormView;

class CWaitGuard {
  public:
    explicit CWaitGuard(CFormView& view);
    ~CWaitGuard();
    CWaitGuard(const CWaitGuard&) = delete;
    CWaitGuard& operator=(const CWaitGuard&) = delete;

  private:
    CFormView& m_view;
    CursorHandle m_previous;
};
