// SPDX-License-Identifier: MIT
// CPathStack: the current directory as a stack of absolute directory paths in drive form,
// each ending in a backslash, the bottom one a drive root (c:\ , then c:\src\ , ...). It
// builds the paths; what is listed from them, and when, is the view's.
#pragma once

#include <list>
#include <string>

class CPathStack {
  public:
    // On an empty stack pushes the drive root "<name>:\"; otherwise the top followed by the
    // name and a backslash.
    void Push(const char* name);
    // Removes the top entry; does nothing on an empty stack.
    void Pop();
    // A copy of the top entry, or the empty string when the stack is empty.
    std::string GetTop() const;

  private:
    std::list<std::string> m_entries;  // bottom first: the top is the tail
};
