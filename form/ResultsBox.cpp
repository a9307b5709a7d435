// SPDX-License-Identifier: MIT
#include "ResultsBox.h"
#include "engine/Edition.h"

void AppendResult(CEdit& box, const char* text) {
    if constexpr (edition::kSelectionScrolls) {
        // The 16-bit selection message asks for the scroll itself; there is no scroll message.
        box.SetSel(-1, -1, /*noScroll=*/false);
    } else {
        box.SetSel(-1, -1);
        box.ScrollCaret();
    }
    box.ReplaceSel(text, /*canUndo=*/false);
}
