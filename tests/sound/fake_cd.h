#pragma once

#include "sound/cd_player.h"

#include <QMap>
#include <QSet>
#include <QStringList>

// A CD device that answers the command strings from a scripted disc and logs every command.
class FakeCd final : public CdCommands {
public:
    bool present = false; // a medium in the drive
    int tracks = 0;
    QSet<int> unplayable; // tracks whose play fails (data tracks, unreadable sectors)
    QMap<int, QString> lengths; // "mm:ss:ff" replies; "03:00:00" when not given
    bool statusFails = false; // the device does not answer at all
    QStringList log;

    int send(const QString& command, QString* reply) override
    {
        log.append(command);
        reply->clear();
        if (statusFails)
            return 2;
        if (command == QLatin1String("status cdaudio media present")) {
            *reply = present ? QStringLiteral("true") : QStringLiteral("false");
            return 0;
        }
        if (command == QLatin1String("status cdaudio number of tracks wait")) {
            *reply = QString::number(tracks);
            return present ? 0 : 2;
        }
        if (command.startsWith(QLatin1String("status cdaudio length track "))) {
            *reply = lengths.value(command.mid(28).toInt(), QStringLiteral("03:00:00"));
            return 0;
        }
        if (command == QLatin1String("play cdaudio"))
            return present && tracks > 0 && !unplayable.contains(1) ? 0 : 5;
        if (command.startsWith(QLatin1String("play cdaudio from "))) {
            const int track = command.section(QLatin1Char(' '), 3, 3).toInt();
            return present && track >= 1 && track <= tracks && !unplayable.contains(track) ? 0 : 3;
        }
        return 0;
    }
    // The tracks asked to play, in order.
    QList<int> playsAsked() const
    {
        QList<int> out;
        for (const QString& c : log) {
            if (c.startsWith(QLatin1String("play cdaudio from ")))
                out.append(c.section(QLatin1Char(' '), 3, 3).toInt());
        }
        return out;
    }
};
