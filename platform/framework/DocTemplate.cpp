// SPDX-License-Identifier: MIT
#include "DocTemplate.h"

#include "platform/framework/Document.h"
#include "platform/framework/DocumentObserver.h"
#include "platform/framework/UserPrompts.h"

// Runs New and Open on the one document and cuts its titles and filters out of a newline-separated
// string. OnFileNew and OnFileOpen both lead to OpenDocumentFile, where SaveModified comes first,
// so that a false answer ends the call before title or contents change. The load or the document's
// New follows, and InitialUpdate comes last, on success only.
CSingleDocTemplate::CSingleDocTemplate(std::string_view docString, CDocument& document)
    : m_docString(docString), m_document(document) {
    m_document.SetDocTemplate(this);
}

std::string CSingleDocTemplate::GetDocString(DocStringIndex index) const {
    std::string::size_type begin = 0;
    for (int field = 0; field < index; ++field) {
        begin = m_docString.find('\n', begin);
        if (begin == std::string::npos) {
            return std::string();
        }
        ++begin;
    }
    const std::string::size_type end = m_docString.find('\n', begin);
    // For "A\nB\nC" and index 1, begin is 2 and end is 3, which gives "B". The last field has no
    // newline after it, and npos as the count takes the rest.
    return m_docString.substr(begin, end == std::string::npos ? end : end - begin);
}

bool CSingleDocTemplate::OnFileNew() {
    return OpenDocumentFile(nullptr) != nullptr;
}

bool CSingleDocTemplate::OnFileOpen() {
    UserPrompts* prompts = UserPrompts::Process();
    std::string fileName;
    if (prompts == nullptr || !prompts->PromptFileName(fileName, true, GetDocString(filterName),
                                                       GetDocString(filterExt))) {
        return false;
    }
    return OpenDocumentFile(fileName.c_str()) != nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path) {
    CDocument& document = m_document;
    if (!document.SaveModified()) {
        return nullptr;
    }
    if (path == nullptr) {
        SetDefaultTitle(document);
        if (!document.OnNewDocument()) {
            return nullptr;
        }
    } else {
        const bool wasModified = document.IsModified();
        // Cleared before the load so that a flag found set after a failure was set during the
        // load; wasModified keeps the earlier state for a load that changed nothing.
        document.SetModifiedFlag(false);
        // Needed for a failed load, which returns before SetPathName has given the document this
        // path.
        const std::string fullPath = CDocument::FullPath(path);
        if (!document.OnOpenDocument(path)) {
            if (m_pObserver != nullptr) {
                m_pObserver->OnFileResult(FileAction::open, fullPath, false);
            }
            if (!document.IsModified()) {
                document.SetModifiedFlag(wasModified);  // the document was not touched
            } else {
                // The load got under way and failed: start again from a new document.
                SetDefaultTitle(document);
                document.OnNewDocument();
            }
            return nullptr;
        }
        document.SetPathName(path);
        // A refused file was read, but it is not a project: it does not count as opened.
        if (m_pObserver != nullptr) {
            m_pObserver->OnFileResult(FileAction::open, document.GetPathName(),
                                      !document.IsLoadRefused());
        }
    }
    // A refused file gets here too: the view is updated and the document returned, although the
    // observer was told false.
    InitialUpdate();
    return &document;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument& document) const {
    document.SetTitle(GetDocString(docName));
}

void CSingleDocTemplate::InitialUpdate() const {
    if (m_pObserver != nullptr) {
        m_pObserver->OnInitialUpdate();
    }
}
