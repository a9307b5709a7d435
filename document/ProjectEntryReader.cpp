// SPDX-License-Identifier: MIT
#include "ProjectEntryReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/Edition.h"
#include "engine/Report.h"
#include "platform/files/Archive.h"
#include "platform/files/LineBuffer.h"

namespace {

// Blocks as large as the counting run reads.
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

bool ProjectEntryReader::Read(CArchive& ar, bool* cut) {
    const std::size_t limit = edition::kProjectLoadIsLimited
                                  ? edition::kProjectLoadLimit
                                  : std::numeric_limits<std::size_t>::max() - 1;
    std::vector<char> block(kBlock);
    std::size_t total = 0;
    bool first = true;
    bool wasCut = false;
    for (;;) {
        // One byte beyond the limit tells whether the file goes on.
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(block.size(), std::uint64_t{limit} + 1 - total));
        std::size_t n = ar.Read(block.data(), want);
        total += n;
        if (total > limit) {
            wasCut = true;
            --n;
        }
        std::string_view piece(block.data(), n);
        const std::size_t nul = piece.find('\0');
        const bool ends = nul != std::string_view::npos || n < want || wasCut;
        piece = piece.substr(0, nul);
        if (first) {
            // The header holds no NUL, CR or LF: the text's first line begins with it
            // exactly when the text does, and the first block is long enough to tell.
            if (piece.substr(0, report::kHeaderLine.size()) != report::kHeaderLine) {
                return false;
            }
            first = false;
        }
        Feed(piece);
        if (ends) {
            break;
        }
    }
    Finish();
    if (cut != nullptr) {
        *cut = wasCut;
    }
    return true;
}

bool ProjectEntryReader::ReadText(std::string_view text) {
    if (text.substr(0, report::kHeaderLine.size()) != report::kHeaderLine) {
        return false;
    }
    Feed(text);
    Finish();
    return true;
}

void ProjectEntryReader::Feed(std::string_view piece) {
    while (!piece.empty()) {
        if (m_lineLength == 0) {
            // At the start of a line: the whole lines before the next ':' give no entry and
            // are passed over at memchr's speed.
            const std::size_t colon = piece.find(':');
            const std::size_t lineEnd = piece.substr(0, colon).rfind("\r\n");
            if (lineEnd != std::string_view::npos) {
                piece.remove_prefix(lineEnd + 2);
            }
            if (colon == std::string_view::npos) {
                AddToLine(piece);  // the rest is one line, which the next piece may go on
                return;
            }
        }
        const std::size_t lf = piece.find('\n');
        if (lf == std::string_view::npos) {
            AddToLine(piece);
            return;
        }
        AddToLine(piece.substr(0, lf));
        piece.remove_prefix(lf + 1);
        if (m_lastWasCr) {
            EndLine();  // CR LF ends the line; the CR is not part of it
        } else {
            AddToLine("\n");  // a lone LF stays in the line
        }
    }
}

void ProjectEntryReader::AddToLine(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    if (m_line.size() < kLineFetchCapacity) {
        m_line.append(bytes.substr(0, kLineFetchCapacity - m_line.size()));
    }
    m_lineLength += bytes.size();
    m_lastWasCr = bytes.back() == '\r';
}

void ProjectEntryReader::EndLine() {
    // Without the CR of its CR LF: it is in the characters kept only when the line is short.
    if (m_lastWasCr && m_line.size() == m_lineLength) {
        m_line.pop_back();
    }
    // The entry begins at the drive letter before the first ':'. A line that begins with
    // its ':' names no drive, and so no path: it adds nothing.
    const std::size_t colon = m_line.find(':');
    if (colon != std::string::npos && colon > 0) {
        m_sink(std::string_view(m_line).substr(colon - 1));
    }
    m_line.clear();
    m_lineLength = 0;
    m_lastWasCr = false;
}

void ProjectEntryReader::Finish() {
    m_lastWasCr = false;  // a CR at the very end is part of the last line
    EndLine();
}
