// SPDX-License-Identifier: MIT
// CKelmoraDoc: the project document. It holds no data: a project is the text of the Results
// box and the entries of the Selected Files list, both the form view's. New empties them;
// loading and storing is handed to the one CFileSerial. The file dialogs, the save question
// and the modified mark are the framework's (CDocument).
#pragma once

#include "platform/framework/Document.h"

class CKelmoraDoc : public CDocument {
  public:
    CKelmoraDoc() = default;

    void Serialize(CArchive& ar) override;
    bool OnNewDocument() override;
};
