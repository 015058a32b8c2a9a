/*
 * Holds the shared callbacks, which start out empty and which reset empties again, dropping
 * whatever was connected before.
 */
#include "sound/sound_hooks.h"

namespace SoundHooks {

std::function<void()> StopperAlarme;
std::function<void()> playFolderPlaylist;
std::function<bool()> IsCDPresent;
std::function<void()> CDRandomInit;
std::function<int(const QString&)> mciSendString;

void reset()
{
    StopperAlarme = {};
    playFolderPlaylist = {};
    IsCDPresent = {};
    CDRandomInit = {};
    mciSendString = {};
}

}
