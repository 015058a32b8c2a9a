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

    void GetLinks(const QString& source, const QString& url);
    double GetPoints(const QString& w) const;
    void AnalyserKw(const QString& title);
    void EvaluerKw(const QString& title);
    void Retained_Click(int row);
    void Liste_DblClick(int row);
    // Writes "rejected.txt", "Selected.txt" and "keywords.txt" in the folder.
    void Finir_Click();

    static int Rindex(const QString& st, const QString& regexpr);
    static QString getcont(const QString& s);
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
