#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The n-th token of text split at sep (1-based), trimmed. A separator directly after another one
// belongs to the next token, so 'a  b' gives "a", "b" and 'a   b' gives "a", "", "b". Empty for
// a token past the end or n below 1.
QString GetWordSep(const QString& text, const QString& sep, int n);

// The reminder vocabulary "datalang.txt": one word per line, "form = canonical = kind = form
// = more forms...". Lines 8 to 19 are the months in calendar order, lines 20 to 31 the repeat
// texts; other lines are free.
class Vocabulary {
public:
    struct Word {
        QString canonical;
        QString kind;
    };

    // The vocabulary of the file. A missing or damaged file gives the built-in month and repeat
    // lists (so the fields can still be filled by hand) and sets *error to a message for the user.
    static Vocabulary load(const QString& path, QString* error = nullptr);
    // The same from the file's lines; *problem tells what is wrong (empty when all is well).
    static Vocabulary fromLines(const QStringList& lines, QString* problem = nullptr);
    static Vocabulary builtIn();

    const QStringList& months() const { return m_months; }
    const QStringList& repeats() const { return m_repeats; }

    // The canonical word of word by the fields 1, 2 and 4; word itself when none matches.
    QString clean(const QString& word) const;
    // Whether the fields 1, 2 and 4 of some line hold word.
    bool hasForm(const QString& word) const { return m_clean.contains(word.toLower()); }
    // The kind and canonical word of word by the fields 1, 2 and 4 to 8; an empty kind when none.
    Word kindOf(const QString& word) const;
    // The kind code of a repeat text ("x", "w"), "" for none.
    QString kindCode(const QString& repeat) const;

private:
    void addLine(const QStringList& fields);

    QHash<QString, Word> m_clean;
    QHash<QString, Word> m_kind;
    QStringList m_months;
    QStringList m_repeats;
};

// The repeat texts the estimate knows, in the order of the repeat list.
const QStringList& repeatTexts();
// "January".."December".
const QStringList& monthNames();
