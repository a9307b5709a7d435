// SPDX-License-Identifier: MIT
// Opens any bytes as a project over in-memory controls and holds the result against a plain
// reading of the rules: the box holds the text up to the first NUL; a file whose first line
// does not begin with the report header leaves both controls empty; otherwise the selection
// is exactly one entry per line with a ':' after its first character, taken from the
// character before that ':' to the end of the line's first 2047 characters. kelmora-count's
// streaming reader must give the same entries. Built for both editions; the 16-bit one needs
// inputs past 70,000 bytes (-max_len) to reach the 64 KiB first block and the 32,765-byte cut.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "document/FileSerial.h"
#include "document/ProjectFile.h"
#include "engine/Edition.h"
#include "engine/Report.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/controls/MemoryListBox.h"
#include "platform/files/Archive.h"
#include "platform/files/MemFile.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", begin);
        lines.push_back(text.substr(begin, end == std::string::npos ? end : end - begin));
        if (end == std::string::npos) {
            return lines;
        }
        begin = end + 2;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    MemoryEdit resultsBox;
    MemoryListBox selectedBox;
    selectedBox.AddString("c:\\before.c");
    CEdit results;
    CListBox selected;
    results.Attach(&resultsBox);
    selected.Attach(&selectedBox);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    const bool accepted = CFileSerial::Load(ar, results, selected);

    std::string text = bytes.substr(0, std::strlen(bytes.c_str()));
    if constexpr (edition::kProjectLoadIsLimited) {
        text = text.substr(0, edition::kProjectLoadLimit);
    }
    // kelmora-count's reader gives what the loader gives (an empty file, which the 32-bit
    // program does not load, gives nothing there).
    const ProjectEntries streamed = LoadProjectEntries(bytes);
    if (!bytes.empty() || edition::kEmptyFileLoads) {
        Check((streamed.status == ProjectEntries::Status::loaded) == accepted);
        Check(streamed.entries == (accepted ? selectedBox.Texts() : std::vector<std::string>{}));
    }

    const std::vector<std::string> lines = Lines(text);
    const bool headed =
        lines[0].substr(0, 2047).compare(0, report::kHeaderLine.size(), report::kHeaderLine) == 0;
    Check(accepted == headed);
    Check(selectedBox.redraw());
    if (!accepted) {
        Check(resultsBox.text().empty());
        Check(selectedBox.GetCount() == 0);
        return 0;
    }
    Check(resultsBox.text() == text);
    std::vector<std::string> expected;
    for (const std::string& line : lines) {
        const std::string seen = line.substr(0, 2047);
        const std::size_t colon = seen.find(':');
        if (colon != std::string::npos && colon > 0) {
            expected.push_back(seen.substr(colon - 1));
        }
    }
    const std::vector<std::string> entries = selectedBox.Texts();
    Check(entries == expected);
    for (const std::string& entry : entries) {
        Check(entry.size() >= 2 && entry[1] == ':');
    }
    return 0;
}
