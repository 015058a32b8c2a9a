// The built program whose wake-up alarm is a radio station that answers 404: the default sound
// rings instead for this alarm, and the station stays the alarm's sound in "sv.ini".
#include <gtest/gtest.h>

#include "integration/sound_program.h"

#include "sound/sound_slots.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

using sound_test::Monitor;
using sound_test::PrivatePulse;
using sound_test::SoundProgram;

// A station on 127.0.0.1 that is not there: every request gets 404.
class MissingStation {
public:
    MissingStation()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n") || s->property("answered").toBool())
                        return;
                    s->setProperty("answered", true);
                    ++requests;
                    s->write("HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 9\r\n\r\n"
                             "not found");
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    bool listening() const { return m_server.isListening(); }
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/wake.mp3").arg(m_server.serverPort());
    }
    int requests = 0;

private:
    QTcpServer m_server;
};

TEST(RadioFallbackProgram, AStationThatAnswers404RingsTheDefaultAndStaysChosen)
{
    QString why;
    ASSERT_TRUE(sound_test::privateSoundServer(&why)) << why.toStdString();
    const QString display = qEnvironmentVariable("SOLVANE_TEST_DISPLAY");
    ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh";
    PrivatePulse pulse(QStringLiteral("solvane_radio_fallback"));
    ASSERT_TRUE(pulse.start(&why)) << why.toStdString();
    MissingStation station;
    ASSERT_TRUE(station.listening());

    SoundProgram run;
    run.saveSettings([&](AppState& s) {
        s.record.soundKind[1] = SoundKind::Radio;
        s.record.radioAddress[1] = station.address();
    });
    ASSERT_TRUE(run.start(display, pulse.address()));
    std::unique_ptr<Monitor> monitor = pulse.monitor();
    ASSERT_TRUE(monitor->started());
    ASSERT_GT(QDateTime::currentDateTime().msecsTo(run.wake), 3000) << "the start took too long";

    // The wake-up minute: the station fails, the default sound is heard.
    run.waitUntilWake(1500);
    EXPECT_TRUE(run.says(QStringLiteral("corrupt or unavailable"), 20000)) << run.report();
    EXPECT_GE(station.requests, 1);
    EXPECT_GE(monitor->waitForSound(15000), 0) << "the default sound was not heard: " << run.report();
    EXPECT_TRUE(run.said().contains(QStringLiteral("SND-Extreme - tada.mp3"))) << run.report();

    // A logout quits through the quit sequence, which saves; the next start reads the station.
    run.program.terminate();
    ASSERT_TRUE(run.program.waitForFinished(20000)) << run.report();
    AppState::instance().record = SettingsRecord();
    LoaderVar();
    EXPECT_EQ(slotKind(1), SoundKind::Radio) << "the station was replaced in sv.ini";
    EXPECT_EQ(slotRadioAddress(1), station.address());
}

} // namespace
