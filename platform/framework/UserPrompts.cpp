// SPDX-License-Identifier: MIT
#include "UserPrompts.h"

#include "engine/InstalledService.h"

// Reaches the process's one set of prompts through InstalledService, which keeps the pointer.
UserPrompts* UserPrompts::Process() {
    return InstalledService<UserPrompts>::Get();
}

UserPrompts* UserPrompts::Install(UserPrompts* prompts) {
    return InstalledService<UserPrompts>::Install(prompts);
}
