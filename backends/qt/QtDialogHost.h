// SPDX-License-Identifier: MIT
// QtDialogHost: modal dialogs made from their templates (the About box), with the form's
// dialog-unit mapping, the icon and the default OK button.
#pragma once

#include <QWidget>

#include "platform/framework/Dialog.h"

class QDialog;
struct DialogTemplate;

class QtDialogHost : public DialogHost {
  public:
    explicit QtDialogHost(QWidget* parent) : m_parent(parent) {}
    int RunModal(unsigned templateId) override;

    // Builds the dialog of a template without running it (for RunModal and for tests).
    static QDialog* Build(const DialogTemplate& dialog, QWidget* parent);

  private:
    QWidget* m_parent;
};
