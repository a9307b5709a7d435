// SPDX-License-Identifier: MIT
// DocumentObserver: what the document sequences tell the rest of the program. Each Open and
// Save ends with a result: succeeded with the project's path, or failed (then the recent-file
// list takes nothing, and an entry that failed to open may be dropped from it). After New and
// after a successful Open the view gets its initial update. Keeping the list and updating the
// view are left to the observer.
#pragma once

#include <string>

enum class FileAction { open, save };

class DocumentObserver {
  public:
    virtual ~DocumentObserver() = default;
    // `path` is the full path of the file (the one tried, when the action failed).
    virtual void OnFileResult(FileAction action, const std::string& path, bool succeeded) = 0;
    virtual void OnInitialUpdate() = 0;
};
