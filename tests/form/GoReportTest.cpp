// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormFixture.h"
#include "engine/CountingRun.h"
#include "form/ResultsBox.h"
#include "platform/files/FileException.h"
#include "platform/files/StdioFile.h"
#include "tests/support/VectorEntryList.h"

namespace {

// Go's report, caret and exception against the run on one thread with one file object, over
// the same Selected Files, into a Results box of the same edition.
class GoReportTest : public FormTest {
  protected:
    // What one run leaves behind. Both ways of running fill the same fields, so they can be
    // compared one by one.
    struct Box {
        std::string text;
        std::size_t caret = 0;
        int raised = 0;
        std::string message;
    };

    // Adds to the list without clearing it, so the caller empties Selected Files first.
    Box Go(const std::vector<std::string>& list) {
        for (const std::string& entry : list) {
            selected.AddString(entry);
        }
        Box box;
        try {
            view.OnGo();
        } catch (CFileException& e) {
            ++box.raised;
            box.message = e.GetErrorMessage();
        }
        // Read after the catch, so a run that ended in an exception still yields the part of the
        // report written before it.
        box.text = results.text();
        box.caret = results.selectionEnd();
        return box;
    }

    // The yardstick: calls RunCount directly with a single file object and a fresh edit control,
    // without the view.
    static Box OneThread(const std::vector<std::string>& list) {
        MemoryEdit memory;
        CEdit edit;
        edit.Attach(&memory);
        const VectorEntryList entries(list);
        ResultsBoxSink sink(edit);
        CStdioFile file;
        FileTally fileTally;
        FileTally totals;
        char buffer[kLineBufferSize] = {};
        Box box;
        try {
            RunCount(entries, file, sink, fileTally, totals, buffer);
        } catch (CFileException& e) {
            ++box.raised;
            box.message = e.GetErrorMessage();
        }
        box.text = memory.text();
        box.caret = memory.selectionEnd();
        return box;
    }
};

TEST_F(GoReportTest, SameReportAsOneThread) {
    c.Write("tree/a.cpp", "int main() {\r\n  // hi\r\n  return 0; /* ok */\r\n}\r\n");
    c.Write("tree/b.rc", "\n\n/* a\n b */\n");
    c.Write("tree/open.c", "/* never closed\nint x;\n");
    c.Write("tree/long.c", std::string(3000, 'y') + "\n");
    // On Linux /proc/self/mem can be opened, but a read at its start fails, which gives a read
    // error in a file that opened well. The probe finds out whether the system has it; elsewhere
    // those rows are left out.
    DriveMap::Process().Map('p', "/proc/self");
    CStdioFile probe;
    const bool memOpens = probe.Open("p:\\mem", CStdioFile::modeRead);
    probe.Close();

    struct Row {
        const char* name;
        std::vector<std::string> list;
        int raised;
    };
    // This row mixes a missing file, a directory, an unclosed comment, a line of 3000 characters
    // and a file listed twice. None of them may raise an exception.
    std::vector<Row> rows = {
        {"tree",
         {"c:\\tree\\a.cpp", "c:\\tree\\gone.h", "c:\\tree\\b.rc", "c:\\tree", "c:\\tree\\open.c",
          "c:\\tree\\long.c", "c:\\tree\\a.cpp"},
         0},
    };
    std::vector<std::string> many;
    for (int i = 0; i < 500; ++i) {
        many.push_back(i % 3 == 0 ? "c:\\tree\\b.rc" : "c:\\tree\\a.cpp");
    }
    rows.push_back({"many", many, 0});
    if (memOpens) {
        rows.push_back({"read error in the middle",
                        {"c:\\tree\\a.cpp", "c:\\tree\\b.rc", "p:\\mem", "c:\\tree\\long.c"},
                        1});
        // The row pushed above holds its own copy of the list, so it stays without the error. Here
        // 400 entries come before the failing one and 99 after it.
        many[400] = "p:\\mem";
        rows.push_back({"many with a read error", many, 1});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        selected.ResetContent();
        // OneThread starts from an empty box, so any of this text left over by Go would make the
        // reports differ.
        results.SetWindowText("an earlier report");
        const Box go = Go(row.list);
        const Box one = OneThread(row.list);
        EXPECT_EQ(go.raised, row.raised);
        EXPECT_EQ(go.raised, one.raised);
        EXPECT_EQ(go.message, one.message);
        EXPECT_EQ(go.text, one.text);
        EXPECT_EQ(go.caret, one.caret);
        // Two empty reports would also be equal, so this makes sure that something was written.
        EXPECT_FALSE(go.text.empty());
    }
}

}  // namespace
