/*
 * Converts the settings between AppState and one line of text made of " #key = value" items. build
 * appends the items in a fixed order and passes the keyed values through keyedValue, so that a
 * value cannot pass for another key. read asks for each key by name through Reader, then brings
 * the hour, the minutes and the volume into range. holdsAnyKey tells whether a text contains such
 * items at all. The slot copies at the end of the line are written by build but not taken back by
 * read.
 */
#include "core/settings_line.h"

#include "core/app_state.h"
#include "core/number_text.h"
#include "core/settings_record.h"
#include "core/settings_store.h"
#include "core/tagged_line.h"
#include "core/text_helpers.h"

#include <QMetaType>

#include <algorithm>
#include <cmath>
#include <limits>

namespace SettingsLine {

namespace {

    // The keys in the order of the line (the per-slot copies follow them).
    const char* const kKeys[] = {
        "ChoixConnexion",
        "FirstTimer",
        "delais",
        "FAI",
        "x",
        "Heures",
        "minutes",
        "Browser",
        "DoCon",
        "MessageAl",
        "SorteDAlarmeVar",
        "ChoixFormat",
        "AMPMformat",
        "SleepTout",
        "Dconn",
        "Dal",
        "Preset",
        "ISPwithClient",
        "Volume",
        "MP3player",
        "SnoozeDelay",
        "ASYesNo",
        "ASdelay",
        "ASmp",
        "ASmppath",
        "Randomizer",
        "VarUseAn",
        "VarUseSecurity",
        "VarSecDelay",
        "Clipping",
        "ClipKws",
        "PM",
        "vRingMode",
        "vDontShow",
        "Xferme",
        "OnStartup",
        "vPlaySleeps",
        "DejaSnoozed",
        "TipsOn",
        "PlayBackMethod",
        "MediaPlayer",
        "ClickSound",
        "WarnedOfDoCon",
        "RemAlarmsONOFF",
        "AutoUnMute",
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

    QString number(qint64 v)
    {
        return QString::number(v);
    }

    // Typed access to the keys of one line. It holds a reference, not a copy, so the line must
    // outlive the reader; read keeps to this by building it on its own parameter.
    class Reader {
    public:
        explicit Reader(const QString& line)
            : m_line(line)
        {
        }

        QString text(const char* key) const
        {
            return Contenu(QString::fromLatin1(key) + QStringLiteral(" ="), m_line);
        }
        // Integer keys: whole number, kept within the 16-bit range of an Integer.
        int integer(const char* key) const
        {
            // Clamping comes before the narrowing cast: "40000" gives 32767 and not a wrapped
            // negative number, and "2.5" rounds to 2.
            return static_cast<int>(std::clamp<qint64>(NumberText::wholeNumber(text(key)),
                std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
        }
        qint32 longValue(const char* key) const
        {
            return static_cast<qint32>(std::clamp<qint64>(NumberText::wholeNumber(text(key)),
                std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
        }
        // The variant holds a double, so valueText later prints it through formatNumber: "007"
        // read here is written back as "7".
        QVariant numberValue(const char* key) const { return NumberText::leadingNumber(text(key)); }
        QVariant textValue(const char* key) const { return text(key); }
        QVariant truthValue(const char* key) const { return ReturnFalseTrue(text(key)); }

    private:
        const QString& m_line;
    };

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
    const LineSettings& s = state.settings;
    const SettingsRecord& r = state.record;
    const bool file = purpose == Purpose::File;
    QString line;
    // Used for the slot copies alone: it skips keyedValue, whose trimming would drop blanks at the
    // ends of the fixed-width texts.
    auto item = [&line](const QString& key, const QString& value) {
        line += QStringLiteral(" #") + key + QStringLiteral(" = ") + clean(value);
    };
    auto add = [&line](const char* key, const QString& value) {
        line += QStringLiteral(" #") + QString::fromLatin1(key) + QStringLiteral(" = ") + keyedValue(value);
    };

    add("ChoixConnexion", number(s.ChoixConnexion));
    add("FirstTimer", number(s.FirstTimer));
    add("delais", number(s.delais));
    add("FAI", s.FAI);
    // x and the four AS keys further down go only into the settings file; a line built for another
    // purpose leaves them out.
    if (file)
        add("x", s.x);
    add("Heures", state.Heures);
    add("minutes", state.Minutes);
    add("Browser", s.Browser);
    add("DoCon", valueText(s.DoCon));
    add("MessageAl", s.MessageAl);
    add("SorteDAlarmeVar", number(s.SorteDAlarmeVar));
    // An option outside 0 to 2 is written as an empty text, and read leaves formatOption alone
    // when the text is empty.
    add("ChoixFormat",
        state.formatOption >= 0 && state.formatOption <= 2 ? number(state.formatOption) : QString());
    add("AMPMformat", number(s.AMPMformat));
    add("SleepTout", number(s.SleepTout));
    add("Dconn", number(s.Dconn));
    add("Dal", number(s.Dal));
    // Preset, like PM and AutoUnMute below, is written without a value, and read does not ask for
    // it.
    add("Preset", QString());
    add("ISPwithClient", s.ISPwithClient);
    add("Volume", number(s.Volume));
    add("MP3player", valueText(s.MP3player));
    add("SnoozeDelay", number(s.SnoozeDelay));
    if (file) {
        add("ASYesNo", valueText(s.ASYesNo));
        add("ASdelay", valueText(s.ASdelay));
        add("ASmp", valueText(s.ASmp));
        add("ASmppath", valueText(s.ASmppath));
    }
    add("Randomizer", valueText(s.Randomizer));
    add("VarUseAn", valueText(s.VarUseAn));
    add("VarUseSecurity", valueText(s.VarUseSecurity));
    add("VarSecDelay", valueText(s.VarSecDelay));
    add("Clipping", valueText(s.Clipping));
    add("ClipKws", valueText(s.ClipKws));
    add("PM", QString());
    add("vRingMode", valueText(s.vRingMode));
    add("vDontShow", valueText(s.vDontShow));
    add("Xferme", valueText(s.Xferme));
    add("OnStartup", valueText(s.OnStartup));
    add("vPlaySleeps", valueText(s.vPlaySleeps));
    add("DejaSnoozed", number(s.DejaSnoozed));
    add("TipsOn", valueText(s.TipsOn));
    add("PlayBackMethod", valueText(s.PlayBackMethod));
    add("MediaPlayer", valueText(s.MediaPlayer));
    add("ClickSound", valueText(s.ClickSound));
    add("WarnedOfDoCon", valueText(s.WarnedOfDoCon));
    add("RemAlarmsONOFF", valueText(s.RemAlarmsONOFF));
    add("AutoUnMute", QString());
    // Copies of the first four slots for the support report; the record is their real store.
    for (size_t slot = 0; slot < 4; ++slot) {
        const QString digit = QString::number(slot);
        auto fixed = [](const QString& text, qsizetype n) {
            // A null text becomes n zero characters, while an empty but non-null one goes through
            // fixedText like any other.
            return text.isNull() ? QString(n, QChar(0)) : SettingsRecordFile::fixedText(text, n);
        };
        item(QStringLiteral("WS.SNDFile") + digit, fixed(r.presetFile[slot], 200));
        item(QStringLiteral("ws.sndtype") + digit, fixed(r.soundKind[slot], 80));
        item(QStringLiteral("fadein") + digit, number(r.fadeInOn[slot]));
        item(QStringLiteral("timeout") + digit, number(r.timeoutOn[slot]));
        item(QStringLiteral("timeoutdelay") + digit, number(r.timeoutDelay[slot]));
    }
    return line;
}

// One key is enough. The "#" in front and the " =" behind make the match cover a whole key: "#Dal
// =" is found, "#Dalx =" is not. Case counts, so "#volume =" is not found either.
bool holdsAnyKey(const QString& line)
{
    for (const char* key : kKeys) {
        if (line.contains(QStringLiteral("#") + QString::fromLatin1(key) + QStringLiteral(" =")))
            return true;
    }
    return false;
}

// Does not test whether the line holds settings at all and overwrites the state either way;
// holdsAnyKey answers that question.
void read(const QString& line, AppState& state)
{
    const Reader in(line);
    LineSettings& s = state.settings;

    s.ChoixConnexion = in.integer("ChoixConnexion");
    s.FirstTimer = in.integer("FirstTimer");
    s.delais = in.integer("delais");
    s.FAI = in.text("FAI");
    state.Heures = in.text("Heures");
    state.Minutes = in.text("minutes");
    s.x = in.text("x");
    const double hour = NumberText::leadingNumber(state.Heures);
    // A text without a number counts as 0, so an empty hour becomes "7", as do "0" and "13". An
    // hour in range keeps its text.
    if (hour < 1 || hour > 12)
        state.Heures = QStringLiteral("7");
    const double minute = NumberText::leadingNumber(state.Minutes);
    // An empty text counts as 0 and passes here; it gets its "00" from the padding at the end.
    if (minute < 0 || minute > 59)
        state.Minutes = QStringLiteral("00");
    s.Browser = in.text("Browser");
    s.DoCon = in.numberValue("DoCon");
    s.MessageAl = in.text("MessageAl");
    s.SorteDAlarmeVar = in.integer("SorteDAlarmeVar");
    // Only the hidden format option holds this one; giving it back keeps it across starts.
    const QString format = in.text("ChoixFormat");
    if (!format.isEmpty()) {
        const qint64 f = NumberText::wholeNumber(format);
        // A number out of range is ignored: "5" leaves the option already held in state as it was.
        if (f >= 0 && f <= 2)
            state.formatOption = static_cast<int>(f);
    }
    s.AMPMformat = in.integer("AMPMformat");
    s.SleepTout = in.integer("SleepTout");
    s.Dconn = in.integer("Dconn");
    s.Dal = in.integer("Dal");
    s.ISPwithClient = in.text("ISPwithClient");
    s.Volume = in.longValue("Volume");
    // Read back as well, so the player choice survives a restart.
    s.MP3player = in.textValue("MP3player");
    s.SnoozeDelay = in.longValue("SnoozeDelay");
    s.ASdelay = in.numberValue("ASdelay");
    s.ASYesNo = in.numberValue("ASYesNo");
    s.ASmp = in.numberValue("ASmp");
    s.ASmppath = in.textValue("ASmppath");
    s.Randomizer = in.textValue("Randomizer");
    s.VarUseAn = in.numberValue("VarUseAn");
    s.VarUseSecurity = in.numberValue("VarUseSecurity");
    s.VarSecDelay = in.numberValue("VarSecDelay");
    s.Clipping = in.textValue("Clipping");
    s.ClipKws = in.textValue("ClipKws");
    s.vRingMode = in.textValue("vRingMode");
    s.vDontShow = in.truthValue("vDontShow");
    s.Xferme = in.textValue("Xferme");
    s.OnStartup = in.numberValue("OnStartup");
    s.vPlaySleeps = in.textValue("vPlaySleeps");
    s.DejaSnoozed = in.integer("DejaSnoozed");
    s.TipsOn = in.numberValue("TipsOn");
    s.PlayBackMethod = in.textValue("PlayBackMethod");
    s.MediaPlayer = in.textValue("MediaPlayer");
    s.ClickSound = in.numberValue("ClickSound");
    s.WarnedOfDoCon = in.numberValue("WarnedOfDoCon");
    s.RemAlarmsONOFF = in.numberValue("RemAlarmsONOFF");

    // Simplifier gets a copy, so Browser keeps the text as read and build writes that text back,
    // not the display name.
    QString browserName = s.Browser;
    s.BrowserDisplayName = Simplifier(browserName);

    // The sign is dropped, so "-1" and "1" both become 1. The key was read as text above and turns
    // into a number here.
    s.Xferme = std::fabs(NumberText::leadingNumber(s.Xferme.toString()));
    s.vPlaySleeps = ReturnFalseTrue(s.vPlaySleeps);
    s.Randomizer = ReturnFalseTrue(s.Randomizer);

    // Only the lower end is bounded: a Volume of 0 or 399 becomes 400, and a larger one stays.
    if (s.Volume < 400)
        s.Volume = 400;

    // Pads the minutes to two digits: "5" and "05" both give 5 and then "05", and "30 min" gives
    // "30". The range test above must come first, or "75" would stay "75".
    const double m = NumberText::leadingNumber(state.Minutes);
    state.Minutes = m < 10 ? QStringLiteral("0") + NumberText::formatNumber(m) : NumberText::formatNumber(m);
}

}
