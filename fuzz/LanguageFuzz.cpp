// SPDX-License-Identifier: MIT
// Counts any input by any language's rules (the first two bytes choose the row) and holds
// the counts to what every count must keep: each line blank, code, comment or both, the
// parts summing to the lines of the text, and the same counts a second time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/LanguageClassifier.h"
#include "engine/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const LanguageTable& table = LanguageTable::Get();
    const int language = static_cast<int>((data[0] * 256u + data[1]) % table.size());
    const char* text = reinterpret_cast<const char*>(data) + 2;
    const std::size_t length = size - 2;

    LanguageClassifier classifier;
    std::vector<LanguageClassifier::Part> parts;
    classifier.Count(text, length, language, parts);
    if (parts.empty() || parts[0].language != language) {
        std::abort();
    }
    std::int64_t lines = 0;
    for (const LanguageClassifier::Part& part : parts) {
        const FileTally& t = part.tally;
        if (t.lines < 0 || t.code < 0 || t.comment < 0 || t.blank < 0 || t.both() < 0 ||
            t.code > t.lines || t.comment > t.lines || t.blank > t.lines) {
            std::abort();
        }
        lines += t.lines;
    }
    // Lines end at LF; a last line without one counts.
    std::int64_t expected = 0;
    for (std::size_t i = 0; i < length; ++i) {
        expected += text[i] == '\n';
    }
    if (length != 0 && text[length - 1] != '\n') {
        ++expected;
    }
    if (lines != expected) {
        std::abort();
    }
    std::vector<LanguageClassifier::Part> again;
    classifier.Count(text, length, language, again);
    if (again.size() != parts.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (again[i].language != parts[i].language || !(again[i].tally == parts[i].tally)) {
            std::abort();
        }
    }
    return 0;
}
