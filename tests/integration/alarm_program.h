#pragma once

// The built program rung at a wake-up minute: a user's settings with the wake-up time set,
// and the program started a few seconds before that minute by its own clock, so that no real
// minute boundary is waited for.

#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "support/program_under_test.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace alarm_test {

// How long before its wake-up minute a program starts: time to show its window and warm its
// sound.
constexpr int kLeadSeconds = 10;

// Tomorrow at 7:00: a wake-up time far from the real clock.
inline QDateTime tomorrowAtSeven()
{
    return QDateTime(QDate::currentDate().addDays(1), QTime(7, 0));
}

// Saves the settings of a new user whose daily wake-up time is `wake`, the supplied files in
// the folder, with `adjust` applied before the save.
inline ::testing::AssertionResult saveUserWakingAt(
    const TempProgramFolder& folder, const QDateTime& wake, const std::function<void(AppState&)>& adjust = {})
{
    folder.installSupplied();
    if (!CreateUser(quietNewUser()))
        return ::testing::AssertionFailure() << "no user could be created";
    AppState& s = AppState::instance();
    s.record.dailyWakeTime = OleDate::fromDateTime(wake.date(), wake.time());
    s.settings.FirstTimer = 20;
    if (adjust)
        adjust(s);
    SaveChanges();
    if (!folder.exists(QStringLiteral("news.ini")))
        return ::testing::AssertionFailure() << "the settings were not saved";
    return ::testing::AssertionSuccess();
}

// What the program said and logged, for a failure's message.
inline std::string report(ProgramUnderTest& program)
{
    return QString(QStringLiteral("the program said:\n") + program.output()
        + QStringLiteral("\n--- log.txt:\n") + program.log())
        .toStdString();
}

// Starts the program `lead` seconds before `wake` by its own clock (the rest of `options` as
// given) and waits for its window; how long before the wake-up minute the window came is
// printed.
inline ::testing::AssertionResult startBefore(ProgramUnderTest& program, const QDateTime& wake,
    ProgramUnderTest::Options options = {}, int lead = kLeadSeconds)
{
    options.startAt = wake.addSecs(-lead);
    if (!program.start(options))
        return ::testing::AssertionFailure() << program.error().toStdString();
    if (program.waitForWindow().isEmpty())
        return ::testing::AssertionFailure() << "no window; " << report(program);
    std::fprintf(stderr, "window shown %lld ms before the wake-up minute\n",
        static_cast<long long>(program.now().msecsTo(wake)));
    return ::testing::AssertionSuccess();
}

// Whether the program's clock is still more than `marginMs` before `t`: what the test does
// before `t` is then done before it, as the program sees it.
inline ::testing::AssertionResult stillBefore(ProgramUnderTest& program, const QDateTime& t, qint64 marginMs)
{
    const qint64 left = program.now().msecsTo(t);
    if (left > marginMs)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "the start took so long that the program's clock is " << left << " ms before "
        << t.toString(Qt::ISODate).toStdString() << " (more than " << marginMs << " ms wanted)";
}

// Waits, the output read meanwhile, until the program's clock reaches `t`; false when the
// program ended first.
inline bool waitUntilProgramTime(ProgramUnderTest& program, const QDateTime& t)
{
    return program.waitUntil(
        [&] { return program.now() >= t; }, int(qMax<qint64>(0, program.now().msecsTo(t)) + 5000));
}

} // namespace alarm_test
