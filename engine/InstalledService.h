// SPDX-License-Identifier: MIT
// The one installed implementation of a process-wide service (the prompts, the dialogs, the
// printer, the file calls): nullptr until the platform or a test puts one in; Install gives
// back the one before. Here, at the bottom, so that every layer's services share it.
#pragma once

#include <utility>

template <class Service>
class InstalledService {
  public:
    static Service* Get() { return Slot(); }
    static Service* Install(Service* service) { return std::exchange(Slot(), service); }

  private:
    static Service*& Slot() {
        static Service* service = nullptr;
        return service;
    }
};
