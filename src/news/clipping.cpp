/*
 * Picks headline links out of a page's HTML, ranks those that match a keyword and adjusts the
 * keywords from what the reader opens. GetLinks puts headlines in Liste, ListeInfo and Rejected,
 * and scored matches in RetainedBase and Retained. A click on a row opens the address held at the
 * same row of the companion list, then hands the title to AnalyserKw, which moves it from Rejected
 * to Selected. EvaluerKw weighs those two lists against each other to add or drop words in
 * Keywords, which later GetLinks calls match against.
 */
#include "news/clipping.h"

#include "core/number_text.h"
#include "core/tagged_line.h"
#include "core/text_file.h"
#include "news/link_extractor.h"
#include "news/page_opener.h"
#include "news/page_text.h"

#include <QSet>

namespace {

bool isSeparator(QChar c)
{
    switch (c.unicode()) {
    case ' ':
    case ',':
    case '.':
    case '-':
    case '?':
    case ':':
    case '(':
    case ')':
    case '"':
        return true;
    default:
        return false;
    }
}

}

Cliplet::Cliplet(PageOpener& opener, QString folder)
    : m_opener(opener)
    , m_folder(std::move(folder))
{
}

int Cliplet::Rindex(const QString& st, const QString& regexpr)
{
    qsizetype start = 0;
    int result = 0;
    for (int i = 0; i < 10; ++i) {
        const qsizetype p = st.indexOf(regexpr, start);
        if (p < 0)
            break;
        result = static_cast<int>(p + 1);
        start = p + 2;
    }
    return result;
}

// Takes what follows the first "=", drops one opening quote, then cuts at the nearest quote,
// apostrophe, blank or ">": href="a.htm" class=x gives a.htm. Without "=" the result is empty.
QString Cliplet::getcont(const QString& s)
{
    const qsizetype eq = s.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QString();
    QString v = NumberText::trimBlanks(s.mid(eq + 1));
    if (v.startsWith(QLatin1Char('\'')) || v.startsWith(QLatin1Char('"')))
        v.remove(0, 1);
    for (const QChar end : { QLatin1Char('"'), QLatin1Char('\''), QLatin1Char(' '), QLatin1Char('>') }) {
        const qsizetype p = v.indexOf(end);
        if (p >= 0)
            v.truncate(p);
    }
    return v;
}

// Words count from 1. Neighbouring separators enclose an empty piece: in "Oil, gas" word 1 is
// "Oil", word 2 is empty and word 3 is "gas". A number past the end also gives an empty string, so
// callers cannot tell the two apart.
QString Cliplet::GetWord(const QString& txt, int n)
{
    if (n < 1)
        return QString();
    int piece = 1;
    qsizetype start = 0;
    for (qsizetype i = 1; i < txt.size() && piece < 10000; ++i) {
        if (!isSeparator(txt[i]))
            continue;
        if (piece == n)
            return NumberText::trimBlanks(txt.mid(start, i - start));
        ++piece;
        start = i + 1;
    }
    if (piece == n)
        return NumberText::trimBlanks(txt.mid(start));
    return QString();
}

double Cliplet::GetPoints(const QString& w) const
{
    const QString W = w.toUpper();
    for (const QString& item : Keywords) {
        if (Contenu(QStringLiteral("K"), item.toUpper()) == W)
            return NumberText::leadingNumber(Contenu(QStringLiteral("P"), item));
    }
    return 0;
}

void Cliplet::GetLinks(const QString& source, const QString& url)
{
    const int b = Rindex(url, QStringLiteral("/"));
    QString base = url.left(b);
    QString host;
    const qsizetype d = url.indexOf(QLatin1Char('/'), 7);
    if (d >= 0) {
        host = url.left(d + 1);
    } else {
        host = url + QLatin1Char('/');
        base = host;
    }

    const QString src = lowerSameLength(source);
    qsizetype p = 0; // 0-based: the next search starts one character after the last find
    for (int round = 0; round < 100000; ++round) {
        const qsizetype at = src.indexOf(QLatin1String("href"), p + 1);
        if (at < 0)
            break;
        p = at;
        if (!src.mid(at, 10).contains(QLatin1Char('=')))
            continue;
        const qsizetype g = src.indexOf(QLatin1Char('>'), at);
        const qsizetype e = src.indexOf(QLatin1String("</a>"), at);
        // A missing "</a>" leaves e at -1, so the second test drops that case too.
        if (g < 0 || e < g)
            continue;
        const QString t = PageText::OterTags(source.mid(g + 1, e - g - 1));
        QString h = getcont(source.mid(at, g - at));
        if (h.size() > 1) {
            if (h.startsWith(QLatin1Char('/')))
                h = host + h.mid(1);
            if (h.left(4) != QLatin1String("http"))
                h = base + h;
        }
        if (t.size() < 25 || t.startsWith(QLatin1Char('\r')))
            continue;

        // Page text goes into tagged lines made safe: it cannot add or end a field.
        const QString entryTitle = PageText::tagFieldSafe(t);
        const QString entryAddress = PageText::tagAddressSafe(h);
        // RetainedSeen is one long string of retained titles and addresses, searched by substring.
        // It keeps a retained headline from being listed again, and stops the keyword loop below
        // from inserting the same link once per matching keyword.
        if (!RetainedSeen.contains(t)) {
            Liste.append(t);
            ListeInfo.append(QStringLiteral("#N ") + entryTitle + QStringLiteral("#U ") + entryAddress);
            Rejected.append(t);
        }
        const QString lt = t.toLower();
        for (const QString& item : std::as_const(Keywords)) {
            const QString k = Contenu(QStringLiteral("K"), item.toUpper()).toLower();
            if (k.size() <= 1 || !lt.contains(k) || RetainedSeen.contains(t) || RetainedSeen.contains(h))
                continue;
            double points = 0;
            for (int n = 1; n <= 100; ++n)
                points += GetPoints(GetWord(t, n));
            const QString entry = QStringLiteral("#P ") + NumberText::formatNumber(points)
                + QStringLiteral("#N ") + entryTitle + QStringLiteral("#U ") + entryAddress;
            // The entry goes before the first one with equal or fewer points, which keeps the
            // order descending and puts the newest first among equals: a new 3 joins 5, 3 at index
            // 1.
            qsizetype pos = RetainedBase.size();
            for (qsizetype i = 0; i < RetainedBase.size(); ++i) {
                if (NumberText::leadingNumber(Contenu(QStringLiteral("P"), RetainedBase[i])) <= points) {
                    pos = i;
                    break;
                }
            }
            RetainedBase.insert(pos, entry);
            Retained.clear();
            for (const QString& r : std::as_const(RetainedBase))
                Retained.append(Contenu(QStringLiteral("N"), r));
            RetainedSeen += t + h;
        }
    }
}

void Cliplet::AnalyserKw(const QString& title)
{
    // Both lists must be updated before EvaluerKw runs, because it computes its shares from them.
    const QString lower = title.toLower();
    Rejected.removeIf([&](const QString& r) { return r.toLower() == lower; });
    Selected.append(title);
    EvaluerKw(title);
}

void Cliplet::EvaluerKw(const QString& title)
{
    for (int n = 1; n <= 100; ++n) {
        const QString w = GetWord(title, n);
        if (w.isEmpty())
            break;
        qsizetype s = 0;
        for (const QString& entry : std::as_const(Selected))
            s += entry.contains(w) ? 1 : 0;
        if (s < 2)
            continue;
        // A word is a keyword when its share of opened headlines exceeds six times its share of
        // rejected ones. Found in 3 of 10 opened and 2 of 100 rejected, it passes, 0.3 against
        // 0.12; at 6 of 100 the bar is 0.36 and it is removed. Selected cannot be empty here,
        // since s is at least 2.
        const double rs = static_cast<double>(s) / static_cast<double>(Selected.size());
        qsizetype r = 0;
        for (const QString& entry : std::as_const(Rejected))
            r += (entry.contains(w) && entry > QLatin1String("!")) ? 1 : 0;
        const double rr
            = Rejected.isEmpty() ? 0.0 : static_cast<double>(r) / static_cast<double>(Rejected.size());
        const bool keyword = rs > 6 * rr;
        const QString lw = w.toLower();
        if (keyword && Keywords.contains(lw))
            continue;
        if (!keyword)
            Keywords.removeAll(lw);
        else
            Keywords.append(lw);
    }
}

void Cliplet::openAndLearn(const QString& entry, const QString& title)
{
    m_opener.MontrerPage(Contenu(QStringLiteral("U"), entry), 1);
    AnalyserKw(title.toLower());
}

void Cliplet::Retained_Click(int row)
{
    if (row < 0 || row >= Retained.size())
        return;
    openAndLearn(RetainedBase.value(row), Retained[row]);
}

void Cliplet::Liste_DblClick(int row)
{
    if (row < 0 || row >= Liste.size())
        return;
    openAndLearn(ListeInfo.value(row), Liste[row]);
}

void Cliplet::Finir_Click()
{
    Liste.append(Retained);
    // The count is taken beforehand so that words appended during the pass are not visited, and
    // the bounds test inside covers a list that has become shorter.
    const qsizetype count = Keywords.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (i < Keywords.size()) {
            const QString keyword = Keywords[i]; // EvaluerKw changes the list
            EvaluerKw(keyword);
        }
    }
    TextFile::writeLines(m_folder + QStringLiteral("/rejected.txt"), Rejected);
    TextFile::writeLines(m_folder + QStringLiteral("/Selected.txt"), Selected);
    QStringList once;
    QSet<QString> seen;
    for (const QString& k : std::as_const(Keywords)) {
        if (!seen.contains(k)) {
            seen.insert(k);
            once.append(k);
        }
    }
    TextFile::writeLines(m_folder + QStringLiteral("/keywords.txt"), once);
}
