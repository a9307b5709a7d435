// SPDX-License-Identifier: MIT
// A form view over in-memory controls, with drive c and drive d mapped to two temporary
// folders holding a small tree, and a recording cursor host. The drive map and the working
// directory are put back when a test ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/DriveMap.h"
#include "form/FileView.h"
#include "platform/controls/MemoryComboBox.h"
#include "platform/controls/MemoryEdit.h"
#include "platform/controls/MemoryListBox.h"
#include "tests/support/ProcessState.h"
#include "tests/support/RecordingCursorHost.h"
#include "tests/support/TempDir.h"

using Texts = std::vector<std::string>;

// A memory list box that reports its refills and redraw switches as they happen.
class SpyListBox : public MemoryListBox {
  public:
    using MemoryListBox::MemoryListBox;
    void ResetContent() override {
        if (onEvent)
            onEvent("reset");
        MemoryListBox::ResetContent();
    }
    void SetRedraw(bool redraw) override {
        if (onEvent)
            onEvent(redraw ? "redraw on" : "redraw off");
        MemoryListBox::SetRedraw(redraw);
    }
    int GetSelItems(int max, int* indexes) const override {
        return failSelItems ? kError : MemoryListBox::GetSelItems(max, indexes);
    }

    std::function<void(const std::string&)> onEvent;
    bool failSelItems = false;
};

class FormTest : public testing::Test {
  protected:
    FormTest() {
        c.Write("top.cpp");
        c.Write("top.h");
        c.Write("notes");
        c.Write("0readme");  // sorts before the bracketed entries
        c.Write("src/main.cpp");
        c.Write("src/util.c");
        c.Write("src/util.h");
        c.Write("src/lib/list.cpp");
        c.Write("src/lib/list.hpp");
        c.Write("docs/readme.txt");
        d.Write("d.c");
        d.Write("work/a.cpp");
        DriveMap::Process().Map('c', c.path().string());
        DriveMap::Process().Map('d', d.path().string());

        view.m_drives.Attach(&drives);
        view.m_directories.Attach(&directories);
        view.m_filters.Attach(&filters);
        view.m_availableFiles.Attach(&available);
        view.m_selectedFiles.Attach(&selected);
        view.m_results.Attach(&results);
        view.SetCursorHost(&cursor);
    }

    // What the initial update does with the navigation controls.
    void Start() {
        view.FillDrivesBox();
        view.FillFiltersBox();
        view.OnSelchangeDrives();
    }
    void ChooseDrive(char letter) {
        drives.SetCurSel(drives.FindString(-1, std::string("[-") + letter + "-]"));
        view.OnSelchangeDrives();
    }
    // Selects the entry "[name]" (or "[..]" for "..") and double-clicks it.
    void DoubleClickDirectory(const std::string& name) {
        const int index = directories.FindStringExact(-1, "[" + name + "]");
        ASSERT_GE(index, 0) << name;
        directories.SetCurSel(index);
        view.OnDblclkDirectories();
    }
    void ChooseFilter(int index) {
        filters.SetCurSel(index);
        view.OnSelchangeFilters();
    }
    static void Select(MemoryListBox& list, std::initializer_list<const char*> texts) {
        list.SetSel(-1, false);
        const std::vector<std::string> all = list.Texts();
        for (const char* text : texts) {
            // Spelled exactly so: names that differ in case only are different entries.
            const auto found = std::find(all.begin(), all.end(), text);
            ASSERT_NE(found, all.end()) << text;
            list.SetSel(static_cast<int>(found - all.begin()), true);
        }
    }
    std::string Top() const { return view.m_pathStack.GetTop(); }

    ScopedDriveMap savedMap;
    TempDir c;
    TempDir d;
    MemoryComboBox drives{true};
    MemoryListBox directories{{.sorted = true, .extendedSelection = false}};
    MemoryComboBox filters{false};
    SpyListBox available{{.sorted = true, .extendedSelection = true}};
    SpyListBox selected{{.sorted = false, .extendedSelection = true}};
    MemoryEdit results;
    RecordingCursorHost cursor;
    CFileView view;
};
