// SPDX-License-Identifier: MIT
// ObjectId: the 20-byte name of an object in git's store (a commit, a tree or a blob), as a
// plain value that can be compared, hashed and written in hex. It knows nothing of libgit2;
// GitRepository turns libgit2's ids into these and back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

struct ObjectId {
    std::array<unsigned char, 20> bytes{};

    std::string Hex() const {
        static const char kDigits[] = "0123456789abcdef";
        std::string hex(40, '0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            hex[2 * i] = kDigits[bytes[i] >> 4];
            hex[2 * i + 1] = kDigits[bytes[i] & 15];
        }
        return hex;
    }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
    friend auto operator<=>(const ObjectId&, const ObjectId&) = default;
};

// Ids are hashes already: their first bytes spread well.
template <>
struct std::hash<ObjectId> {
    std::size_t operator()(const ObjectId& id) const noexcept {
        std::size_t value;
        std::memcpy(&value, id.bytes.data(), sizeof value);
        return value;
    }
};
