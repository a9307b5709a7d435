// SPDX-License-Identifier: MIT
// QtClipboard: the system clipboard, as plain text.
#pragma once

#include "platform/controls/Clipboard.h"

class QtClipboard : public Clipboard {
  public:
    void SetText(std::string_view text) override;
    std::string GetText() const override;
};
