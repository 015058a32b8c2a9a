/*
 * Turns a page's HTML into link entries, and reads those entries back. Extraire walks the page
 * once from front to back, finding each address in a lower-case copy and cutting it from the
 * original at the same positions. An address is cleaned, joined to the page's own address when
 * relative, filtered and checked for duplicates before it is stored with its title. titre, Adresse
 * and nom split a stored entry at kNoTitle, so they depend on the exact layout Extraire writes.
 */
#include "news/link_extractor.h"

#include "core/number_text.h"
#include "news/news_context.h"
#include "news/page_text.h"

#include <QSet>

#include <algorithm>

namespace {

bool startsWithScheme(const QString& u)
{
    // "https://...", "ftp://...": a full address of its own, never joined to the page's base.
    const qsizetype colon = u.indexOf(QLatin1String("://"));
    if (colon <= 0)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = u[i];
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (i > 0
                && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
                    || c == QLatin1Char('-') || c == QLatin1Char('.')));
        if (!ok)
            return false;
    }
    return true;
}

}

// The next occurrence of one character at or after a position that only grows: each search
// starts where the last one ended, so a long page is scanned once per character kind.
class NextOf {
public:
    // Keeps a reference to the text, which must outlive this object.
    NextOf(const QString& text, QChar c)
        : m_text(text)
        , m_char(c)
    {
    }
    // Returns the remembered position while it is still at or after `from`, and searches again
    // only once it has been passed. A failed search is final, so the character is never looked for
    // again. Callers must not go back to a smaller `from`: they would get the later position.
    qsizetype at(qsizetype from)
    {
        if (m_pos == kNone)
            return -1;
        if (m_pos < from) {
            m_pos = m_text.indexOf(m_char, from);
            if (m_pos < 0) {
                m_pos = kNone;
                return -1;
            }
        }
        return m_pos;
    }

private:
    static constexpr qsizetype kNone = -1;
    const QString& m_text;
    QChar m_char;
    qsizetype m_pos = -2;
};

// QString::toLower can change the length, as with the dotted capital I, which becomes two
// characters; converting each code unit alone cannot.
QString lowerSameLength(const QString& text)
{
    QString out(text.size(), Qt::Uninitialized);
    const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = from[i];
        if (u < 0x80)
            to[i] = (u >= 'A' && u <= 'Z') ? char16_t(u + ('a' - 'A')) : u;
        else
            to[i] = QChar(u).toLower().unicode();
    }
    return out;
}

void Extraire(NewsContext& ctx)
{
    const QString excluded = QStringLiteral(".exe");
    bool framesMode = false;
    QString key = QStringLiteral("href=");

    const QString w = ctx.PageBuffer; // our own copy: a fetch meanwhile cannot disturb it
    const QString lw = lowerSameLength(w);

    if ((lw.contains(QLatin1String("if (window != top)")) && lw.contains(QLatin1String("top.location.href")))
        || w.contains(QLatin1String("if (self.parent.frames.length != 0)")))
        ctx.FrameBusting = true;

    if (lw.contains(QLatin1String("<frameset"))) {
        framesMode = true;
        key = QStringLiteral("src=");
        ctx.FramesetFound = true;
    }

    // Seeding from Liste2 prevents an address collected by an earlier call from being listed
    // twice.
    QSet<QString> known;
    for (const QString& item : std::as_const(ctx.Liste2))
        known.insert(Adresse(item));

    // Each cursor is asked at a fixed offset from s, and s only grows, so the requests never go
    // backwards.
    NextOf quote(w, QLatin1Char('"'));
    NextOf blank(w, QLatin1Char(' '));
    NextOf closing(w, QLatin1Char('>'));
    NextOf apostrophe(w, QLatin1Char('\''));
    NextOf closingApostrophe(w, QLatin1Char('\''));

    // The working copy is w from `s` on; it only ever shrinks from the front.
    qsizetype s = 0;
    const qsizetype n = w.size();
    while (s < n) {
        const qsizetype p = lw.indexOf(key, s);
        if (p < 0)
            break;
        // For "href=" this lands on the first character of the value, quote included. "src=" is
        // one shorter, so the same step also passes its opening quote.
        s = p + 5;
        // An unquoted frame address keeps its first letter: only a quote is skipped there.
        if (framesMode && p + 4 < n && w[p + 4] != QLatin1Char('"') && w[p + 4] != QLatin1Char('\''))
            s = p + 4;
        if (s >= n)
            break;

        // End of the address, relative to s.
        qsizetype end = -1;
        auto consider = [&](qsizetype pos) {
            if (pos >= 0 && (end < 0 || pos - s < end))
                end = pos - s;
        };
        const bool apostropheQuoted = w[s] == QLatin1Char('\'');
        if (apostropheQuoted) {
            // A value in apostrophes runs to the closing one.
            consider(closingApostrophe.at(s + 1));
        } else {
            // The nearest mark ends the address. The quote search begins 8 characters on so that
            // the opening quote at s is not taken for the end.
            consider(quote.at(s + 8));
            consider(blank.at(s));
            consider(closing.at(s));
            consider(apostrophe.at(s));
        }
        if (end < 0)
            continue;

        QString u = w.mid(s, end);
        if (apostropheQuoted)
            u.remove(0, 1);
        if (lowerSameLength(u).contains(QLatin1String("a href=")))
            u.remove(0, 7);
        u = PageText::CleanerEx(u);
        const QString lu = lowerSameLength(u);
        if (lu.contains(QLatin1String("mailto:")) || lu.contains(QLatin1String("javascript:"))
            || u.startsWith(QLatin1Char('#')))
            continue;
        if (!lu.contains(QLatin1String("http://")) && !startsWithScheme(u)) {
            if (u.startsWith(QLatin1Char('/')))
                u = Domaine(ctx.editaddress) + u.mid(1);
            else
                u = DernSlash(ctx.editaddress) + u;
        }

        const qsizetype g = closing.at(s);
        if (g >= 0)
            s = g + 1;
        // The title is the text between the tag's ">" and the next "</". When no "</" is left, the
        // scan ends without storing this link.
        const qsizetype c = w.indexOf(QLatin1String("</"), s);
        if (c < 0)
            break;
        QString t = PageText::CleanerGen(PageText::CleanerNom(w.mid(s, c - s)));

        if (u.right(6).contains(excluded) || lowerSameLength(u.left(7)) != QLatin1String("http://")
            || u.contains(QLatin1Char(';')))
            continue;
        // Compared as it is stored, so two spellings that clean alike are listed once.
        u = PageText::CleanerGen(u);
        if (known.contains(u))
            continue;
        known.insert(u);

        if (framesMode)
            ctx.Frames.append(u);
        else if (t > QLatin1String("!"))
            ctx.Liste2.append(t + QLatin1String("     ") + kNoTitle + QLatin1Char(' ') + u);
        else
            ctx.Liste2.append(kNoTitle + QLatin1Char(' ') + u);
    }
}

QString Domaine(const QString& a)
{
    const qsizetype p = a.indexOf(QLatin1Char('/'), 7);
    if (p < 0)
        return a + QLatin1Char('/');
    return a.left(p + 1);
}

QString DernSlash(const QString& a)
{
    if (a.size() < 8)
        return QString();
    for (qsizetype i = a.size() - 1; i >= 7; --i) {
        if (a[i] == QLatin1Char('/') || a[i] == QLatin1Char('\\'))
            return a.left(i + 1);
    }
    if (a.contains(QLatin1Char('.')))
        return a + QLatin1Char('/');
    return QString();
}

QString titre(const QString& e)
{
    const qsizetype p = e.indexOf(kNoTitle);
    if (p < 0)
        return QString();
    return NumberText::trimBlanks(e.left(p));
}

QString Adresse(const QString& e)
{
    const qsizetype p = e.indexOf(kNoTitle);
    if (p < 0)
        return e;
    // Skips the nine characters of kNoTitle and the blank after it.
    return e.mid(p + 10);
}

// Gives the text to display: the title, or the whole entry when the title is under two characters,
// with up to ten line feeds turned into blanks.
QString nom(const QString& e)
{
    QString taken = e;
    const qsizetype p = e.indexOf(kNoTitle);
    if (p >= 0) {
        taken = NumberText::trimBlanks(e.left(p));
        if (taken.size() < 2)
            taken = e;
    }
    for (int i = 0; i < 10; ++i) {
        const qsizetype lf = taken.indexOf(QLatin1Char('\n'));
        if (lf < 0)
            break;
        taken[lf] = QLatin1Char(' ');
    }
    return taken;
}
