// SPDX-License-Identifier: MIT
// LanguageTable: the table of languages, one row each, and how a file finds its row: by its
// whole name, by its extension, or by the program its "#!" line names. Counting by a row's
// rules is left to LanguageClassifier.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Language.h"
#include "LanguageRules.h"

class LanguageTable {
  public:
    // The one table, made on first use.
    static const LanguageTable& Get();

    std::size_t size() const { return m_rules.size(); }
    const Language& row(int id) const { return m_rules[static_cast<std::size_t>(id)]->row(); }
    const LanguageRules& rules(int id) const { return *m_rules[static_cast<std::size_t>(id)]; }

    // By name, in any case; -1 when no row has it.
    int Find(std::string_view name) const;
    // By a file's name (its last path component): the whole name, then the extension (as
    // written, then in lower case); -1 when neither is known.
    int ForFileName(std::string_view fileName) const;
    // By the first line of a file: the program a "#!" line runs ("#!/usr/bin/env python3",
    // "#!/bin/sh -e"), with a version after its name allowed; -1 otherwise.
    int ForInterpreterLine(std::string_view firstLine) const;
    // By the word after a Markdown fence: a name, an extension or an interpreter.
    int ForFenceInfo(std::string_view info) const;

  private:
    LanguageTable();

    std::vector<std::unique_ptr<LanguageRules>> m_rules;
    std::unordered_map<std::string, int> m_names;  // lower case
    std::unordered_map<std::string, int> m_fileNames;
    std::vector<std::pair<std::string, int>> m_fileNamePrefixes;  // "Dockerfile." and the like
    std::unordered_map<std::string, int> m_extensions;
    std::unordered_map<std::string, int> m_interpreters;
};
