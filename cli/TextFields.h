// SPDX-License-Identifier: MIT
// TextFields: the encoders that put a name or a message into each output format's fields
// (JSON strings, CSV and TSV fields) and the UTF-8 and Base64 pieces they rest on. What goes
// into which field, and in what order, is left to the writers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's 8-bit text as UTF-8, and back. On Linux names are bytes and pass unchanged;
// on Windows they are in the ANSI code page, which the UTF-8 formats (JSON, XML, HTML) take
// converted. A character the code page cannot write comes back as '?'.
std::string CodePageToUtf8(std::string_view text);
std::string Utf8ToCodePage(std::string_view text);
// JSON string contents for 8-bit text (first converted as CodePageToUtf8): valid UTF-8
// passes, an invalid byte becomes U+FFFD.
std::string JsonEscape(std::string_view text);
// A JSON string for `text`, quoted; with a "<key>_base64" member after it when the text is
// not valid UTF-8 (on Windows: never, its code page converts), so that its exact bytes are kept:
// `"path": "..."[, "path_base64": "..."]`.
std::string JsonPathMember(std::string_view key, std::string_view text);
bool IsValidUtf8(std::string_view text);
std::string Base64(std::string_view bytes);
// The bytes of a Base64 text; nothing when it is not Base64.
std::optional<std::string> FromBase64(std::string_view text);
// A field of CSV: quoted when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text);
// A field of TSV: backslash, TAB, LF and CR written as \\, \t, \n and \r.
std::string TsvField(std::string_view text);
// Text for XML and HTML, between tags or in a quoted attribute: & < > " ' as entities; an
// invalid UTF-8 byte, and a character XML cannot hold (a control character other than TAB,
// LF and CR, U+FFFE, U+FFFF), become U+FFFD.
std::string XmlEscape(std::string_view text);
// A JSON string's contents fit to stand inside an HTML <script> element: as JsonEscape, with
// every '<' written \u003c, so that no "</script" or "<!--" can appear in it.
std::string ScriptJsonEscape(std::string_view text);
