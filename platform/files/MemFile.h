// SPDX-License-Identifier: MIT
// CMemFile: a file held in memory. Reading gives the bytes it was made with; writing
// appends to them. It stands in for a project file where no disk is wanted: kelmora-count's
// project reading, tests and fuzzing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/File.h"

class CMemFile : public CFile {
  public:
    CMemFile() = default;
    explicit CMemFile(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetLength() const override { return m_bytes.size(); }
    void Close() override {}
    void Abort() override {}

    const std::string& bytes() const { return m_bytes; }

  private:
    std::string m_bytes;
    std::size_t m_position = 0;
};
