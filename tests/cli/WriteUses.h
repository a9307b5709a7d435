// SPDX-License-Identifier: MIT
// The uses of the one file writer (the project save, the desktop Save, the PDF, the settings
// file and kelmora-count's -o), each run in a child process that may drop to the
// unprivileged user "nobody", for the writer's tests to aim at a target of their making.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "document/ProjectFile.h"
#include "platform/files/Archive.h"
#include "platform/files/FileException.h"
#include "platform/framework/Document.h"
#include "platform/framework/UserPrompts.h"
#include "platform/settings/ProfileFile.h"
#include "printing/ReportPdf.h"
#include "tests/support/FaultyIo.h"

namespace writeuses {
namespace fs = std::filesystem;

inline constexpr uid_t kNobody = 65534;
inline const std::string kOld = "old bytes\n";
inline const std::string kReport =
    "Lines\tCode\tComment\t\tFile\r\n\r\n1\t1\t0\t\tc:\\a.c\r\n\r\n1\t1\t0\t\tTotal\r\n";

inline bool IsRoot() {
    return ::geteuid() == 0;
}

inline std::string Slurp(const fs::path& file) {
    std::string bytes;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return bytes;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

inline std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline struct stat Lstat(const fs::path& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// ---- The uses ------------------------------------------------------------------------

enum class Use { project, desktopSave, pdf, settings, output };

inline const char* UseName(Use use) {
    switch (use) {
        case Use::project:
            return "Project";
        case Use::desktopSave:
            return "DesktopSave";
        case Use::pdf:
            return "Pdf";
        case Use::settings:
            return "Settings";
        case Use::output:
            return "Output";
    }
    return "";
}

// Whether `bytes` are what `use` writes.
inline bool LooksWritten(Use use, const std::string& bytes) {
    switch (use) {
        case Use::project:
        case Use::desktopSave:
            return bytes == kReport;
        case Use::output:
            return bytes.rfind("Lines\tCode\tComment\t\tFile\r\n", 0) == 0 &&
                   bytes.find("\tTotal\r\n") != std::string::npos;
        case Use::pdf:
            return bytes.rfind("%PDF-", 0) == 0;
        case Use::settings:
            return bytes.find("[Test]\nKey=new\n") != std::string::npos;
    }
    return false;
}

struct Outcome {
    bool written = false;
    std::string message;  // the error the writer gave, with the system's reason
};

// The desktop's document: Save writes the report through the framework's save, which shows
// a failure in a message box.
class ReportDocument : public CDocument {
  public:
    void Serialize(CArchive& ar) override { ar.Write(kReport.data(), kReport.size()); }
};

class ShownPrompts : public UserPrompts {
  public:
    int MessageBox(std::string_view text, std::string_view, unsigned) override {
        shown += text;
        return 1;
    }
    bool PromptFileName(std::string&, bool, std::string_view, std::string_view) override {
        return false;
    }
    std::string shown;
};

// What the child does: write `target` by `use`, and say how it went on `report`.
[[noreturn]] inline void WriteInChild(Use use, const std::string& target, const fs::path& source,
                                      bool fullDisk, int report) {
    std::string message;
    bool ok = false;
    if (use == Use::output) {
        // kelmora-count: its standard error is the report, its output goes nowhere.
        ::dup2(report, STDERR_FILENO);
        int output[2];
        if (::pipe(output) == 0) {
            ::dup2(output[1], STDOUT_FILENO);  // the pipe takes the small report whole
        }
        std::string tool = KELMORA_COUNT;
        std::string o = "-o";
        std::string t = target;
        std::string s = source.string();
        char* argv[] = {tool.data(), o.data(), t.data(), s.data(), nullptr};
        ::execv(tool.c_str(), argv);
        ::_exit(127);
    }
    FaultyIo io;
    if (fullDisk) {
        io.writeRoom = 0;
    }
    CFileException error;
    switch (use) {
        case Use::project:
            try {
                WriteProjectFile(target, kReport);
                ok = true;
            } catch (const CFileException& e) {
                error = e;
            }
            break;
        case Use::desktopSave: {
            ShownPrompts prompts;
            UserPrompts::Install(&prompts);
            ReportDocument document;
            ok = document.OnSaveDocument(target.c_str());
            UserPrompts::Install(nullptr);
            message = prompts.shown;
            break;
        }
        case Use::pdf:
            ok = WriteReportPdf(target, kReport, "p.kmr", &error);
            break;
        case Use::settings: {
            CProfileFile profile;
            profile.Load(target);
            profile.WriteProfileString("Test", "Key", "new");
            ok = profile.Save(&error);
            break;
        }
        case Use::output:
            break;
    }
    if (use != Use::desktopSave) {
        message = ok ? "" : error.GetMessageWithReason();
    }
    const ssize_t n = ::write(report, message.data(), message.size());
    (void)n;
    ::_exit(ok ? 0 : 1);
}

inline Outcome Write(Use use, const std::string& target, const fs::path& source, bool asUser,
                     bool fullDisk) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        ::umask(022);
        if (asUser && IsRoot() && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(126);
        }
        WriteInChild(use, target, source, fullDisk, channel[1]);
    }
    ::close(channel[1]);
    Outcome outcome;
    char buffer[1024];
    ssize_t n;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        outcome.message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.written = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

}  // namespace writeuses
