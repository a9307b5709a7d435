// SPDX-License-Identifier: MIT
// CSingleDocTemplate: the one document type of a single-document program: its document
// string (window title, untitled name, filter, extension, ...) and its one document. It runs
// New and Open: the save question, the untitled title or the opened file's path, the
// document's own New or load, then the view's initial update. It tells each Open's result
// and each initial update to a DocumentObserver. Creating the frame and the view, and the
// recent-file list itself, are left to the shell.
#pragma once

#include <string>
#include <string_view>

class CDocument;
class DocumentObserver;

class CSingleDocTemplate {
  public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    // `docString` holds the seven fields separated by newlines.
    CSingleDocTemplate(std::string_view docString, CDocument& document);
    virtual ~CSingleDocTemplate() = default;
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    // One field of the document string; empty when it is missing.
    std::string GetDocString(DocStringIndex index) const;

    CDocument& GetDocument() const { return m_document; }
    DocumentObserver* GetObserver() const { return m_pObserver; }
    void SetObserver(DocumentObserver* observer) { m_pObserver = observer; }

    // New: a new untitled document. False when the user cancelled the save question or the
    // document's New failed.
    bool OnFileNew();
    // Open: asks for a file with the Open dialog and opens it.
    bool OnFileOpen();
    // Opens the file at `path` (the Open dialog's choice or a recent file), or makes a new
    // untitled document when `path` is null. The document, or nullptr when the user
    // cancelled or the file failed to open.
    CDocument* OpenDocumentFile(const char* path);
    // The title of an untitled document: the document name.
    void SetDefaultTitle(CDocument& document) const;

  private:
    void InitialUpdate() const;

    std::string m_docString;
    CDocument& m_document;
    DocumentObserver* m_pObserver = nullptr;
};
