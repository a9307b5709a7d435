// SPDX-License-Identifier: MIT
// Clipboard: where an edit control's copy puts its text. The desktop program's is the
// system clipboard; tests keep the text in a MemoryClipboard (tests/support).
#pragma once

#include <string>
#include <string_view>

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void SetText(std::string_view text) = 0;
    virtual std::string GetText() const = 0;
};
