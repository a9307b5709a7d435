#include "ResultsBox.h"

void AppendResult(CEdit& box, const char* text) {
#ifdef KELMORA_16BIT
    // The 16-bit selection message asks for the scroll itself; there is no scroll message.
    box.SetSel(-1, -1, /*noScroll=*/false);
#else
    box.SetSel(-1, -1);
    box.ScrollCaret();
#endif
    box.ReplaceSel(text, /*canUndo=*/false);
}
