// SPDX-License-Identifier: MIT
// CDataExchange and DDX_Control: how a form view's control handles are bound, by number, to
// the controls of its form. A ControlSite is the form as the platform built it; the first
// exchange attaches each handle, later ones find it attached.
#pragma once

#include "platform/controls/ComboBox.h"
#include "platform/controls/ControlBackends.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"

class ControlSite {
  public:
    virtual ~ControlSite() = default;
    // The backend of control `id`, or nullptr when the form has no such control.
    virtual ListBoxBackend* FindListBox(int id) = 0;
    virtual ComboBoxBackend* FindComboBox(int id) = 0;
    virtual EditBackend* FindEdit(int id) = 0;
};

class CDataExchange {
  public:
    CDataExchange(ControlSite& site, bool saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_site(site) {}
    ControlSite& site() const { return m_site; }
    bool m_bSaveAndValidate;

  private:
    ControlSite& m_site;
};

inline void DDX_Control(CDataExchange* pDX, int id, CListBox& control) {
    if (!control.IsBound()) {
        control.Attach(pDX->site().FindListBox(id));
    }
}
inline void DDX_Control(CDataExchange* pDX, int id, CComboBox& control) {
    if (!control.IsBound()) {
        control.Attach(pDX->site().FindComboBox(id));
    }
}
inline void DDX_Control(CDataExchange* pDX, int id, CEdit& control) {
    if (!control.IsBound()) {
        control.Attach(pDX->site().FindEdit(id));
    }
}
