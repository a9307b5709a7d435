// CKelmoraDoc: the project document. It holds no data: a project is the text of the Results
// box and the entries of the Selected Files list, both the form view's. New empties them;
// loading and storing is handed to the one CFileSerial. The file dialogs, the save question
// and the modified mark are the framework's (CDocument).
#pragma once

#include <string_view>

#include "platform/Document.h"

class CKelmoraDoc : public CDocument {
  public:
    CKelmoraDoc() = default;

    void Serialize(CArchive& ar) override;
    bool OnNewDocument() override;

    // The document string of the project's template: window title, untitled name, new-file
    // name, filter, extension and the two file type names.
    static constexpr std::string_view kDocString =
        "Kelmora\nKelmor\nKelmor Document\nKelmora Files (*.kmr)\n.kmr\nKelmor.Document\n"
        "Kelmor Document";
};
