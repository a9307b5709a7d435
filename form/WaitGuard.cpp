// SPDX-License-Identifier: MIT
#include "WaitGuard.h"

#include "platform/framework/FormView.h"

// Constructor and destructor mirror each other through the view's cursor host, so the view must
// outlive the guard referring to it.
CWaitGuard::CWaitGuard(CFormView& view) : m_view(view) {
    CursorHost& host = m_view.GetCursorHost();
    m_previous = host.SetCursor(host.LoadCursor(SystemCursor::Wait));
    host.SetCapture();
}

CWaitGuard::~CWaitGuard() {
    CursorHost& host = m_view.GetCursorHost();
    host.SetCursor(m_previous);
    host.ReleaseCapture();
}
