#pragma once

// A started program's reminder side: a fresh program folder with the supplied files, a new
// user's settings (so saves write), a recording main window and a fake clock.
#include "core/app_state.h"
#include "core/settings_store.h"
#include "reminders/reminder_line.h"
#include "reminders/reminder_list.h"
#include "support/fake_clock.h"
#include "support/quiet_new_user.h"
#include "support/recording_ui_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.left(300).toStdString() << (s.size() > 300 ? "..." : "") << '"';
}

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class ReminderProgram : public ::testing::Test {
protected:
    ReminderProgram()
        : clock(QDateTime(QDate(2025, 3, 12), QTime(15, 47), QTimeZone("Europe/Berlin")))
    {
        folder.installSupplied();
        CreateUser(quietNewUser());
        // As at every start: the list is loaded before anything saves it.
        LoaderReminders();
    }

    AppState& state() { return AppState::instance(); }
    QDateTime at(int y, int mo, int d, int h, int mi) const { return clock.local(y, mo, d, h, mi); }

    // The file's lines as written (CR LF endings).
    QStringList fileLines() const
    {
        QString text = QString::fromUtf8(folder.read(QStringLiteral("reminders.txt")));
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    }

    TempProgramFolder folder;
    RecordingUiPort ui;
    FakeClock clock;
};

// A reminder line as the Set-a-reminder window writes it.
inline QString reminder(const QString& due, const QString& message, const QString& repeat = QString(),
    const QString& kind = QString())
{
    return QStringLiteral("#M April #D ") + due + QStringLiteral(" #L ") + ReminderLine::escapeText(message)
        + QStringLiteral(" #H 9 #S 00 #S 0 #T regular #O 0 #Y 2025 #X ") + repeat + QStringLiteral(" #F ")
        + kind;
}
