// SPDX-License-Identifier: MIT
// FileCounter: counts one file by its Linux path, the fast way: the text-mode reader's
// pieces go to the classifier in place, without a copy. It gives the same counts as a
// counting run reading the same file piece by piece. One counter serves one thread; it keeps
// its block buffer from file to file. Under the language syntax it reads the whole file and
// counts it by its language's rules instead (LanguageClassifier), the language found from the
// file's name or its "#!" line. Writing the report is left to the caller.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ByteSource.h"
#include "FileTally.h"
#include "LanguageClassifier.h"
#include "TextModeReader.h"

class FileCounter {
  public:
    // Binary: asked to leave out binary files, the counter found a NUL in the first block.
    // Under the language syntax, NoLanguage: no language is known for the file; NotChosen:
    // its language is not among the chosen ones. Neither is counted.
    enum class Status { Counted, OpenFailed, ReadFailed, Binary, NoLanguage, NotChosen };

    struct Outcome {
        Status status = Status::OpenFailed;
        FileTally tally;          // under the language syntax, the sum of the parts
        int error = 0;            // errno of a failed open or read
        std::uint64_t bytes = 0;  // bytes read
        int language = -1;        // the language syntax: the file's language
        std::vector<LanguageClassifier::Part> parts;  // and the tally of each of its parts
    };

    // How files are counted: by the three-token rule (the default), or by each language's
    // own rules, of the chosen languages only (by LanguageTable index; empty: all).
    struct Syntax {
        bool byLanguage = false;
        std::vector<bool> chosen;
    };
    void SetSyntax(Syntax syntax) { m_syntax = std::move(syntax); }

    // With `skipBinary`, a file whose first block read holds a NUL byte (before text mode
    // looks at it, so a Ctrl-Z does not hide it) is not counted: its status is Binary.
    Outcome Count(const char* linuxPath, bool skipBinary = false);
    // The same for a file that is open already, such as standard input; it stays open.
    // `size`, when above 0, is its size at the open (see FdByteSource).
    // `name` is the file's path or name, which the language syntax reads its language from.
    Outcome CountOpen(int fd, bool skipBinary = false, std::int64_t size = 0,
                      std::string_view name = {});
    // The same for bytes held in memory (a blob read from a repository), read as a file of
    // those bytes would be.
    Outcome CountBytes(std::string_view bytes, bool skipBinary = false, std::string_view name = {});

  private:
    Outcome CountFrom(ByteSource& source, bool skipBinary, std::string_view name);
    Outcome CountByLanguage(ByteSource& source, bool skipBinary, std::string_view name);
    // Before anything is read: NoLanguage or NotChosen when the name decides, Counted
    // otherwise, with the language the name gives (-1: the "#!" line may tell).
    Status ChooseByName(std::string_view name, int& language) const;
    bool Chosen(int language) const;

    TextModeReader m_reader;
    Syntax m_syntax;
    LanguageClassifier m_classifier;
    std::vector<char> m_text;  // the whole file, under the language syntax
};
