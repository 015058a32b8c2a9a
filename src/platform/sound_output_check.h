#pragma once

#include <QByteArray>
#include <QString>

// Whether sound given to the media player now reaches a real output: the sound server's sink
// of that id, or, with no id, the sink GStreamer would choose by itself, which is only a
// stand-in that throws the sound away when neither the sound server nor an ALSA device takes
// it. *why says what is missing. May wait on a sound server that does not answer: call it on
// the player thread only.
bool soundOutputReachable(const QByteArray& deviceId, QString* why);
