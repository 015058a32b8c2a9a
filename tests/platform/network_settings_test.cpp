// The network settings opener starts the first known program on PATH with its arguments, and
// says so when there is none.
#include "platform/network_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Cuts PATH down to one temporary folder, so the stubs a test writes are the only programs to be
// found there, whatever the machine has installed. TearDown() puts the old value back even when a
// test fails.
class NetworkSettingsOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", oldPath); }

    // A stand-in settings program that writes its arguments to a file.
    void stub(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // $0 is written first, so the record tells which program ran as well as its arguments, one
        // to a line.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '%1'\n").arg(record).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    QStringList recorded()
    {
        QFile f(record);
        // The program may still be starting when open() returns, so the file can be absent or
        // empty for a while.
        if (!QTest::qWaitFor([&] { return f.exists() && f.size() > 0; }, 5000))
            return {};
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    // Built from dir, which must therefore stay declared above it.
    QString record = dir.filePath(QStringLiteral("record.txt"));
    QByteArray oldPath;
};

TEST_F(NetworkSettingsOpener, StartsTheFirstKnownProgramWithItsArguments)
{
    // Both are installed, and the expected winner is the other one, whichever was written first.
    stub(QStringLiteral("systemsettings"));
    stub(QStringLiteral("gnome-control-center"));
    QString error;
    ASSERT_TRUE(NetworkSettings::open(&error)) << error.toStdString();
    const QStringList got = recorded();
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got.at(0).endsWith(QLatin1String("/gnome-control-center")));
    EXPECT_EQ(got.at(1), QStringLiteral("network"));
}

TEST_F(NetworkSettingsOpener, SaysSoWhenNoneIsInstalled)
{
    QString error;
    EXPECT_FALSE(NetworkSettings::open(&error));
    EXPECT_FALSE(error.isEmpty());
}

}
