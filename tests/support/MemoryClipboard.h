// SPDX-License-Identifier: MIT
// MemoryClipboard: a clipboard for tests. It keeps the last text put on it.
#pragma once

#include <string>
#include <string_view>

#include "platform/controls/Clipboard.h"

class MemoryClipboard : public Clipboard {
  public:
    void SetText(std::string_view text) override { m_text = text; }
    std::string GetText() const override { return m_text; }

  private:
    std::string m_text;
};
