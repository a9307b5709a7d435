// SPDX-License-Identifier: MIT
#include "CountRing.h"

#include <chrono>
#include <thread>

namespace {

// Waits until `value` is no longer `old`. The C++ run time of mingw-w64 (GCC 12, no futex on
// Windows) can miss a wake-up in std::atomic::wait and sleep for ever, so there the wait
// polls: it yields for a while, then sleeps a millisecond at a time.
template <class T>
void WaitWhile(const std::atomic<T>& value, T old) {
#ifdef _WIN32
    for (unsigned spins = 0; value.load(std::memory_order_acquire) == old; ++spins) {
        if (spins < (1u << 14)) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
#else
    value.wait(old, std::memory_order_acquire);
#endif
}

}  // namespace

CountRing::CountRing() : m_places(new Place[kWindow]) {}

void CountRing::Tell() {
    if (m_made != m_told) {
        m_handedOut.fetch_add(m_made - m_told, std::memory_order_release);
        m_told = m_made;
        m_handedOut.notify_all();
    }
}

bool CountRing::Put(const CountEntry& entry, bool skipBinary) {
    // The slot of an entry is free once the entry kWindow before it was delivered.
    for (std::size_t d = m_delivered.load(std::memory_order_acquire); m_made >= d + kWindow;
         d = m_delivered.load(std::memory_order_acquire)) {
        if (stopped()) {
            return false;
        }
        Tell();
        WaitWhile(m_delivered, d);
    }
    if (stopped()) {
        return false;
    }
    Slot& slot = m_places[m_made % kWindow].slot;
    slot.entry = entry;      // the slot's own capacity, reused
    slot.entry.heldFd = -1;  // the walk's descriptors are not the workers'
    slot.skipBinary = skipBinary;
    ++m_made;
    if (m_made - m_told >= kBatch) {
        Tell();
    }
    return true;
}

void CountRing::End() {
    Tell();
    m_handedOut.fetch_or(kEnded, std::memory_order_release);
    m_handedOut.notify_all();
}

CountRing::Slot* CountRing::Take(std::size_t& index) {
    if (stopped()) {
        return nullptr;
    }
    const std::size_t i = m_next.fetch_add(1, std::memory_order_relaxed);
    for (std::size_t h = m_handedOut.load(std::memory_order_acquire); (h & ~kEnded) <= i;
         h = m_handedOut.load(std::memory_order_acquire)) {
        if ((h & kEnded) != 0 || stopped()) {
            return nullptr;
        }
        WaitWhile(m_handedOut, h);
    }
    index = i;
    return &m_places[i % kWindow].slot;
}

void CountRing::Filled(std::size_t index) {
    Place& place = m_places[index % kWindow];
    place.filled.store(index + 1, std::memory_order_release);
    place.filled.notify_one();
}

CountRing::Slot* CountRing::Entry(std::size_t index) {
    for (std::size_t h = m_handedOut.load(std::memory_order_acquire); (h & ~kEnded) <= index;
         h = m_handedOut.load(std::memory_order_acquire)) {
        if ((h & kEnded) != 0) {
            return nullptr;
        }
        m_delivered.notify_all();
        WaitWhile(m_handedOut, h);
    }
    return &m_places[index % kWindow].slot;
}

CountRing::Slot& CountRing::Outcome(std::size_t index) {
    Place& place = m_places[index % kWindow];
    for (std::size_t f = place.filled.load(std::memory_order_acquire); f != index + 1;
         f = place.filled.load(std::memory_order_acquire)) {
        m_delivered.notify_all();
        WaitWhile(place.filled, f);
    }
    return place.slot;
}

void CountRing::Delivered(std::size_t index) {
    m_delivered.store(index + 1, std::memory_order_release);
    if ((index + 1) % kBatch == 0) {
        m_delivered.notify_all();
    }
}

void CountRing::Stop() {
    m_stop.store(true, std::memory_order_relaxed);
    m_delivered.store(~std::size_t{0} / 2, std::memory_order_release);
    m_delivered.notify_all();
    m_handedOut.fetch_or(kEnded, std::memory_order_release);
    m_handedOut.notify_all();
}
