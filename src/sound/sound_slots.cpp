/*
 * Reads a slot's sound settings from the shared settings record and gives the paths of the
 * supplied sound files. The slot readers pass the slot through slotIndex before indexing the
 * record, then clean the text with trimmedSetting.
 */
#include "sound/sound_slots.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/number_text.h"
#include "core/program_folder.h"

QString trimmedSetting(const QString& field)
{
    QString s = field;
    // NULs must become blanks before the trim, which then takes them off the ends.
    s.replace(QChar(0), QLatin1Char(' '));
    return NumberText::trimBlanks(s);
}

int slotIndex(int slot)
{
    // Tested before the range check, which would otherwise throw for this slot.
    if (slot == kSilentReminderSlot)
        return 2;
    if (slot < 0 || slot >= kSlotCount)
        throw AppError(9, QStringLiteral("Subscript out of range"));
    return slot;
}

QString slotKind(int slot)
{
    return trimmedSetting(AppState::instance().record.soundKind[slotIndex(slot)]);
}

QString slotPresetFile(int slot)
{
    return trimmedSetting(AppState::instance().record.presetFile[slotIndex(slot)]);
}

QString slotSingleFile(int slot)
{
    return trimmedSetting(AppState::instance().record.singleFile[slotIndex(slot)]);
}

QString slotRadioAddress(int slot)
{
    return trimmedSetting(AppState::instance().record.radioAddress[slotIndex(slot)]);
}

QString defaultSoundPath()
{
    const QString& set = AppState::instance().DefaultSoundPath;
    return set.isEmpty() ? ProgramFolder::file(QStringLiteral("SND-Extreme - tada.mp3")) : set;
}

QString midiFallbackPath()
{
    return ProgramFolder::file(QStringLiteral("SND-Extreme - tada.mid"));
}

QString silenceSoundPath()
{
    return ProgramFolder::file(QStringLiteral("silence.mp3"));
}
