// SPDX-License-Identifier: MIT
#include "OperandLists.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace {

#ifdef _WIN32
// O_BINARY keeps the Windows runtime from translating line ends and from taking a Ctrl-Z byte as
// the end of the list.
constexpr int kReadFlags = O_RDONLY | O_BINARY;
#else
// O_CLOEXEC keeps the lists from being inherited by a program started meanwhile.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC;
#endif
constexpr std::size_t kReadSize = 64 * 1024;

}  // namespace

OperandLists::~OperandLists() {
    for (List& list : m_lists) {
        Close(list);
    }
}

// Descriptor 0, which stands for "-", is left open. Setting -1 makes a second call, as from the
// destructor after Next has closed a list, do nothing.
void OperandLists::Close(List& list) {
    if (list.fd > 0) {
        ::close(list.fd);
    }
    list.fd = -1;
}

bool OperandLists::Open(const std::vector<Source>& sources, std::string& error) {
    for (const Source& source : sources) {
        // Starts at descriptor 0, standard input; any other name replaces it below.
        List list{source, 0};
        if (source.name != "-") {
            list.fd = ::open(source.name.c_str(), kReadFlags);
            if (list.fd < 0) {
                error = "cannot read '" + source.name + "': " + std::strerror(errno);
                // The lists opened so far stay in m_lists, where the destructor closes them.
                return false;
            }
        }
        m_lists.push_back(std::move(list));
    }
    return true;
}

bool OperandLists::ReadsStandardInput() const {
    for (const List& list : m_lists) {
        if (list.source.name == "-") {
            return true;
        }
    }
    return false;
}

// Moves m_taken past each name instead of cutting the buffer each time. With "a\r\nb" it takes
// "a", leaves m_taken at 3 and keeps "b" until its line end arrives. Names beyond `most` also wait
// in the buffer.
bool OperandLists::Take(const List& list, std::vector<std::string>& batch, std::size_t most) {
    const bool nulSeparated = list.source.nulSeparated;
    const char end = nulSeparated ? '\0' : '\n';
    while (batch.size() < most) {
        const std::size_t at = m_buffer.find(end, m_taken);
        if (at == std::string::npos) {
            break;
        }
        std::string_view name(m_buffer.data() + m_taken, at - m_taken);
        m_taken = at + 1;
        if (!nulSeparated) {
            if (name.find('\0') != std::string_view::npos) {
                m_error = "'" + list.source.name +
                          "' holds a NUL byte; for names ended by NUL bytes use --files0-from";
                return false;
            }
            if (!name.empty() && name.back() == '\r') {
                name.remove_suffix(1);
            }
        }
        if (!name.empty()) {
            batch.emplace_back(name);
        }
    }
    return true;
}

// Hands out names already buffered before it reads again, and returns to the caller as soon as it
// has one. `most` must be at least 1, or no name could ever be taken.
bool OperandLists::Next(std::vector<std::string>& batch, std::size_t most) {
    batch.clear();
    while (m_at < m_lists.size() && m_error.empty()) {
        List& list = m_lists[m_at];
        // Names found before the NUL byte are still in `batch`, though the result is false.
        if (!Take(list, batch, most)) {
            return false;
        }
        // What it has is handed on rather than waited on, once it has any.
        if (!batch.empty()) {
            return true;
        }
        // Only an unfinished name is left by now; it moves to the front and the next read is
        // appended to it.
        m_buffer.erase(0, m_taken);
        m_taken = 0;
        const std::size_t had = m_buffer.size();
        m_buffer.resize(had + kReadSize);
        ssize_t got = 0;
        do {
            got = ::read(list.fd, m_buffer.data() + had, kReadSize);
        } while (got < 0 && errno == EINTR);
        m_buffer.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got < 0) {
            m_error = "cannot read '" + list.source.name + "': " + std::strerror(errno);
            return false;
        }
        if (got == 0) {
            // The list has ended: a last name without its line end counts too.
            if (!m_buffer.empty()) {
                // Adding the missing end lets Take treat the last name like the others, including
                // the CR and NUL checks.
                m_buffer += list.source.nulSeparated ? '\0' : '\n';
                if (!Take(list, batch, most)) {
                    return false;
                }
            }
            m_buffer.clear();
            m_taken = 0;
            Close(list);
            ++m_at;
            if (!batch.empty()) {
                return true;
            }
        }
    }
    return !batch.empty();
}
