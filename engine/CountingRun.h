// SPDX-License-Identifier: MIT
// The counting run: counts every entry of an ordered list and writes the Results report
// into a text sink, piece by piece (3k + 2 appends for k entries). It works through three
// small interfaces, so the form's controls and the platform's file object stay outside:
// the list of entries, the sink, and the file that is opened, read and closed per entry.
// A read error is the file's to raise; the run lets it pass, leaving the rows so far.
// RunCountOnThreads writes the same report, appends and all, classifying the files on several
// threads first, each with a file object of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "FileTally.h"
#include "TextModeReader.h"

// The file object of a run. One serves the whole run: opened, read and closed once for
// every entry that opens.
class SourceFile {
  public:
    virtual ~SourceFile() = default;
    // Opens an entry for reading in text mode; false, without raising, when it cannot.
    virtual bool OpenForCount(const std::string& entry) = 0;
    // The next piece into `buffer` (at most limit - 1 characters and a NUL), or false at
    // the end of the file. A read error raises the platform's file exception.
    virtual bool ReadPiece(char* buffer, unsigned limit) = 0;
    // Reads the rest of the file and classifies every piece that ReadPiece(lineBuffer,
    // kReadLimit) would give into `tally`. A file object that can classify its pieces in
    // place, without the copy, does so; the counts are the same.
    virtual void CountToEnd(FileTally& tally, char* lineBuffer);
    virtual void CloseAfterCount() = 0;
};

// The entries to count, in list order.
class EntryList {
  public:
    virtual ~EntryList() = default;
    virtual int GetCount() const = 0;
    virtual std::string GetEntry(int index) const = 0;
};

// Where the report goes.
class ResultSink {
  public:
    virtual ~ResultSink() = default;
    virtual void SetText(const char* text) = 0;
    virtual void Append(const char* text) = 0;
};

// The limit passed to every read: 2046 characters (a reader's piece) and the NUL.
inline constexpr unsigned kReadLimit = TextModeReader::kPieceLimit + 1;
// The line buffer the run reads and formats into: 2048 bytes, as the process has one.
inline constexpr std::size_t kLineBufferSize = kReadLimit + 1;
static_assert(kLineBufferSize == 2048);

// Reads the open file to its end and classifies every piece into `tally`.
void CountFile(SourceFile& file, FileTally& tally, char* lineBuffer);

// Empties the sink and, unless the list is empty, writes the whole report into it.
// `fileTally` and `totals` are left as the last file and the run left them.
void RunCount(const EntryList& entries, SourceFile& file, ResultSink& sink, FileTally& fileTally,
              FileTally& totals, char* lineBuffer);

// Makes the file object of one thread of a run on several threads.
using SourceFileMaker = std::function<std::unique_ptr<SourceFile>()>;

// What RunCount writes, with the same appends in the same order, the files being classified
// on `threads` threads (0: one per core) before the first row is written. The entries are
// read on the calling thread, and the sink is written only there. A file whose read fails
// ends the run as it ends RunCount: the rows before it are written and none after it, its
// exception is raised once and `fileTally` holds what it counted. Entries after it that a
// thread had already taken are counted and dropped; no thread takes one after that.
void RunCountOnThreads(const EntryList& entries, const SourceFileMaker& makeFile, ResultSink& sink,
                       FileTally& fileTally, FileTally& totals, char* lineBuffer,
                       unsigned threads = 0);
