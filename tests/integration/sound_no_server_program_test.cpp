// The built program on a computer where no sound can come out at all: no sound server answers
// (its socket is there, nobody listens) and ALSA reaches no device. The start must say so on
// the face, and at the wake-up minute the alarm must ring by the fallback beeps (counted on the
// program's own X display) and say so again, instead of "playing" to nowhere.
#include "integration/alarm_program.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

const QString kNoSound = QStringLiteral("No sound can come out of Solvane");

TEST(NoSoundServerProgram, SaysSoAtTheStartAndRingsByBeepsAtTheWakeUpMinute)
{
    const QString missing = ProgramUnderTest::missingServices();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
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

    TempProgramFolder folder;
    ProgramUnderTest program(folder);
    const QDateTime wake = alarm_test::tomorrowAtSeven();
    ASSERT_TRUE(alarm_test::saveUserWakingAt(folder, wake, [](AppState& s) { s.settings.vDontShow = true; }));
    ProgramUnderTest::Options options;
    options.soundServer = QStringLiteral("unix:") + socket;
    ASSERT_TRUE(alarm_test::startBefore(program, wake, options));

    // The start's warm-up finds it, well before the wake-up minute.
    EXPECT_TRUE(program.waitForOutput(kNoSound, 20000))
        << "not said at the start; " << alarm_test::report(program);
    ASSERT_TRUE(alarm_test::stillBefore(program, wake, 1000));
    EXPECT_EQ(program.display().bells(), 0) << "beeps before anything rang";

    ASSERT_TRUE(alarm_test::waitUntilProgramTime(program, wake)) << alarm_test::report(program);
    const qsizetype mark = program.output().size();
    EXPECT_TRUE(program.waitUntil(
        [&] { return program.log().contains(QStringLiteral("No sound output: beeping instead of")); }, 10000))
        << "no fallback at the wake-up minute; " << alarm_test::report(program);
    EXPECT_TRUE(program.waitUntil([&] { return program.display().bells() >= 3; }, 8000))
        << program.display().bells() << " bells after the wake-up minute; " << alarm_test::report(program);
    EXPECT_TRUE(program.waitUntil([&] { return program.output().mid(mark).contains(kNoSound); }, 5000))
        << "the face did not say it when the alarm rang; " << alarm_test::report(program);

    // A logout's SIGTERM still quits.
    ASSERT_TRUE(program.quit()) << alarm_test::report(program);
    EXPECT_EQ(program.exitCode(), 0) << alarm_test::report(program);
}

} // namespace
