// SPDX-License-Identifier: MIT
// The pieces of the Results report: the header literal, the count form, file rows,
// open-failure rows and the total row, and the empty report that a project stores when
// it is saved with an empty Results box. The one place these texts are written down;
// deciding what to count and where the text goes is left to the counting run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FileTally.h"

namespace report {

// The header line and the blank line after it.
inline constexpr std::string_view kHeader = "Lines\tCode\tComment\t\tFile\r\n\r\n";
// The header line alone, without its line end: the 24 characters a project must begin with.
inline constexpr std::string_view kHeaderLine = "Lines\tCode\tComment\t\tFile";
inline constexpr std::string_view kOpenFailed = "File Open Failed\t";
inline constexpr std::string_view kLineEnd = "\r\n";
// What a project holds when it is saved while the Results box is empty.
inline constexpr std::string_view kEmptyReport =
    "Lines\tCode\tComment\t\tFile\r\n\r\n0\t0\t0\t\tTotal\r\n";

// Room for any piece below: three 64-bit counts and the literals around them.
inline constexpr std::size_t kPieceCapacity = 96;

// One count as "%2.2ld" prints it: at least two digits, a minus sign when negative.
// Values beyond 32 bits are printed in full the same way.
std::size_t FormatCount(std::int64_t value, char* out);
std::string FormatCount(std::int64_t value);

// "%2.2ld\t%2.2ld\t%2.2ld\t\t" of lines, code and comment, NUL-terminated in `out`
// (at least kPieceCapacity bytes). Returns the length.
std::size_t FormatCounts(const FileTally& tally, char* out);

// "\r\n%2.2ld\t%2.2ld\t%2.2ld\t\tTotal\r\n": the blank line and the total row.
std::size_t FormatTotal(const FileTally& totals, char* out);

}  // namespace report
