// SPDX-License-Identifier: MIT
// CDialog: a modal dialog made from a dialog template. Building and running the window is
// the platform's DialogHost; without one, DoModal returns IDCANCEL at once.
#pragma once

class DialogHost {
  public:
    virtual ~DialogHost() = default;
    // Shows the dialog of template `templateId` modally; the id of the button that ended it.
    virtual int RunModal(unsigned templateId) = 0;

    static DialogHost* Process();
    static DialogHost* Install(DialogHost* host);
};

class CDialog {
  public:
    explicit CDialog(unsigned templateId) : m_nIDTemplate(templateId) {}
    virtual ~CDialog() = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    int DoModal();
    unsigned GetTemplateId() const { return m_nIDTemplate; }

  private:
    unsigned m_nIDTemplate;
};
