/*
 * Owns the one AppState; reset() destroys the old object, so references taken before it dangle.
 */
#include "core/app_state.h"

#include <memory>

namespace {
std::unique_ptr<AppState>& holder()
{
    static std::unique_ptr<AppState> state = std::make_unique<AppState>();
    return state;
}
}

AppState& AppState::instance()
{
    return *holder();
}

void AppState::reset()
{
    holder() = std::make_unique<AppState>();
}
