// CFileSerial: moves the Results box text into a project file and out of it, and on opening
// rebuilds the Selected Files list from the paths in the report. Exactly one exists, a member
// of the form view; g_pFileSerial points to it while it lives. (Placeholder: Load and Store
// come with the project file.)
#pragma once

class CFileSerial {
  public:
    CFileSerial();
    ~CFileSerial();
    CFileSerial(const CFileSerial&) = delete;
    CFileSerial& operator=(const CFileSerial&) = delete;
};

extern CFileSerial* g_pFileSerial;
