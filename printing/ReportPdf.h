// SPDX-License-Identifier: MIT
// The Results report as a PDF file, for printing without the desktop: the same pages that
// the view prints, laid out over an in-memory Results box on a PDF device. Counting and
// choosing the title are the caller's.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/FileException.h"

// The title of a project that was never saved or opened.
inline constexpr std::string_view kUntitledProjectTitle = "Kelmor";

// Writes every page of `reportText` (the report as the Results box would hold it, CR LF line
// ends) to the PDF file `path`, replacing it only once the whole file is written. The page
// header carries `title`. False, with the reason in `error`, when the file cannot be
// written; a file at `path` then stays as it was. Uses the process's line buffer.
bool WriteReportPdf(const std::string& path, std::string_view reportText,
                    std::string_view title = kUntitledProjectTitle,
                    CFileException* error = nullptr);
