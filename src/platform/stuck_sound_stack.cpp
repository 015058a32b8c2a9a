/*
 * Registers, once per process, an exit handler that flushes stdio and ends before handlers
 * registered earlier run.
 */
#include "platform/stuck_sound_stack.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

void endWithoutSoundCleanUp()
{
    static std::once_flag once;
    std::call_once(once, [] {
        on_exit(
            [](int status, void*) {
                std::fflush(nullptr);
                std::_Exit(status);
            },
            nullptr);
    });
}
