// SPDX-License-Identifier: MIT
#include "DriveMap.h"

int DriveMap::Index(char letter) {
    if (letter >= 'a' && letter <= 'z') {
        return letter - 'a';
    }
    if (letter >= 'A' && letter <= 'Z') {
        return letter - 'A';
    }
    return -1;
}

bool IsDriveForm(std::string_view text) {
    return text.size() >= 3 && DriveMap::Index(text[0]) >= 0 && text[1] == ':' && text[2] == '\\';
}

std::vector<char> DriveMap::Letters() const {
    std::vector<char> letters;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        if (Root(letter) != nullptr) {
            letters.push_back(letter);
        }
    }
    return letters;
}

DriveMap& DriveMap::Process() {
    static DriveMap map;
    return map;
}
