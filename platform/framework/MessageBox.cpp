// SPDX-License-Identifier: MIT
#include "MessageBox.h"

#include "platform/framework/UserPrompts.h"

namespace {

std::string& AppTitle() {
    // Built on first use, so it can be read even during the start-up of other static objects.
    static std::string title = "Kelmora";
    return title;
}

// With nobody to ask, the answer is the one that declines, except for a lone OK.
int Unanswered(unsigned buttons) {
    switch (buttons) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        default:
            return IDCANCEL;
    }
}

}  // namespace

int AfxMessageBox(std::string_view text, unsigned type, unsigned /*helpId*/) {
    // An icon the caller chose is kept. Otherwise one is added to the bits: MB_YESNO, 0x04,
    // becomes 0x24, while Abort/Retry/Ignore and Retry/Cancel stay without one.
    if ((type & MB_ICONMASK) == 0) {
        switch (type & MB_TYPEMASK) {
            case MB_OK:
            case MB_OKCANCEL:
                type |= MB_ICONEXCLAMATION;
                break;
            case MB_YESNO:
            case MB_YESNOCANCEL:
                type |= MB_ICONQUESTION;
                break;
            default:
                break;
        }
    }
    UserPrompts* prompts = UserPrompts::Process();
    if (prompts == nullptr) {
        return Unanswered(type & MB_TYPEMASK);
    }
    return prompts->MessageBox(text, AppTitle(), type);
}

const std::string& AfxGetAppTitle() {
    return AppTitle();
}

void AfxSetAppTitle(std::string_view title) {
    AppTitle().assign(title);
}
