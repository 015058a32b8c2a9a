/*
 * Checks a CD player driven by text commands, and the cue sheet check, against small disc images
 * written to temporary folders, so no drive is needed. Command strings go through CdAudio::send,
 * which gives a result code at once and puts any answer in the reply string. A sound output that
 * cannot be opened is reported later, through the failure handler, once the event loop runs. The
 * time format set by one command governs later ones on the same CdAudio until a close.
 */
#include "platform/cd_audio.h"
#include "platform/cue_sheet.h"
#include "support/cd_image.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using cd_test::tone;
using cd_test::Track;

// A three-track image: 4:05.44 (a length with frames), 2 s and 3 s.
class CdImageTest : public ::testing::Test {
protected:
    CdImageTest()
    {
        // With 75 frames to the second, 245 + 44/75 s is 4 min 5 s and 44 frames, which the length
        // query must give back as 04:05:44. Rounding to whole seconds would lose the 44.
        cue = cd_test::writeImage(
            dir.path(), { { tone(245 + 44 / 75.0, 440, 0) }, { tone(2, 550) }, { tone(3, 660) } });
        cd.setDevice(cue);
    }
    // Declared before cd, so the folder is removed after the player that reads from it has been
    // destroyed.
    QTemporaryDir dir;
    QString cue;
    CdAudio cd;
};

TEST_F(CdImageTest, EveryStatusCommandAnswersAsTheProgramReadsIt)
{
    // The rows run in order on one player and depend on it. The from/to plays after the tmsf row
    // are judged by track number, so 4 to 5 is out of range on three tracks. After the close, 2 to
    // 3 is refused for its time format although both tracks exist. Moving or inserting a set or
    // close row changes what later rows should expect.
    const struct Case {
        const char* command;
        int result;
        const char* reply;
    } cases[] = {
        { "status cdaudio media present", CdAudio::Ok, "true" },
        { "status cdaudio number of tracks wait", CdAudio::Ok, "3" },
        { "open cdaudio wait shareable", CdAudio::Ok, "" },
        { "set cdaudio time format tmsf wait", CdAudio::Ok, "" },
        { "status cdaudio length track 1", CdAudio::Ok, "04:05:44" },
        { "status cdaudio length track 2", CdAudio::Ok, "00:02:00" },
        { "status cdaudio length track 3", CdAudio::Ok, "00:03:00" },
        { "STATUS CDAUDIO LENGTH TRACK 3", CdAudio::Ok, "00:03:00" },
        { "status cdaudio length track 4", CdAudio::OutOfRange, "" },
        { "status cdaudio length track 0", CdAudio::OutOfRange, "" },
        { "status cdaudio length track x", CdAudio::OutOfRange, "" },
        { "play cdaudio from 4 to 5", CdAudio::OutOfRange, "" },
        { "play cdaudio from 0 to 1", CdAudio::OutOfRange, "" },
        { "play cdaudio from 3 to 2", CdAudio::OutOfRange, "" },
        { "pause cdaudio", CdAudio::Ok, "" }, // nothing plays: nothing to do
        { "resume cdaudio", CdAudio::Ok, "" },
        { "stop cdaudio", CdAudio::Ok, "" },
        { "close all wait", CdAudio::Ok, "" },
        { "play cdaudio from 2 to 3", CdAudio::BadTimeFormat, "" }, // reopened: msf again
        { "status cdaudio volume", CdAudio::UnrecognizedCommand, "" },
        { "eject cdaudio", CdAudio::UnrecognizedCommand, "" },
        { "play waveaudio", CdAudio::UnrecognizedCommand, "" },
        { "play cdaudio from", CdAudio::UnrecognizedCommand, "" },
        { "set cdaudio time format frames", CdAudio::BadTimeFormat, "" },
        { "", CdAudio::UnrecognizedCommand, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Fresh for each row, so an earlier answer cannot pass for the reply of a command that
        // gives none.
        QString reply;
        EXPECT_EQ(cd.send(QString::fromLatin1(c.command), &reply), c.result) << cd.lastError().toStdString();
        EXPECT_EQ(reply, QString::fromLatin1(c.reply));
    }
}

TEST(CdAudioTest, DiscsThatCannotPlayAnswerSo)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString oneTrack = cd_test::writeImage(dir.path(), { { tone(2, 440) } }, QStringLiteral("one"));
    // 75 sectors of 2352 bytes make 176,400 bytes, one second of disc. The flag marks the track as
    // data, which a play must refuse with NotAudio.
    const QString dataOnly = cd_test::writeImage(dir.path(),
        { { QByteArray(75 * 2352, 'd'), true }, { QByteArray(75 * 2352, 'e'), true } },
        QStringLiteral("data"));
    const QString dataFirst = cd_test::writeImage(
        dir.path(), { { QByteArray(75 * 2352, 'd'), true }, { tone(2, 440) } }, QStringLiteral("mixed"));
    // A cue sheet whose data file lies outside its folder.
    cd_test::writeImage(outside.path(), { { tone(2, 440) }, { tone(2, 550) } }, QStringLiteral("real"));
    const QString escaping = dir.filePath(QStringLiteral("escape.cue"));
    {
        // The enclosing block closes the file, and so flushes it, before a player opens the sheet.
        QFile f(escaping);
        f.open(QIODevice::WriteOnly);
        // Both temporary folders are made in the same parent, so one step up and down again
        // reaches the other folder.
        f.write("FILE \"../" + QFileInfo(outside.path()).fileName().toUtf8()
            + "/real.bin\" BINARY\r\n"
              "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:02:00\r\n");
    }
    // A missing disc is a valid answer to the media query, Ok with "false", while a play on it
    // fails with NoMedium. A play without positions needs no time format; the row with from 1 to 2
    // has to set tmsf first, or it would fail for its format instead of its data track.
    const struct Case {
        const char* what;
        QString device;
        QStringList commands;
        int result;
        QString reply;
    } cases[] = {
        { "no such drive", dir.filePath(QStringLiteral("sr9")),
            { QStringLiteral("status cdaudio media present") }, CdAudio::Ok, QStringLiteral("false") },
        { "no such drive plays nothing", dir.filePath(QStringLiteral("sr9")),
            { QStringLiteral("play cdaudio") }, CdAudio::NoMedium, {} },
        { "one track", oneTrack, { QStringLiteral("status cdaudio number of tracks wait") }, CdAudio::Ok,
            QStringLiteral("1") },
        { "data track first", dataFirst,
            { QStringLiteral("set cdaudio time format tmsf"), QStringLiteral("play cdaudio from 1 to 2") },
            CdAudio::NotAudio, {} },
        { "data track first: the whole disc starts at the audio", dataFirst,
            { QStringLiteral("play cdaudio") }, CdAudio::Ok, {} },
        { "data only", dataOnly, { QStringLiteral("play cdaudio") }, CdAudio::NotAudio, {} },
        { "cue sheet leading out of its folder", escaping, { QStringLiteral("status cdaudio media present") },
            CdAudio::Ok, QStringLiteral("false") },
        { "cue sheet leading out of its folder plays nothing", escaping, { QStringLiteral("play cdaudio") },
            CdAudio::NoMedium, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player per case keeps a time format set in one row out of the next.
        CdAudio cd;
        cd.setDevice(c.device);
        cd.setOutputDevice("solvane_no_such_output"); // an accepted play makes no sound here
        // Holds the last command's result; those before it just prepare the state and are not
        // checked.
        int result = -1;
        QString reply;
        for (const QString& command : c.commands)
            result = cd.send(command, &reply);
        EXPECT_EQ(result, c.result) << cd.lastError().toStdString();
        EXPECT_EQ(reply, c.reply);
    }
}

TEST(CueSheetTest, OnlyPlainNamesOfTheCueSheetsFolderAreAccepted)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    // The files stay empty: the check is expected to accept them on name and place, not content.
    for (const char* name : { "disc.bin", "my disc.bin" }) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
    }
    QFile secret(outside.filePath(QStringLiteral("secret.bin")));
    secret.open(QIODevice::WriteOnly);
    secret.close();
    // Two links with equally plain names, one to a file outside the folder and one to a file
    // inside. The first must be refused and the second accepted, so the link's target has to
    // decide.
    QFile::link(secret.fileName(), dir.filePath(QStringLiteral("link.bin")));
    QFile::link(dir.filePath(QStringLiteral("disc.bin")), dir.filePath(QStringLiteral("inside.bin")));
    // One bad FILE line refuses the whole sheet, even after a good one, and a sheet without a FILE
    // line is refused too.
    const struct Case {
        QByteArray cue;
        bool accepted;
    } cases[] = {
        { "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n", true },
        { "FILE disc.bin BINARY\r\n", true },
        { "file \"my disc.bin\" binary\r\n", true },
        { "FILE \"inside.bin\" BINARY\n", true },
        { "FILE \"disc.bin\" BINARY\nFILE \"../x.bin\" BINARY\n", false },
        { "FILE \"/etc/passwd\" BINARY\n", false },
        { "FILE \"" + secret.fileName().toUtf8() + "\" BINARY\n", false },
        { "FILE \"link.bin\" BINARY\n", false },
        { "FILE \"sub\\\\disc.bin\" BINARY\n", false },
        { "FILE \"..\" BINARY\n", false },
        { "FILE \"\" BINARY\n", false },
        { "FILE\n", false },
        { "FILE \"missing.bin\" BINARY\n", false },
        { "TRACK 01 AUDIO\n", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue.toStdString());
        QString why;
        EXPECT_EQ(CueSheet::check(c.cue, dir.path(), &why), c.accepted) << why.toStdString();
        // A refusal must give a reason, and an accepted sheet must leave it empty.
        EXPECT_EQ(why.isEmpty(), c.accepted);
    }
}

TEST_F(CdImageTest, APlayWhoseSoundFindsNoOutputIsReportedAfterTheAnswer)
{
    QStringList failures;
    cd.setFailureHandler([&](const QString& why) { failures.append(why); });
    cd.setOutputDevice("solvane_no_such_output");
    ASSERT_EQ(cd.send(QStringLiteral("play cdaudio")), CdAudio::Ok) << cd.lastError().toStdString();
    // The report needs the event loop to turn. The loop ends at the first one, or after 500 rounds
    // with 5 ms of sleep in each, at least 2.5 s.
    for (int i = 0; i < 500 && failures.isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    EXPECT_EQ(failures, QStringList { QStringLiteral("no sound output") });
    // Nothing plays any more: the disc is free to be looked at again.
    QString reply;
    EXPECT_EQ(cd.send(QStringLiteral("status cdaudio media present"), &reply), CdAudio::Ok);
    EXPECT_EQ(reply, QStringLiteral("true"));
}

} // namespace
