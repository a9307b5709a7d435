// Clipboard: where an edit control's copy puts its text. The desktop program's is the
// system clipboard; MemoryClipboard keeps the text for tests.
#pragma once

#include <string>
#include <string_view>

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void SetText(std::string_view text) = 0;
    virtual std::string GetText() const = 0;
};

class MemoryClipboard : public Clipboard {
  public:
    void SetText(std::string_view text) override { m_text = text; }
    std::string GetText() const override { return m_text; }

  private:
    std::string m_text;
};
