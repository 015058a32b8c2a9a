#include "core/tagged_line.h"

#include "core/cp1252.h"
#include "core/number_text.h"

namespace {

const QChar kPilcrow(0x00B6);
const QChar kSection(0x00A7);

QString lowerKeepingLength(const QString& text)
{
    QString out = text;
    for (QChar& ch : out)
        ch = ch.toLower();
    return out;
}

QString undoEscapes(QString value)
{
    for (int i = 0; i < 20; ++i) {
        const qsizetype s = value.indexOf(kSection);
        if (s < 0)
            break;
        value.replace(s, 1, QStringLiteral("&#149;"));
    }
    if (value.contains(QLatin1String("_chr_"))) {
        const qint64 code = NumberText::wholeNumber(value.mid(5));
        // A code that names no character leaves the value as written instead of failing.
        if (code >= 0 && code <= 255)
            value = fromCp1252(QByteArray(1, static_cast<char>(code)));
    }
    if (value == QLatin1String("__"))
        value = QStringLiteral("  ");
    if (value == QLatin1String("_"))
        value = QStringLiteral(" ");
    if (value == QLatin1String("_T"))
        value = QStringLiteral(" ") + QChar(8);
    return value;
}

// p: 0-based index of the search text in the line; endFrom: how many characters after p the
// terminators are looked for (2 for Contenu, 1 for the radio list's reader).
QString cutValue(const QString& ligne, qsizetype p, qsizetype searchLength, qsizetype endFrom)
{
    // 1-based positions, as the field rules are stated.
    const qsizetype pos = p + 1;
    const qsizetype fromIndex = pos + endFrom - 1;
    const qsizetype qi = ligne.indexOf(kPilcrow, fromIndex);
    const qsizetype hi = ligne.indexOf(QLatin1Char('#'), fromIndex);
    const qsizetype q = qi >= 0 ? qi + 1 : 0;
    const qsizetype h = hi >= 0 ? hi + 1 : 0;
    qsizetype e = h;
    if (q > h || q > pos + 2)
        e = q;
    QString value;
    if (e > 0) {
        const qsizetype length = e - pos - searchLength;
        if (length > 0)
            value = ligne.mid(p + searchLength, length);
    } else {
        value = ligne.mid(p + searchLength);
    }
    return undoEscapes(NumberText::trimBlanks(value));
}

}

QString Contenu(const QString& v, const QString& ligne)
{
    const QString search = QLatin1Char('#') + (v.size() == 1 ? v.toUpper() : v);
    const qsizetype p = ligne.indexOf(search, 0, Qt::CaseSensitive);
    if (p < 0)
        return {};
    return cutValue(ligne, p, search.size(), 2);
}

QString RecordField(const QString& tag, const QString& ligne)
{
    const QString search = QLatin1Char('#') + lowerKeepingLength(tag);
    const qsizetype p = lowerKeepingLength(ligne).indexOf(search, 0, Qt::CaseSensitive);
    if (p < 0)
        return {};
    return cutValue(ligne, p, search.size(), 1);
}
