// SPDX-License-Identifier: MIT
// CDocument: the framework's document. It keeps the modified mark, the title and the path,
// and runs the file side of New, Open, Save and Save As: the save question, the file
// dialogs, the archive over the file, and the reporting of file errors. What a document
// holds and how it is written (Serialize, OnNewDocument) is the derived class's; the
// template (CSingleDocTemplate) runs New and Open around it.
#pragma once

#include <string>

#include "platform/framework/DocumentObserver.h"

class CArchive;
class CFileException;
class CSingleDocTemplate;

class CDocument {
  public:
    CDocument() = default;
    virtual ~CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // The absolute, normalised form of `path`, as the document keeps its path; `path` itself
    // when it has none.
    static std::string FullPath(const std::string& path);

    // Overridables.
    // Empties the document for a new project: contents, path and modified mark.
    virtual bool OnNewDocument();
    // Loads the file at `path`. False, after the error has been shown, when it cannot be
    // opened or read.
    virtual bool OnOpenDocument(const char* path);
    // Writes the document to `path`, replacing the file only when every byte is written.
    // False, after the error has been shown, when it cannot; the modified mark stays then.
    virtual bool OnSaveDocument(const char* path);
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }
    const std::string& GetPathName() const { return m_strPathName; }
    // Takes the file's full path as the document's path and its name as the title.
    void SetPathName(const std::string& path);
    void ClearPathName() { m_strPathName.clear(); }

    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CSingleDocTemplate* docTemplate) { m_pDocTemplate = docTemplate; }

    // True when the last load was refused by Serialize: the file was read, but it is not a
    // document of this kind.
    bool IsLoadRefused() const { return m_bLoadRefused; }

    // If the document is modified, asks whether to save it. Yes saves (false when that
    // fails), No goes on, Cancel gives false.
    bool SaveModified();
    // Saves to `path`, or asks for a name with the Save As dialog when `path` is null. With
    // `replace`, the saved file becomes the document's path. False when cancelled or failed.
    bool DoSave(const char* path, bool replace = true);
    // Save: to the document's path, or through Save As when it is untitled.
    bool DoFileSave();

    // The document's command handlers.
    void OnFileSave() { DoFileSave(); }
    void OnFileSaveAs() { DoSave(nullptr); }
    // The document's step of the command route: Save and Save As; false for any other.
    bool OnCmdMsg(unsigned id);

  protected:
    // Shows a file error of a load or a save, once.
    // With `withReason` (a failed save, a lack of memory) the system's reason comes too
    // ("No space left on device").
    void ReportSaveLoadException(const CFileException& error, bool withReason = false) const;

  private:
    void ReportFileResult(FileAction action, const std::string& path, bool succeeded) const;

    std::string m_strTitle;
    std::string m_strPathName;
    bool m_bModified = false;
    bool m_bLoadRefused = false;
    CSingleDocTemplate* m_pDocTemplate = nullptr;
};
