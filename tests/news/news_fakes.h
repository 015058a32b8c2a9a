#pragma once

#include "news/news_port.h"
#include "news/page_opener.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// Records what the news code asks of the main window.
class RecordingNewsPort final : public NewsPort {
public:
    void addLabMess(const QString& text, const QString& level) override { messages.append({ text, level }); }
    void showMainWindow() override { ++shown; }
    void showWaitNotice(const QString& text) override
    {
        noticeVisible = true;
        notices.append(text);
    }
    void hideWaitNotice() override { noticeVisible = false; }
    void JouerAlarme() override { ++alarms; }

    QList<QPair<QString, QString>> messages;
    int shown = 0;
    QStringList notices;
    bool noticeVisible = false;
    int alarms = 0;
};

// Waits on virtual time: each slice advances the clock at once. `onSlice` sees the virtual time
// after each slice (a test stops the alarm there).
class VirtualWaiter final : public NewsWaiter {
public:
    qint64 nowMs() const override { return now; }
    void runEvents(int ms) override
    {
        QCoreApplication::processEvents();
        now += ms;
        if (onSlice)
            onSlice(now);
    }

    qint64 now = 1'000'000;
    std::function<void(qint64)> onSlice;
};

// Records the pages asked for.
class RecordingPageOpener final : public PageOpener {
public:
    bool MontrerPage(const QString& a, int EtatF) override
    {
        pages.append(a);
        styles.append(EtatF);
        return result;
    }
    QStringList pages;
    QList<int> styles;
    bool result = true;
};

// Records program starts instead of making them.
class RecordingStarter final : public ProgramStarter {
public:
    bool startDetached(const QString& program, const QStringList& arguments, int windowStyle) override
    {
        starts.append({ program, arguments });
        styles.append(windowStyle);
        return result;
    }
    QList<QPair<QString, QStringList>> starts;
    QList<int> styles;
    bool result = true;
};

#include <ostream>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
