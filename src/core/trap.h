#pragma once

#include "core/app_error.h"
#include "core/app_state.h"

#include <QString>

#include <new>
#include <utility>

void ErrMess(int errn, const QString& proc);

enum class TrapPolicy {
    UnlessTestMode, // the ordinary procedure: test mode lets errors through
    Always,         // the settings loader and writer, the debug list, the start-up object
};

// Runs a procedure's body inside its error trap. The body takes `int& line` and keeps it at
// the number of the step it is on; a thrown AppError goes to ErrMess as "<name> - line #<n>".
// With test mode on (and TrapPolicy::UnlessTestMode) the error is not caught.
template <typename Body>
void trapped(const QString& name, Body&& body, TrapPolicy policy = TrapPolicy::UnlessTestMode)
{
    int line = 0;
    if (policy == TrapPolicy::UnlessTestMode && AppState::instance().TestMode) {
        std::forward<Body>(body)(line);
        return;
    }
    try {
        std::forward<Body>(body)(line);
    } catch (const AppError& e) {
        ErrMess(e.number, name + QStringLiteral(" - line #") + QString::number(line));
    } catch (const std::bad_alloc&) {
        ErrMess(ErrorNumber::OutOfMemory, name + QStringLiteral(" - line #") + QString::number(line));
    }
}
