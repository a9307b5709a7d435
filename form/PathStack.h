// CPathStack: the current directory as a stack of absolute directory paths in drive form,
// each ending in a backslash, the bottom one a drive root. (Placeholder: filled in with the
// directory navigation.)
#pragma once

#include <string>
#include <vector>

class CPathStack {
  public:
    void Push(const char* name);
    void Pop();
    std::string GetTop() const;

  private:
    std::vector<std::string> m_entries;
};
