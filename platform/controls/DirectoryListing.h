// SPDX-License-Identifier: MIT
// The directory listing that list boxes and combo boxes fill themselves from (LB_DIR, CB_DIR):
// drive entries "[-c-]", sub-directory entries "[name]" and "[..]", and bare file names, read
// from the Linux folders of the process's drive map. What the entries mean is the caller's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// <windows.h> defines these with the same values; where it came first, they are its.
#ifndef DDL_READWRITE
inline constexpr unsigned DDL_READWRITE = 0x0000;  // plain files only
inline constexpr unsigned DDL_DIRECTORY = 0x0010;  // sub-directories, and the parent entry
inline constexpr unsigned DDL_DRIVES = 0x4000;     // every mapped drive
inline constexpr unsigned DDL_EXCLUSIVE = 0x8000;  // only what the other bits ask for, no files
#endif

// The entries for `attributes` and `pattern`, in the sorted lists' order (EntryLess), so that a
// sorted list appends every one of them at its end. The pattern is a folder in drive form
// followed by a wildcard ("c:\src\*.cpp"); without a folder ("*.cpp") it names the process's
// current working directory. Plain files are regular files and links to one, not hidden (a
// leading dot on Linux, the hidden or system mark on Windows), and with a name that can stand in a
// path (PathName.h: no backslash, CR or LF); they come unless DDL_EXCLUSIVE is given. When
// directory or drive entries are asked for, files whose names begin with '[' are left out,
// as they could not be told from those entries. Sub-directories are folders and links to
// one, not hidden, with a name that can stand in a path. A folder that cannot be read, or a drive
// that is not mapped, gives no file and no directory entries. Other attribute bits are ignored.
std::vector<std::string> ListDirectory(unsigned attributes, std::string_view pattern);
