// SPDX-License-Identifier: MIT
// ProjectEntryReader: the entries that opening a project puts in the Selected Files list,
// read from the file as it streams by, block after block, holding no more than one line's
// first 2047 characters: the same text (up to the first NUL, within the edition's limit),
// the same header test and the same lines (split at CR LF, seen as the Results box hands
// them out) as CFileSerial::Load, without the Results box. Where the entries go is the
// caller's; file errors pass through as the archive raises them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CArchive;

class ProjectEntryReader {
  public:
    // Called with each entry in file order.
    using EntrySink = std::function<void(std::string_view entry)>;

    explicit ProjectEntryReader(EntrySink sink) : m_sink(std::move(sink)) {}

    // Reads `ar` to its end, or to the edition's load limit. False when the text does not
    // begin with the report header: the file is refused and no entry was given (the header
    // is tested on the first block, before any entry). `cut`, when given, tells whether the
    // file went on beyond the limit.
    bool Read(CArchive& ar, bool* cut = nullptr);

    // The same rules over text held in memory (already cut at its NUL and the limit).
    bool ReadText(std::string_view text);

  private:
    // Takes the next piece of the text; the last piece is followed by Finish.
    void Feed(std::string_view piece);
    void Finish();
    void EndLine();
    void AddToLine(std::string_view bytes);

    EntrySink m_sink;
    std::string m_line;            // the line's first 2047 characters
    std::size_t m_lineLength = 0;  // all of the line so far
    bool m_lastWasCr = false;      // the last byte of the line so far was a CR
};
