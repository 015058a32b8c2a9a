#pragma once

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/error_report.h"

#include <QString>

#include <new>
#include <utility>

enum class TrapPolicy {
    UnlessTestMode, // the ordinary procedure: test mode lets errors through
    Always, // the settings loader and writer, the debug list, the start-up object
};

enum class TrapText {
    Line, // "<name> - line #<n>", the ordinary form
    Ligne, // " <name> - ligne <n>", the preferences dialog and the setup wizard
};

// The error text ErrMess receives for a failure at step `line` of procedure `name`.
inline QString trapErrorText(const QString& name, int line, TrapText form = TrapText::Line)
{
    if (form == TrapText::Ligne)
        return QLatin1Char(' ') + name + QStringLiteral(" - ligne ") + QString::number(line);
    return name + QStringLiteral(" - line #") + QString::number(line);
}

// Runs a procedure's body inside its error trap. The body takes `int& line` and keeps it at
// the number of the step it is on (steps of 10 read well). A thrown AppError goes to ErrMess
// with the procedure's error text, and the body is left. A division by zero (11) is never
// reported: inside trapStep it resumes at the next step; anywhere else the body just ends.
// With test mode on (and TrapPolicy::UnlessTestMode) nothing is caught: the error reaches
// whoever runs the procedure, as an untrapped error would.
template <typename Body>
void trapped(const QString& name, Body&& body, TrapPolicy policy = TrapPolicy::UnlessTestMode,
    TrapText form = TrapText::Line)
{
    int line = 0;
    if (policy == TrapPolicy::UnlessTestMode && AppState::instance().TestMode) {
        std::forward<Body>(body)(line);
        return;
    }
    try {
        std::forward<Body>(body)(line);
    } catch (const AppError& e) {
        if (e.number != ErrorNumber::DivisionByZero)
            ErrMess(e.number, trapErrorText(name, line, form));
    } catch (const std::bad_alloc&) {
        ErrMess(ErrorNumber::OutOfMemory, trapErrorText(name, line, form));
    }
}

// One numbered step of a trapped body: keeps `line` at n while it runs, and lets a division
// by zero pass so that the next step runs.
template <typename Step> void trapStep(int& line, int n, Step&& step)
{
    line = n;
    try {
        std::forward<Step>(step)();
    } catch (const AppError& e) {
        if (e.number != ErrorNumber::DivisionByZero)
            throw;
    }
}
