#pragma once

#include <QString>
#include <QStringList>

class PageOpener;

// The news clipping: harvests the headline links of a page, ranks those holding a keyword and
// learns keywords from the headlines the reader opens. The lists are those of the "News
// Selection For Today" window, in list-box order.
class Cliplet {
public:
    Cliplet(PageOpener& opener, QString folder);

    // Harvests the links of a page (source, fetched from url): each title of 25 characters or
    // more joins Liste, and one holding a keyword joins Retained, ranked by its words' points.
    void GetLinks(const QString& source, const QString& url);
    // The points of the keyword w (letter case ignored); 0 for a word that is none.
    double GetPoints(const QString& w) const;
    // The reader opened this title: it moves from Rejected to Selected, and its words are weighed.
    void AnalyserKw(const QString& title);
    // Weighs the words of a title: one in at least two selected titles becomes a keyword when it
    // is six times as frequent among them as among the rejected ones, and stops being one otherwise.
    void EvaluerKw(const QString& title);
    // Opens the headline of that row of Retained, and learns from it.
    void Retained_Click(int row);
    // Opens the headline of that row of Liste, and learns from it.
    void Liste_DblClick(int row);
    // Writes "rejected.txt", "Selected.txt" and "keywords.txt" in the folder.
    void Finir_Click();

    // Position (from 1) of the last of at most 10 occurrences of the text regexpr in st; 0 when none.
    static int Rindex(const QString& st, const QString& regexpr);
    // An attribute's value ("href = 'x'" gives x): after "=", unquoted, up to its end.
    static QString getcont(const QString& s);
    // The n-th (from 1) word of txt, between blanks and punctuation, trimmed; "" past the last.
    static QString GetWord(const QString& txt, int n);

    QStringList Liste;
    QStringList ListeInfo; // "#N <title>#U <address>", parallel to Liste
    QStringList Rejected;
    QStringList Selected;
    QStringList Keywords; // "#K <word>#P <points>" entries, and learned words
    QStringList RetainedBase; // "#P <points>#N <title>#U <address>", highest points first
    QStringList Retained; // parallel to RetainedBase: the titles
    QString RetainedSeen;

    static inline const QString kWindowTitle = QStringLiteral("News Selection For Today");
    static inline const QString kFinirCaption = QStringLiteral("&Finir");

private:
    void openAndLearn(const QString& entry, const QString& title);

    PageOpener& m_opener;
    QString m_folder;
};
