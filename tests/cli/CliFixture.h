// SPDX-License-Identifier: MIT
// The fixture of the kelmora-count tests: a temporary folder to run the tool in, entries in
// the drive form the tool writes, and the report that Go writes for a list of entries.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunTool.h"
#include "engine/CountingRun.h"
#include "engine/DriveMap.h"
#include "platform/files/StdioFile.h"
#include "tests/support/StringSink.h"
#include "tests/support/TempDir.h"
#include "tests/support/VectorEntryList.h"

class CliTest : public testing::Test {
  protected:
    void SetUp() override {
        // The temporary folder in drive form, as kelmora-count writes it.
        m_prefix = "c:";
        for (char c : m_dir.path().string()) {
            m_prefix += c == '/' ? '\\' : c;
        }
        m_prefix += '\\';
    }
    std::string E(const std::string& relative) const {
        std::string entry = m_prefix;
        for (char c : relative) {
            entry += c == '/' ? '\\' : c;
        }
        return entry;
    }
    ToolResult Run(std::vector<std::string> args, const std::string& input = "") const {
        return RunTool(args, m_dir.path(), input);
    }
    // What Go writes into the Results box for these entries.
    static std::string GoReport(const std::vector<std::string>& entries) {
        VectorEntryList list(entries);
        CStdioFile file;
        StringSink sink;
        FileTally fileTally, totals;
        char buffer[kLineBufferSize];
        RunCount(list, file, sink, fileTally, totals, buffer);
        return sink.text();
    }
    void MakeTree() const {
        m_dir.Write("src/main.cpp", "int main() {\r\n  return 0; // done\r\n}\r\n");
        m_dir.Write("src/Util.H", "/* util\n   header */\n#pragma once\n");
        m_dir.Write("src/app.rc", "ICON 1\n");
        m_dir.Write("src/b.c", "x;\n\n");
        m_dir.Write("src/.hidden.c", "hidden;\n");
        m_dir.Write("src/lib/z.hpp", "z;\n");
        m_dir.Write("src/Alpha/a.c", "a;\n");
        m_dir.Write("src/.git/x.c", "x;\n");
        m_dir.Write("outside/far.c", "far;\n");
        std::filesystem::create_directory_symlink(m_dir.path() / "outside",
                                                  m_dir.path() / "src/linked");
        std::filesystem::create_symlink(m_dir.path() / "outside/far.c",
                                        m_dir.path() / "src/link.c");
    }
    TempDir m_dir;
    std::string m_prefix;
};
