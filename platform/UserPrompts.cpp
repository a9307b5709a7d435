/*
 * Holds the process-wide prompts pointer, null until Install swaps one in and returns the
 * previous.
 */
#include "UserPrompts.h"

namespace {

UserPrompts* g_pUserPrompts = nullptr;

}  // namespace

UserPrompts* UserPrompts::Process() {
    return g_pUserPrompts;
}

UserPrompts* UserPrompts::Install(UserPrompts* prompts) {
    UserPrompts* previous = g_pUserPrompts;
    g_pUserPrompts = prompts;
    return previous;
}
