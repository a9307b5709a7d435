// SPDX-License-Identifier: MIT
// QtPrompts: the framework's questions asked with Qt's dialogs: message boxes (with the
// icon their style names) and the Open and Save As file dialogs.
#pragma once

#include <QWidget>

#include "platform/framework/UserPrompts.h"

class QtPrompts : public UserPrompts {
  public:
    explicit QtPrompts(QWidget* parent) : m_parent(parent) {}
    int MessageBox(std::string_view text, std::string_view caption, unsigned type) override;
    bool PromptFileName(std::string& fileName, bool open, std::string_view filterName,
                        std::string_view defaultExtension) override;

  private:
    QWidget* m_parent;
};
