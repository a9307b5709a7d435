// SPDX-License-Identifier: MIT
// PrintTarget: what a print job draws on: a document of pages around one device context in
// the printer's device units (a printer, a file, or a preview's record of a page). The print
// loop drives it (CPrintJob); the system's calls behind it are the backend's.
#pragma once

#include <string>

class CDC;

class PrintTarget {
  public:
    virtual ~PrintTarget() = default;
    // Starts the document, named `name` where the system shows jobs; false when it cannot.
    virtual bool StartDoc(const std::string& name) = 0;
    // Around each page; false ends the job early.
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual void EndDoc() = 0;
    // The device context the pages are laid out on, valid between StartDoc and EndDoc.
    virtual CDC& Device() = 0;
};
