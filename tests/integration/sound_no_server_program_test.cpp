// The built program on a computer where no sound can come out at all: no sound server answers
// (its socket is there, nobody listens) and ALSA reaches no device. The start must say so on
// the face, and at the wake-up minute the alarm must ring by the fallback beeps (counted on the
// program's own X display) and say so again, instead of "playing" to nowhere.
#include <gtest/gtest.h>

#include "integration/sound_program.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

using sound_test::Monitor;
using sound_test::PrivateDisplay;
using sound_test::SoundProgram;

const QString kNoSound = QStringLiteral("No sound can come out of Solvane");

TEST(NoSoundServerProgram, SaysSoAtTheStartAndRingsByBeepsAtTheWakeUpMinute)
{
    QString why;
    ASSERT_TRUE(sound_test::privateSoundServer(&why)) << why.toStdString();
    PrivateDisplay display;
    ASSERT_TRUE(display.ready()) << "no private X display";
    // A sound server's socket that nobody listens on: every connection is refused.
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("native"));
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socket);
        ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }

    SoundProgram run;
    run.saveSettings({});
    ASSERT_TRUE(run.start(display.name(), QStringLiteral("unix:") + socket));

    // The start's warm-up finds it, well before the wake-up minute.
    EXPECT_TRUE(run.says(kNoSound, 20000)) << "not said at the start: " << run.report();
    ASSERT_GT(QDateTime::currentDateTime().msecsTo(run.wake), 1000) << "the start took too long";
    EXPECT_EQ(display.bells(), 0) << "beeps before anything rang";

    run.waitUntilWake();
    const qsizetype mark = run.mark();
    EXPECT_TRUE(run.logs(QStringLiteral("No sound output: beeping instead of"), 10000))
        << "no fallback at the wake-up minute: " << run.report();
    EXPECT_TRUE(Monitor::waitFor([&] { return display.bells() >= 3; }, 8000))
        << display.bells() << " bells after the wake-up minute: " << run.report();
    EXPECT_TRUE(Monitor::waitFor([&] { return run.saidSince(mark).contains(kNoSound); }, 5000))
        << "the face did not say it when the alarm rang: " << run.report();

    // A logout's SIGTERM still quits.
    run.program.terminate();
    ASSERT_TRUE(run.program.waitForFinished(20000)) << run.report();
    EXPECT_EQ(run.program.exitCode(), 0) << run.report();
}

} // namespace
