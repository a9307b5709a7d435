// SPDX-License-Identifier: MIT
// CountEntry: one entry on its way from the operands or the walk to the counter: its name in
// drive form (what the report shows), its path on this system as text (what JSON, CSV and
// TSV show), and how to open it, found once: a path the system resolves as given, or a name
// in a folder the walk opened. Counting it, and checking that the folder is still the one
// the walk read, are the counter's.
#pragma once

#include <memory>
#include <string>

#include "cli/WalkFolder.h"

struct CountEntry {
    std::string entry;   // drive form, or "-" for standard input
    std::string native;  // the absolute path on this system, as text; empty when not known
    // What to open: a name in `folder` when there is one, else a path from the working
    // folder; empty when only the drive form is known.
    std::string open;
    std::shared_ptr<const WalkFolder> folder;
    // `folder` as the walk holds it open, in the walk's own descriptor table and only while
    // the entry is being handed on; -1 when it is not.
    int heldFd = -1;
    bool walked = false;  // a walk found it, rather than an operand naming it
};
