// The one installed implementation of a platform service (the prompts, the dialogs, the
// printer): nullptr until the platform puts one in; Install gives back the one before.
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
