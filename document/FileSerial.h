// SPDX-License-Identifier: MIT
// CFileSerial: moves the Results box text into a project file and out of it, and on opening
// rebuilds the Selected Files list from the paths in the report. Exactly one exists, a member
// of the form view, given the view's two controls; g_pFileSerial points to it while it lives.
// Opening and creating the file, and showing file errors, are the framework's.
#pragma once

#include <string_view>

class CArchive;
class CEdit;
class CListBox;

class CFileSerial {
  public:
    // Works on `results` and `selected`, which must outlive it.
    CFileSerial(CEdit& results, CListBox& selected);
    virtual ~CFileSerial();
    CFileSerial(const CFileSerial&) = delete;
    CFileSerial& operator=(const CFileSerial&) = delete;

    // Loads or stores the project through the Results box and the Selected Files list. A file that
    // is not a project is refused: both controls are emptied, the user is told "Unrecognized File
    // Format!", a New is posted, and the archive is marked refused.
    virtual void Serialize(CArchive& ar);
    // Empties both controls: a new project.
    void Empty();

    // Load over the two given controls: the file's text goes into `results`; if its first
    // line begins with the report header, `selected` is rebuilt from the lines holding a
    // ':' (through ProjectEntryReader, over the text before it goes into the box). Otherwise
    // both controls are emptied and false is returned; telling the user is the caller's.
    // `cut`, when given, tells whether the file went on beyond what could be read.
    static bool Load(CArchive& ar, CEdit& results, CListBox& selected, bool* cut = nullptr);
    // Store from the given Results box: its whole text, or the empty report (which then also
    // goes into the box) when it is empty.
    static void Store(CArchive& ar, CEdit& results);

    static constexpr std::string_view kRefusal = "Unrecognized File Format!";
    // Told when a project is longer than the 16-bit edition can read.
    static constexpr std::string_view kTruncated =
        "Only the first 32,765 bytes of this project were opened. Saving it will lose the rest.";

  private:
    CEdit& m_results;
    CListBox& m_selected;
};

extern CFileSerial* g_pFileSerial;
