// SPDX-License-Identifier: MIT
// PathSet: the paths already listed, kept small enough for a walk of millions of files.
// Each path is stored once, front-coded against the one before it (the paths of a walk share
// most of their folders), with a full copy every few paths to decode from; a table of 32-bit
// tags and path numbers finds the candidates, and a candidate counts only when its decoded
// text is the same, byte for byte. About 10 to 20 bytes a path for the paths of a walk. What
// makes two paths the same (the key) is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PathSet {
  public:
    PathSet();

    // Adds `key` unless it is there; true when it was added.
    bool Insert(std::string_view key);
    bool Contains(std::string_view key) const;
    std::size_t size() const { return m_count; }

    // Bytes held, for benchmarks.
    std::size_t BytesHeld() const;

  private:
    static constexpr std::size_t kRestartEvery = 16;
    static constexpr std::size_t kChunkSize = std::size_t{1} << 20;

    static std::uint32_t Tag(std::string_view key);
    // The slot of `key`, or of the free place where it would go.
    std::size_t Find(std::string_view key, std::uint32_t tag, bool& found) const;
    std::string Decode(std::uint32_t index) const;
    void Append(std::string_view key);
    void Grow();

    static constexpr std::size_t kTagBlock = std::size_t{1} << 16;

    struct Chunk {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t size;
    };
    struct Place {
        std::uint32_t chunk;
        std::uint32_t offset;
    };
    std::uint32_t TagAt(std::size_t index) const {
        return m_tags[index / kTagBlock][index % kTagBlock];
    }

    // Front-coded paths in chunks; a record never spans two (a 0 byte, or the chunk's end,
    // says that the next record is at the start of the next chunk).
    std::vector<Chunk> m_chunks;
    std::size_t m_used = 0;         // bytes used in the last chunk
    std::vector<Place> m_restarts;  // where every kRestartEvery-th record starts
    std::string m_last;             // the last path added
    // Per path, in order of adding, its tag, in blocks that never move.
    std::vector<std::unique_ptr<std::uint32_t[]>> m_tags;
    // Open addressing: 0 for a free slot, else path number + 1.
    std::vector<std::uint32_t> m_slots;
    std::size_t m_count = 0;
};
