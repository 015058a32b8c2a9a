#pragma once

#include <utility>

// Calls a hook (a std::function another part of the program may leave empty) when it is set.
template <typename F, typename... Args> void callHook(const F& f, Args&&... args)
{
    if (f)
        f(std::forward<Args>(args)...);
}
