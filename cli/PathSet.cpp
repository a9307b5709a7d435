// SPDX-License-Identifier: MIT
#include "PathSet.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The size must be a power of two, because Find and Grow wrap with `size - 1` as a mask; doubling
// keeps it so. 1024 slots take 768 keys, and the 769th makes Insert grow the table.
constexpr std::size_t kFirstSlots = 1024;

// Must agree with PutVarint on the number of bytes, since Append reserves room by this before it
// writes.
std::size_t VarintSize(std::size_t v) {
    std::size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Writes seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes
// 0xAC 0x02. Returns the place after the last byte.
unsigned char* PutVarint(unsigned char* p, std::size_t v) {
    while (v >= 0x80) {
        *p++ = static_cast<unsigned char>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<unsigned char>(v);
    return p;
}

// Stops only at a byte whose high bit is clear, so `p` must be at the start of a number that
// PutVarint wrote.
const unsigned char* GetVarint(const unsigned char* p, std::size_t& v) {
    v = 0;
    for (unsigned shift = 0;; shift += 7) {
        const unsigned char b = *p++;
        v |= static_cast<std::size_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            return p;
        }
    }
}

}  // namespace

PathSet::PathSet() : m_slots(kFirstSlots, 0) {}

// Folds the upper half of the hash into the lower. Different keys can share a tag, so a match is
// only a hint.
std::uint32_t PathSet::Tag(std::string_view key) {
    const std::uint64_t h = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Probes linearly from the tag's home slot. The loop ends because Insert keeps at least a quarter
// of the slots free.
std::size_t PathSet::Find(std::string_view key, std::uint32_t tag, bool& found) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t pos = tag & mask;; pos = (pos + 1) & mask) {
        const std::uint32_t slot = m_slots[pos];
        if (slot == 0) {
            found = false;
            return pos;
        }
        // The tag is compared first because Decode builds a string from up to 16 records.
        if (TagAt(slot - 1) == tag && Decode(slot - 1) == key) {
            found = true;
            return pos;
        }
    }
}

bool PathSet::Contains(std::string_view key) const {
    bool found = false;
    Find(key, Tag(key), found);
    return found;
}

bool PathSet::Insert(std::string_view key) {
    const std::uint32_t tag = Tag(key);
    bool found = false;
    std::size_t pos = Find(key, tag, found);
    if (found) {
        return false;
    }
    // Growing moves the keys to other slots, so the place found before is stale and must be looked
    // up again.
    if ((m_count + 1) * 4 > m_slots.size() * 3) {
        Grow();
        pos = Find(key, tag, found);
    }
    // The tag, the record and the slot all take their number from `m_count`, so it goes up only
    // after all three are written.
    if (m_count % kTagBlock == 0) {
        m_tags.emplace_back(new std::uint32_t[kTagBlock]);
    }
    m_tags.back()[m_count % kTagBlock] = tag;
    Append(key);
    m_slots[pos] = static_cast<std::uint32_t>(m_count + 1);
    ++m_count;
    return true;
}

// Rehashes from the stored tags without decoding a path. The keys are known to differ, so the
// first free slot will do.
void PathSet::Grow() {
    std::vector<std::uint32_t> slots(m_slots.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < m_count; ++i) {
        std::size_t pos = TagAt(i) & mask;
        while (slots[pos] != 0) {
            pos = (pos + 1) & mask;
        }
        slots[pos] = static_cast<std::uint32_t>(i + 1);
    }
    m_slots = std::move(slots);
}

// After "src/a.cpp", the key "src/b.cpp" shares 4 bytes and is stored as 5, 5, "b.cpp". Every 16th
// path shares nothing, so that decoding can start there.
void PathSet::Append(std::string_view key) {
    const bool restart = m_count % kRestartEvery == 0;
    std::size_t shared = 0;
    if (!restart) {
        const std::size_t most = std::min(key.size(), m_last.size());
        while (shared < most && key[shared] == m_last[shared]) {
            ++shared;
        }
    }
    const std::size_t suffix = key.size() - shared;
    // The shared length is written plus one, so that a 0 byte can say "next chunk".
    const std::size_t record = VarintSize(shared + 1) + VarintSize(suffix) + suffix;
    // A record that does not fit goes to a new chunk, made larger than kChunkSize if the record
    // needs it. The 0 marker is written only if a byte is left for it.
    if (m_chunks.empty() || m_used + record > m_chunks.back().size) {
        if (!m_chunks.empty() && m_used < m_chunks.back().size) {
            m_chunks.back().bytes[m_used] = 0;
        }
        const std::size_t size = std::max(kChunkSize, record);
        m_chunks.push_back({std::make_unique<unsigned char[]>(size), size});
        m_used = 0;
    }
    if (restart) {
        m_restarts.push_back(
            {static_cast<std::uint32_t>(m_chunks.size() - 1), static_cast<std::uint32_t>(m_used)});
    }
    unsigned char* p = m_chunks.back().bytes.get() + m_used;
    p = PutVarint(p, shared + 1);
    p = PutVarint(p, suffix);
    std::memcpy(p, key.data() + shared, suffix);
    m_used += record;
    m_last.assign(key);
}

// Rebuilds a path from the restart at or before it: for index 37 it starts at record 32 and
// applies records 32 to 37 in turn.
std::string PathSet::Decode(std::uint32_t index) const {
    const Place start = m_restarts[index / kRestartEvery];
    std::size_t chunk = start.chunk;
    std::size_t offset = start.offset;
    std::string path;
    for (std::size_t i = index / kRestartEvery * kRestartEvery;; ++i) {
        // The offset is tested first, since a chunk filled to its last byte has no marker to read.
        if (offset >= m_chunks[chunk].size || m_chunks[chunk].bytes[offset] == 0) {
            ++chunk;
            offset = 0;
        }
        const unsigned char* p = m_chunks[chunk].bytes.get() + offset;
        std::size_t sharedPlusOne = 0;
        std::size_t suffix = 0;
        p = GetVarint(p, sharedPlusOne);
        p = GetVarint(p, suffix);
        // Keeps the part shared with the path before, then adds this record's own ending.
        path.resize(sharedPlusOne - 1);
        path.append(reinterpret_cast<const char*>(p), suffix);
        offset = static_cast<std::size_t>(p + suffix - m_chunks[chunk].bytes.get());
        if (i == index) {
            return path;
        }
    }
}

// Chunks and tag blocks count at full size, even where partly filled.
std::size_t PathSet::BytesHeld() const {
    std::size_t bytes = m_slots.capacity() * sizeof(std::uint32_t) +
                        m_restarts.capacity() * sizeof(Place) + m_tags.size() * kTagBlock * 4;
    for (const Chunk& c : m_chunks) {
        bytes += c.size;
    }
    return bytes;
}
