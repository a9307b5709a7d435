// SPDX-License-Identifier: MIT
// StringSink: a counting run's result sink that keeps the report in a string and counts
// the appends, so a test can read what the run wrote and how it wrote it.
#pragma once

#include <string>

#include "engine/CountingRun.h"

class StringSink : public ResultSink {
  public:
    void SetText(const char* text) override { m_text = text; }
    void Append(const char* text) override {
        m_text += text;
        ++m_appends;
    }
    const std::string& text() const { return m_text; }
    int appends() const { return m_appends; }

  private:
    std::string m_text;
    int m_appends = 0;
};
