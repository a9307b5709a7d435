// SPDX-License-Identifier: MIT
// A dialog template of resources/ turned into the system's in-memory DLGTEMPLATE, ready for
// CreateDialogIndirectParam and DialogBoxIndirectParam: the window, dialog and control
// styles as the system numbers them, the places in dialog units, the font, the texts, and
// the controls in template order (the tab order). An icon control comes without its picture;
// the dialog puts the icon in when it starts.
#pragma once

#include <cstdint>
#include <vector>

struct DialogTemplate;
struct DialogControl;

// The system's style bits for the template's own style bits.
std::uint32_t SystemDialogStyle(const DialogTemplate& dialog);
std::uint32_t SystemControlStyle(const DialogControl& control);

// The DLGTEMPLATE with its DLGITEMTEMPLATEs, as 16-bit words (the system wants the template
// on a DWORD boundary, which a vector of words from the heap is).
std::vector<std::uint16_t> BuildDialogTemplate(const DialogTemplate& dialog);
