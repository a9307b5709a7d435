// SPDX-License-Identifier: MIT
// Matching a file name against a listing pattern, without regard to case: '*' stands for
// any run of characters, '?' for any one character, and every other character (a dot too)
// for itself. "*.*" matches every name, names without a dot included.
#pragma once

#include <string_view>

bool MatchesPattern(std::string_view pattern, std::string_view name);
