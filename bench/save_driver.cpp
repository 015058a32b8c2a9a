// Saves the settings again and again, as the program does after each change, so that a script
// can kill it at any moment; then checks what the kill left.
//   save_driver seed         first-run settings (wake-up time 6:00)
//   save_driver loop         the start's load, then saves without end, the wake-up time and the
//                            snooze length switching between 6:00/6 min and 6:30/9 min; prints
//                            "saved <n>" after each save
//   save_driver check        the start's load; exit 0 when every file loaded and holds one of
//                            the two states, 1 otherwise (the reason on stderr)
// The program folder is $XDG_DATA_HOME/solvane.
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "core/ui_port.h"
#include "support/quiet_new_user.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <cstdio>

namespace {

// Every message the settings store gives the user is a failure here.
class CountingUiPort final : public QuietUiPort {
public:
    void addLabMess(const QString& text, const QString&) override { messages.append(text); }
    void showMessage(const QString& text) override { messages.append(text); }
    void endAtOnce(int) override { messages.append(QStringLiteral("(ended at once)")); }
    void unloadAllAndEnd() override { messages.append(QStringLiteral("(ended)")); }
    void showOptOutMessage(const QString& text, std::function<void(int)>) override { messages.append(text); }
    bool askOkCancel(const QString& text) override
    {
        messages.append(text);
        return false;
    }
    QStringList messages;
};

const QTime kOld(6, 0);
const QTime kNew(6, 30);

void setState(bool second)
{
    AppState& st = AppState::instance();
    st.record.dailyWakeTime = OleDate::fromTime(second ? kNew : kOld);
    st.settings.SnoozeDelay = second ? 9 : 6;
    st.AlSetRem = QStringList(
        { second ? QStringLiteral("#D 1/1/2027 #L second") : QStringLiteral("#D 1/1/2027 #L first") });
    st.remindersLoaded = true;
}

int fail(const QString& why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    CountingUiPort ui;
    UiPort::install(&ui);
    QDir().mkpath(ProgramFolder::path());

    if (mode == QLatin1String("seed")) {
        QFile catalogue(ProgramFolder::file(QStringLiteral("data-cat.txt")));
        if (!catalogue.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the catalogue"));
        catalogue.close();
        CreateUser(quietNewUser());
        setState(false);
        SaveChanges();
        return ui.messages.isEmpty() ? 0 : fail(ui.messages.join(QLatin1Char('\n')));
    }

    LoaderVar(quietNewUser());
    AppState& st = AppState::instance();
    if (!st.settingsLoaded || !ui.messages.isEmpty())
        return fail(QStringLiteral("the load failed: ") + ui.messages.join(QLatin1Char('\n')));

    if (mode == QLatin1String("loop")) {
        for (qint64 n = 1;; ++n) {
            setState(n % 2 == 1);
            SaveChanges();
            if (!ui.messages.isEmpty())
                return fail(ui.messages.join(QLatin1Char('\n')));
            std::printf("saved %lld\n", static_cast<long long>(n));
            std::fflush(stdout);
        }
    }
    if (mode == QLatin1String("check")) {
        const QTime wake = OleDate::time(st.record.dailyWakeTime);
        if (wake != kOld && wake != kNew)
            return fail(QStringLiteral("sv.ini holds the wake-up time ") + wake.toString());
        if (QFileInfo(ProgramFolder::file(QStringLiteral("sv.ini"))).size() != 7300)
            return fail(QStringLiteral("sv.ini is not one whole record"));
        if (st.settings.SnoozeDelay != 6 && st.settings.SnoozeDelay != 9)
            return fail(QStringLiteral("news.ini holds the snooze length %1").arg(st.settings.SnoozeDelay));
        QFile reminders(ProgramFolder::file(QStringLiteral("reminders.txt")));
        if (!reminders.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("reminders.txt is missing"));
        const QByteArray r = reminders.readAll();
        if (r != "#D 1/1/2027 #L first\r\n" && r != "#D 1/1/2027 #L second\r\n")
            return fail(QStringLiteral("reminders.txt holds: ") + QString::fromLatin1(r.toHex()));
        std::printf("ok %s\n", qPrintable(wake.toString(QStringLiteral("h:mm"))));
        return 0;
    }
    return fail(QStringLiteral("usage: save_driver seed|loop|check"));
}
