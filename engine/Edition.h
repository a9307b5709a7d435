// SPDX-License-Identifier: MIT
// The behaviour of the 16-bit edition (kelmora16, built with KELMORA_16BIT) as values. Code
// reads them with `if constexpr` or in constant expressions, so that both branches compile in
// both builds; this is the one place that reads the macro. The types that must differ (the
// block-comment depth, the page arithmetic) are chosen from kSixteenBit where they are used.
#pragma once

#include <cstddef>

namespace edition {

#ifdef KELMORA_16BIT
inline constexpr bool kSixteenBit = true;
#else
inline constexpr bool kSixteenBit = false;
#endif

// The program's name: the settings file is named after it.
inline constexpr const char* kProgramName = kSixteenBit ? "kelmora16" : "kelmora";

// The number of File > Print Preview: the 16-bit framework's is one lower.
inline constexpr unsigned kPrintPreviewCommand = kSixteenBit ? 57608 : 57609;

// The 16-bit edition reads at most kProjectLoadLimit bytes of a project file; the rest is not
// loaded. The 32-bit edition reads the whole file.
inline constexpr bool kProjectLoadIsLimited = kSixteenBit;
inline constexpr std::size_t kProjectLoadLimit = 32765;

// Whether opening an empty file loads it (and so refuses it as no project). The 32-bit
// framework does not hand an empty file to the document at all.
inline constexpr bool kEmptyFileLoads = kSixteenBit;

// Whether the title taken from a file's name is shown in capital letters.
inline constexpr bool kUpperCaseTitles = kSixteenBit;

// Whether the frame's title puts the application first ("Kelmora - proj.kmr") rather than
// the document ("proj.kmr - Kelmora").
inline constexpr bool kAppTitleFirst = kSixteenBit;

// Whether an edit control's selection scrolls to the caret of itself unless told not to (the
// 16-bit selection message), or never (the 32-bit one, which has a message to scroll).
inline constexpr bool kSelectionScrolls = kSixteenBit;

}  // namespace edition
