// SPDX-License-Identifier: MIT
// HtmlPage: the fixed parts of the page --format html writes: its style sheet (light and
// dark schemes, print), its body's frame and its script, which reads the counts from the
// page's JSON, draws the treemap and the tables, and answers the mouse and the keyboard.
// The counts themselves are HtmlReport's.
#pragma once

class HtmlPage {
  public:
    static const char* const kStyle;
    static const char* const kBody;
    static const char* const kScript;
};
