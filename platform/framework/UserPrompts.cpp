#include "UserPrompts.h"

#include "platform/framework/InstalledService.h"

UserPrompts* UserPrompts::Process() {
    return InstalledService<UserPrompts>::Get();
}

UserPrompts* UserPrompts::Install(UserPrompts* prompts) {
    return InstalledService<UserPrompts>::Install(prompts);
}
