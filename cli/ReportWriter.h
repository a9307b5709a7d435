// ReportWriter: writes the outcome of a run in one of kelmora-count's formats, row by row in
// list order, as the rows arrive. The report format is byte for byte what a counting run
// writes into the Results box; JSON and CSV carry the same rows, failures and totals.
#pragma once

#include <memory>
#include <string>

#include "cli/CountOptions.h"
#include "cli/OutputFile.h"
#include "engine/FileTally.h"

class ReportWriter {
  public:
    virtual ~ReportWriter() = default;
    // Before the first row of a run over at least one entry.
    virtual void Begin() = 0;
    virtual void FileRow(const std::string& entry, const FileTally& tally) = 0;
    virtual void FailedRow(const std::string& entry, int error) = 0;
    virtual void Total(const FileTally& totals) = 0;
    // The run stopped at `entry` on a read error: no row for it and no total.
    virtual void Cut(const std::string& entry, const std::string& message) = 0;
    // A run over no entries at all.
    virtual void Empty() = 0;

    static std::unique_ptr<ReportWriter> Make(OutputFormat format, OutputFile& out);
    // A writer that hands every row to `first`, then to `second`.
    static std::unique_ptr<ReportWriter> Tee(std::unique_ptr<ReportWriter> first,
                                             std::unique_ptr<ReportWriter> second);
};

// JSON string contents for 8-bit text: valid UTF-8 passes, an invalid byte becomes U+FFFD.
std::string JsonEscape(const std::string& text);
bool IsValidUtf8(const std::string& text);
std::string Base64(const std::string& bytes);
