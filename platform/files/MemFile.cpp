// SPDX-License-Identifier: MIT
#include "MemFile.h"

#include <algorithm>
#include <cstring>

std::size_t CMemFile::Read(void* buffer, std::size_t count) {
    // The position never passes the size, so the subtraction cannot wrap: with 10 bytes held and
    // position 8, asking for 5 gives 2.
    const std::size_t n = std::min(count, m_bytes.size() - m_position);
    if (n > 0) {
        std::memcpy(buffer, m_bytes.data() + m_position, n);
    }
    m_position += n;
    return n;
}

void CMemFile::Write(const void* buffer, std::size_t count) {
    m_bytes.append(static_cast<const char*>(buffer), count);
}
