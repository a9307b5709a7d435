// SPDX-License-Identifier: MIT
#include "KelmoraDoc.h"

#include "document/FileSerial.h"

void CKelmoraDoc::Serialize(CArchive& ar) {
    if (g_pFileSerial != nullptr) {
        g_pFileSerial->Serialize(ar);
    }
}

bool CKelmoraDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) {
        return false;
    }
    // At start-up the controls are not bound yet; the handles then do nothing.
    if (g_pFileSerial != nullptr) {
        g_pFileSerial->Empty();
    }
    return true;
}
