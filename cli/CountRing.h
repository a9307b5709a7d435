// SPDX-License-Identifier: MIT
// CountRing: the window of slots that a parallel count shares between one producer (the
// walk), the workers and the deliverer. The producer puts entries in, in order, and runs at
// most a window ahead of the deliverer; each worker takes the next entry and fills its slot
// with the outcome; the deliverer takes the outcomes back in order, which frees their slots.
// Each side makes its progress known a batch at a time, and at once before it waits, so
// that no thread waits on news another holds back. Starting the threads, and counting, are
// the caller's.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "cli/CountEntry.h"
#include "engine/FileCounter.h"

class CountRing {
  public:
    struct Slot {
        CountEntry entry;
        bool skipBinary = false;
        FileCounter::Outcome outcome;
    };

    CountRing();

    // The producer's side. Put waits for a free slot; false once the deliverer has stopped.
    bool Put(const CountEntry& entry, bool skipBinary);
    // Makes what was put known to the workers now (before the producer waits elsewhere).
    void Tell();
    // No more entries: workers and the deliverer end after the last.
    void End();

    // A worker's side: the slot of the next entry to count, with its index, or nullptr when
    // there are no more. Filled says that its outcome is there.
    Slot* Take(std::size_t& index);
    void Filled(std::size_t index);

    // The deliverer's side: the slot of entry `index` once an entry is there, or nullptr
    // when the producer ended before it. Wait until Filled with Outcome.
    Slot* Entry(std::size_t index);
    Slot& Outcome(std::size_t index);
    // Frees the slot of `index`, once its outcome has been taken.
    void Delivered(std::size_t index);
    // The deliverer wants no more: the producer's Put and every Take end.
    void Stop();
    bool stopped() const { return m_stop.load(std::memory_order_relaxed); }

  private:
    static constexpr std::size_t kWindow = 1024;
    static constexpr std::size_t kBatch = 16;
    // Marks, in the count of entries handed out, that the producer has ended.
    static constexpr std::size_t kEnded = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

    struct Place {
        std::atomic<std::size_t> filled{0};  // index + 1 of the outcome it holds
        Slot slot;
    };

    std::unique_ptr<Place[]> m_places;
    std::atomic<std::size_t> m_handedOut{0};  // entries made known so far, and kEnded
    std::atomic<std::size_t> m_next{0};       // the next entry a worker takes
    std::atomic<std::size_t> m_delivered{0};
    std::atomic<bool> m_stop{false};
    // The producer's own count of entries put, and of those made known.
    std::size_t m_made = 0;
    std::size_t m_told = 0;
};
