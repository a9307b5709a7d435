// SPDX-License-Identifier: MIT
// UserPrompts: where the framework's questions to the user go: message boxes (among them
// the save question, Yes/No/Cancel) and the Open and Save As file dialogs. The desktop
// program answers them with real dialogs, tests with scripted answers. With nothing put in,
// no one is asked: a message box gives its cancelling answer and a file dialog is cancelled.
#pragma once

#include <string>
#include <string_view>

class UserPrompts {
  public:
    virtual ~UserPrompts() = default;

    // A modal message box; the button pressed (IDOK, IDYES, ...).
    virtual int MessageBox(std::string_view text, std::string_view caption, unsigned type) = 0;
    // The Open (`open` true) or Save As dialog. `fileName` comes in with the name to propose
    // and goes out with the chosen path. False when the user cancelled.
    virtual bool PromptFileName(std::string& fileName, bool open, std::string_view filterName,
                                std::string_view defaultExtension) = 0;

    // The prompts in use, or nullptr.
    static UserPrompts* Process();
    // Puts `prompts` in (nullptr: none) and gives back what was in before.
    static UserPrompts* Install(UserPrompts* prompts);
};
