// SPDX-License-Identifier: MIT
// CCommandQueue: commands posted to the main frame window (PostMessage of WM_COMMAND). A
// posted command waits until the command that posted it has finished; the message loop
// takes the commands out in the order they were posted and routes them.
#pragma once

#include <deque>

class CCommandQueue {
  public:
    void Post(unsigned id) { m_ids.push_back(id); }
    // The oldest posted command into `id`; false when none waits.
    bool Pop(unsigned& id);
    bool IsEmpty() const { return m_ids.empty(); }
    void Clear() { m_ids.clear(); }

    // The main frame's queue.
    static CCommandQueue& Process();

  private:
    std::deque<unsigned> m_ids;
};
