// SPDX-License-Identifier: MIT
#include "Win32Prompts.h"

#include <string>
#include <vector>

// After every header of the project (see Win32Api.h).
#include "backends/win32/Win32Api.h"

// The views need not end in a null, which MessageBoxA requires, so both are copied into strings
// that live until the box closes.
int Win32Prompts::MessageBox(std::string_view text, std::string_view caption, unsigned type) {
    const std::string body(text);
    const std::string title(caption);
    return MessageBoxA(m_owner, body.c_str(), title.c_str(), type);
}

// `fileName` goes in as the suggested name and is replaced only when the user confirms; on cancel
// or failure it keeps its value and the result is false.
bool Win32Prompts::PromptFileName(std::string& fileName, bool open, std::string_view filterName,
                                  std::string_view defaultExtension) {
    // "Kelmora Files (*.kmr)" with the pattern of the extension, then every file.
    std::string filter(filterName);
    // The filter is a run of label and pattern pairs, each ended by a null; c_str() supplies the
    // extra null that closes the list. An extension of ".kmr" gives the pattern "*.kmr".
    filter += '\0';
    filter += '*';
    filter += defaultExtension;
    filter += '\0';
    filter += "All Files (*.*)";
    filter += '\0';
    filter += "*.*";
    filter += '\0';
    std::string extension(defaultExtension);
    if (!extension.empty() && extension[0] == '.') {
        extension.erase(0, 1);
    }
    // Copying at most 32767 characters leaves the last zero as terminator.
    std::vector<char> buffer(32768, '\0');
    fileName.copy(buffer.data(), buffer.size() - 1);

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    const BOOL chosen = open ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
    if (!chosen) {
        return false;
    }
    fileName.assign(buffer.data());
    return true;
}
