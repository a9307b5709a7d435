// SPDX-License-Identifier: MIT
// OperandLists: the operands that the lists of --files-from and --files0-from name, read a
// batch at a time as the counting asks for them, so that a list of any length costs the
// memory of one batch (what the run keeps of the entries is the collector's). Every list is
// opened at the start, so that one that cannot be opened stops the run before it counts;
// checking the names is the caller's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class OperandLists {
  public:
    struct Source {
        std::string name;  // "-" for standard input
        bool nulSeparated = false;
    };

    // Opens every list, in order; false, with a message in `error`, when one cannot be.
    bool Open(const std::vector<Source>& sources, std::string& error);

    // Up to `most` more operands, in order, into `batch` (emptied first): one a line (a CR
    // before the LF dropped), or each ended by a NUL byte; empty ones skipped. It waits for
    // the list only while it has none: a list still being written (a pipe) hands on what
    // has come. False once every list has ended, or when one cannot be read or holds a NUL
    // byte between lines (error() then says so); the batch holds what came before.
    bool Next(std::vector<std::string>& batch, std::size_t most);
    const std::string& error() const { return m_error; }

    // Whether a list is read from standard input.
    bool ReadsStandardInput() const;

    OperandLists() = default;
    ~OperandLists();
    OperandLists(const OperandLists&) = delete;
    OperandLists& operator=(const OperandLists&) = delete;

  private:
    struct List {
        Source source;
        int fd = -1;
    };
    // Takes the operands of the complete names in m_buffer; false at a NUL byte in a list
    // of lines.
    bool Take(const List& list, std::vector<std::string>& batch, std::size_t most);
    void Close(List& list);

    std::vector<List> m_lists;
    std::size_t m_at = 0;  // the list being read
    std::string m_buffer;  // read from it, not taken yet
    std::size_t m_taken = 0;
    std::string m_error;
};
