#include "core/settings_line.h"

#include "core/app_state.h"
#include "core/number_text.h"
#include "core/settings_record.h"
#include "core/settings_store.h"
#include "core/tagged_line.h"
#include "core/text_helpers.h"

#include <QMetaType>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <variant>

namespace SettingsLine {

namespace {

    // How a key's value reads back from the line. What it is written as follows from where it
    // lives (Member): a number in decimal, a text as it stands, a "value" member by its content.
    enum class ReadAs {
        WholeNumber, // an Integer: the leading number rounded, halves to even, within 16 bits
        LongNumber, // a Long: the same within 32 bits
        Text, // the trimmed text up to the next key
        Number, // the leading number, as a floating value
        Truth, // ReturnFalseTrue of the text
        Magnitude, // the absolute value of the leading number
        FormatOption, // the hidden format option's index, when it is 0..2
        NotRead, // always written empty
    };

    using Member = std::variant<std::monostate, int LineSettings::*, QString LineSettings::*,
        QVariant LineSettings::*, QString AppState::*, int AppState::*>;

    struct Key {
        const char* name;
        Member member;
        ReadAs readAs;
        bool inReport = true; // the support report's copy leaves a few keys out
    };
    constexpr bool kFileOnly = false;

    // Every key of the line, in the order it is written. A missing key reads as empty, or 0.
    constexpr Key kKeys[] = {
        { "ChoixConnexion", &LineSettings::ChoixConnexion, ReadAs::WholeNumber },
        { "FirstTimer", &LineSettings::FirstTimer, ReadAs::WholeNumber },
        { "delais", &LineSettings::delais, ReadAs::WholeNumber },
        { "FAI", &LineSettings::FAI, ReadAs::Text },
        { "x", &LineSettings::x, ReadAs::Text, kFileOnly },
        { "Heures", &AppState::Heures, ReadAs::Text }, // the wake-up hour shown
        { "minutes", &AppState::Minutes, ReadAs::Text }, // the wake-up minute shown
        { "Browser", &LineSettings::Browser, ReadAs::Text },
        { "DoCon", &LineSettings::DoCon, ReadAs::Number },
        { "MessageAl", &LineSettings::MessageAl, ReadAs::Text },
        { "SorteDAlarmeVar", &LineSettings::SorteDAlarmeVar, ReadAs::WholeNumber },
        { "ChoixFormat", &AppState::formatOption, ReadAs::FormatOption },
        { "AMPMformat", &LineSettings::AMPMformat, ReadAs::WholeNumber },
        { "SleepTout", &LineSettings::SleepTout, ReadAs::WholeNumber },
        { "Dconn", &LineSettings::Dconn, ReadAs::WholeNumber },
        { "Dal", &LineSettings::Dal, ReadAs::WholeNumber },
        { "Preset", {}, ReadAs::NotRead },
        { "ISPwithClient", &LineSettings::ISPwithClient, ReadAs::Text },
        { "Volume", &LineSettings::Volume, ReadAs::LongNumber },
        // Read back as well, so the player choice survives a restart.
        { "MP3player", &LineSettings::MP3player, ReadAs::Text },
        { "SnoozeDelay", &LineSettings::SnoozeDelay, ReadAs::LongNumber },
        { "ASYesNo", &LineSettings::ASYesNo, ReadAs::Number, kFileOnly },
        { "ASdelay", &LineSettings::ASdelay, ReadAs::Number, kFileOnly },
        { "ASmp", &LineSettings::ASmp, ReadAs::Number, kFileOnly },
        { "ASmppath", &LineSettings::ASmppath, ReadAs::Text, kFileOnly },
        { "Randomizer", &LineSettings::Randomizer, ReadAs::Truth },
        { "VarUseAn", &LineSettings::VarUseAn, ReadAs::Number },
        { "VarUseSecurity", &LineSettings::VarUseSecurity, ReadAs::Number },
        { "VarSecDelay", &LineSettings::VarSecDelay, ReadAs::Number },
        { "Clipping", &LineSettings::Clipping, ReadAs::Text },
        { "ClipKws", &LineSettings::ClipKws, ReadAs::Text },
        { "PM", {}, ReadAs::NotRead },
        { "vRingMode", &LineSettings::vRingMode, ReadAs::Text },
        { "vDontShow", &LineSettings::vDontShow, ReadAs::Truth },
        { "Xferme", &LineSettings::Xferme, ReadAs::Magnitude },
        { "OnStartup", &LineSettings::OnStartup, ReadAs::Number },
        { "vPlaySleeps", &LineSettings::vPlaySleeps, ReadAs::Truth },
        { "DejaSnoozed", &LineSettings::DejaSnoozed, ReadAs::WholeNumber },
        { "TipsOn", &LineSettings::TipsOn, ReadAs::Number },
        { "PlayBackMethod", &LineSettings::PlayBackMethod, ReadAs::Text },
        { "MediaPlayer", &LineSettings::MediaPlayer, ReadAs::Text },
        { "ClickSound", &LineSettings::ClickSound, ReadAs::Number },
        { "WarnedOfDoCon", &LineSettings::WarnedOfDoCon, ReadAs::Number },
        { "RemAlarmsONOFF", &LineSettings::RemAlarmsONOFF, ReadAs::Number },
        { "AutoUnMute", {}, ReadAs::NotRead },
    };

    // Each way of reading back suits one kind of member; a row that mixes them does not build.
    constexpr bool readsItsMember(const Key& key)
    {
        const Member& m = key.member;
        switch (key.readAs) {
        case ReadAs::WholeNumber:
        case ReadAs::LongNumber:
            return std::holds_alternative<int LineSettings::*>(m);
        case ReadAs::Text:
            return std::holds_alternative<QString LineSettings::*>(m)
                || std::holds_alternative<QVariant LineSettings::*>(m)
                || std::holds_alternative<QString AppState::*>(m);
        case ReadAs::Number:
        case ReadAs::Truth:
        case ReadAs::Magnitude:
            return std::holds_alternative<QVariant LineSettings::*>(m);
        case ReadAs::FormatOption:
            return std::holds_alternative<int AppState::*>(m);
        case ReadAs::NotRead:
            return std::holds_alternative<std::monostate>(m);
        }
        return false;
    }
    static_assert(std::all_of(std::begin(kKeys), std::end(kKeys), readsItsMember));

    // Copies of the first four slots' sounds, for the support report: the record is their real
    // store, and nothing reads them back. Written after the keys, slot by slot, each keyed by its
    // name and the slot's digit.
    struct SlotCopy {
        const char* name;
        std::variant<std::array<QString, kSlotCount> SettingsRecord::*,
            std::array<qint16, kSlotCount> SettingsRecord::*>
            member;
        qsizetype width = 0; // of a text: its fixed length in the record
    };
    constexpr SlotCopy kSlotCopies[] = {
        { "WS.SNDFile", &SettingsRecord::presetFile, SettingsRecordFile::kPathText },
        { "ws.sndtype", &SettingsRecord::soundKind, SettingsRecordFile::kKindText },
        { "fadein", &SettingsRecord::fadeInOn },
        { "timeout", &SettingsRecord::timeoutOn },
        { "timeoutdelay", &SettingsRecord::timeoutDelay },
    };
    constexpr size_t kCopiedSlots = 4;

    template <typename... F> struct Overloaded : F... {
        using F::operator()...;
    };

    // Replaces each line break and the character 0x00B6 by one blank, so the value stays on one
    // line and keeps its length.
    QString clean(QString value)
    {
        for (QChar& ch : value) {
            if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QChar(0x00B6))
                ch = QLatin1Char(' ');
        }
        return value;
    }

    // A keyed value as written, in the form the reader gives back unchanged. The reader ends a
    // value at the first "#" and trims its blanks: the rest is left out, or it would read as a
    // later key ("wake #Volume = 0" in a message would set the volume). The values the reader's
    // escapes stand for are written escaped.
    QString keyedValue(const QString& value)
    {
        // clean runs first, so a value that is a single line break has become one blank here and
        // is written "_". The escapes are compared before the trimming below, which would reduce a
        // value of blanks to nothing.
        QString v = clean(value);
        if (v == QLatin1String(" "))
            return QStringLiteral("_");
        if (v == QLatin1String("  "))
            return QStringLiteral("__");
        if (v == QStringLiteral(" ") + QChar(8))
            return QStringLiteral("_T");
        if (v == QChar(0x00A7))
            return QStringLiteral("_chr_167");
        const qsizetype hash = v.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            v.truncate(hash);
        return NumberText::trimBlanks(v);
    }

    // A key's value as it goes into the line, before keyedValue().
    QString writtenValue(const Key& key, const AppState& state)
    {
        const LineSettings& s = state.settings;
        return std::visit(Overloaded {
                              [](std::monostate) { return QString(); },
                              [&s](int LineSettings::*m) { return QString::number(s.*m); },
                              [&s](QString LineSettings::*m) { return s.*m; },
                              [&s](QVariant LineSettings::*m) { return valueText(s.*m); },
                              [&state](QString AppState::*m) { return state.*m; },
                              [&state](int AppState::*m) {
                                  const int option = state.*m;
                                  return option >= 0 && option <= 2 ? QString::number(option) : QString();
                              },
                          },
            key.member);
    }

    // A slot's value as its copy is written: a text blank-padded to its fixed length (zero
    // characters when it was never assigned), a number in decimal.
    QString copiedValue(const SlotCopy& copy, const SettingsRecord& r, size_t slot)
    {
        return std::visit(Overloaded {
                              [&](std::array<QString, kSlotCount> SettingsRecord::*m) {
                                  const QString& text = (r.*m)[slot];
                                  return text.isNull() ? QString(copy.width, QChar(0))
                                                       : SettingsRecordFile::fixedText(text, copy.width);
                              },
                              [&](std::array<qint16, kSlotCount> SettingsRecord::*m) {
                                  return QString::number((r.*m)[slot]);
                              },
                          },
            copy.member);
    }

    template <typename T> T clampedWholeNumber(const QString& text)
    {
        return static_cast<T>(std::clamp<qint64>(
            NumberText::wholeNumber(text), std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }

    // Reads a key's value from the line into the state, by the key's ReadAs.
    void readValue(const Key& key, const QString& line, AppState& state)
    {
        const QString text = Contenu(QString::fromLatin1(key.name) + QStringLiteral(" ="), line);
        LineSettings& s = state.settings;
        const auto value = [&]() -> QVariant& { return s.*std::get<QVariant LineSettings::*>(key.member); };
        switch (key.readAs) {
        case ReadAs::WholeNumber:
            s.*std::get<int LineSettings::*>(key.member) = clampedWholeNumber<qint16>(text);
            break;
        case ReadAs::LongNumber:
            s.*std::get<int LineSettings::*>(key.member) = clampedWholeNumber<qint32>(text);
            break;
        case ReadAs::Text:
            std::visit(Overloaded {
                           [&s, &text](QString LineSettings::*m) { s.*m = text; },
                           [&s, &text](QVariant LineSettings::*m) { s.*m = text; },
                           [&state, &text](QString AppState::*m) { state.*m = text; },
                           [](auto) {},
                       },
                key.member);
            break;
        case ReadAs::Number:
            value() = NumberText::leadingNumber(text);
            break;
        case ReadAs::Truth:
            value() = ReturnFalseTrue(text);
            break;
        case ReadAs::Magnitude:
            value() = std::fabs(NumberText::leadingNumber(text));
            break;
        case ReadAs::FormatOption:
            // Only the hidden format option holds this one; giving it back keeps it across starts.
            if (!text.isEmpty()) {
                const qint64 f = NumberText::wholeNumber(text);
                if (f >= 0 && f <= 2)
                    state.*std::get<int AppState::*>(key.member) = static_cast<int>(f);
            }
            break;
        case ReadAs::NotRead:
            break;
        }
    }

}

// The text follows the type the variant holds at the moment, so the same setting is written "-1"
// when a number was last stored in it and "True" when a truth value was. An invalid or null value
// gives an empty text.
QString valueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText::formatNumber(value.toDouble());
    default:
        return value.toString();
    }
}

QString build(const AppState& state, Purpose purpose)
{
    QString line;
    const auto item = [&line](const QString& key, const QString& value) {
        line += QStringLiteral(" #") + key + QStringLiteral(" = ") + value;
    };
    for (const Key& key : kKeys) {
        if (purpose == Purpose::File || key.inReport)
            item(QString::fromLatin1(key.name), keyedValue(writtenValue(key, state)));
    }
    for (size_t slot = 0; slot < kCopiedSlots; ++slot) {
        for (const SlotCopy& copy : kSlotCopies)
            item(QString::fromLatin1(copy.name) + QString::number(slot),
                clean(copiedValue(copy, state.record, slot)));
    }
    return line;
}

bool holdsAnyKey(const QString& line)
{
    for (const Key& key : kKeys) {
        if (line.contains(QStringLiteral("#") + QString::fromLatin1(key.name) + QStringLiteral(" =")))
            return true;
    }
    return false;
}

void read(const QString& line, AppState& state)
{
    for (const Key& key : kKeys)
        readValue(key, line, state);

    // The corrections of the load, in its order.
    const double hour = NumberText::leadingNumber(state.Heures);
    if (hour < 1 || hour > 12)
        state.Heures = QStringLiteral("7");
    const double minute = NumberText::leadingNumber(state.Minutes);
    if (minute < 0 || minute > 59)
        state.Minutes = QStringLiteral("00");

    LineSettings& s = state.settings;
    QString browserName = s.Browser;
    s.BrowserDisplayName = Simplifier(browserName);

    if (s.Volume < 400)
        s.Volume = 400;

    const double m = NumberText::leadingNumber(state.Minutes);
    state.Minutes = m < 10 ? QStringLiteral("0") + NumberText::formatNumber(m) : NumberText::formatNumber(m);
}

}
