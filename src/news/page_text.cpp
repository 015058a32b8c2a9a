/*
 * These string routines keep no shared state; each takes text and either returns a changed copy or
 * edits its argument in place. The cleaners look for one tag or character at a time under a round
 * limit, so what lies past the limit comes back as it was. The splitters cut at the first
 * separator and give an empty string when there is none. The last three rewrite characters to suit
 * the place the text goes next.
 */
#include "news/page_text.h"

#include "core/number_text.h"

namespace PageText {

QString OterTags(QString txt)
{
    qsizetype p = 0;
    for (int round = 0; round < 10000; ++round) {
        // Removal pulls the following text back to p, so the search goes on from there: "a<b>c<d"
        // becomes "ac<d", then the open tag cuts it to "ac".
        p = txt.indexOf(QLatin1Char('<'), p);
        if (p < 0)
            break;
        const qsizetype q = txt.indexOf(QLatin1Char('>'), p);
        if (q > p) {
            txt.remove(p, q - p + 1);
        } else {
            txt.truncate(p);
            break;
        }
    }
    return txt;
}

QString CleanerGen(const QString& s)
{
    // Blanking never creates an occurrence, so the first occurrence of each kind only moves
    // forward: each kind keeps its own search position.
    QString buffer = s;
    const QString kinds[]
        = { QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral(";"), QStringLiteral("\"") };
    // A position of -1 retires a kind with no occurrence left. Each pass blanks at most one of
    // each kind, so of 150 semicolons the last 50 stay.
    qsizetype from[4] = { 0, 0, 0, 0 };
    for (int pass = 0; pass < 100; ++pass) {
        bool any = false;
        for (int k = 0; k < 4; ++k) {
            if (from[k] < 0)
                continue;
            const qsizetype p = buffer.indexOf(kinds[k], from[k]);
            if (p < 0) {
                from[k] = -1;
                continue;
            }
            // CR LF becomes two blanks, which keeps the saved positions of the other kinds valid.
            for (qsizetype i = 0; i < kinds[k].size(); ++i)
                buffer[p + i] = QLatin1Char(' ');
            from[k] = p;
            any = true;
        }
        if (!any)
            break;
    }
    return buffer;
}

QString CleanerNom(QString n)
{
    for (int round = 0; round < 100; ++round) {
        const qsizetype p = n.indexOf(QLatin1Char('<'));
        if (p < 0)
            break;
        const qsizetype q = n.indexOf(QLatin1Char('>'), p);
        if (q <= p)
            break; // every further round meets the same "<" and changes nothing
        n.remove(p, q - p + 1);
    }
    return NumberText::trimBlanks(n);
}

QString CleanerEx(QString t)
{
    for (int round = 0; round < 10; ++round) {
        const qsizetype p = t.indexOf(QLatin1Char('"'));
        if (p < 0)
            break;
        // A blanked quote no longer matches, so the next search from the start finds the following
        // one; an eleventh stays.
        t[p] = QLatin1Char(' ');
    }
    return NumberText::trimBlanks(t);
}

void TronquerPass(QString& PageBuffer)
{
    const qsizetype p = PageBuffer.indexOf(kEndMarker);
    if (p >= 0)
        PageBuffer.truncate(p);
}

QString GetName(const QString& entry)
{
    const qsizetype p = entry.indexOf(QLatin1Char('@'));
    if (p < 0)
        return QString();
    return NumberText::trimBlanks(entry.left(p));
}

QString ExURL(const QString& line)
{
    const qsizetype p = line.indexOf(QLatin1String(" ##"));
    if (p < 0)
        return QString();
    // Skips the three characters of the separator. The address is not trimmed, unlike the title.
    return line.mid(p + 3);
}

QString ExTitre(const QString& line)
{
    const qsizetype p = line.indexOf(QLatin1String(" ##"));
    if (p < 0)
        return QString();
    return NumberText::trimBlanks(line.left(p));
}

QString htmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    // A single pass over the source, so the "&" of an entity just written is not escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString tagFieldSafe(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == QLatin1Char('#') || c == QChar(0xB6) || c == QChar(0xA7))
            c = QLatin1Char(' ');
    }
    out.replace(QLatin1String("_chr_"), QLatin1String("_chr "));
    return out;
}

QString tagAddressSafe(const QString& address)
{
    QString out = address;
    const qsizetype hash = out.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        out.truncate(hash);
    out.replace(QChar(0xB6), QLatin1String("%C2%B6"));
    out.replace(QChar(0xA7), QLatin1String("%C2%A7"));
    // Encoding the first underscore is enough to break the escape: "a_chr_b" becomes "a%5Fchr_b",
    // which decodes to the same address.
    out.replace(QLatin1String("_chr_"), QLatin1String("%5Fchr_"));
    return out;
}

}
