#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class NewsPort;
class NewsWaiter;
struct AppState;

// Opens one address for the user. Every part of the program that shows a web page, an e-mail
// address or one of the program's own pages goes through one of these.
class PageOpener {
public:
    virtual ~PageOpener() = default;
    // EtatF: the window style a browser program is asked for, 1 normal, 3 maximised, 0 default
    // (maximised). False when the address was refused or could not be opened.
    virtual bool MontrerPage(const QString& a, int EtatF) = 0;
};

// Starts a program with an argument list (never through a shell).
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // windowStyle is what the caller asked for; programs on this desktop choose their own.
    virtual bool startDetached(const QString& program, const QStringList& arguments, int windowStyle) = 0;
};

class QProcessStarter final : public ProgramStarter {
public:
    bool startDetached(const QString& program, const QStringList& arguments, int windowStyle) override;
};

// Where DetectBrowser looks: the desktop's default web browser first, then each candidate
// program in each folder (browser order wins over folder order).
struct BrowserSearch {
    QStringList names; // program names, in order of preference
    QStringList folders; // folders, in order
    static BrowserSearch standard();
};

// The address part of "<name> @ <address>": the trimmed text after the first "@", "" without one.
QString GetURL(const QString& entry);

// The address as something this program may open: web (http, https) and e-mail addresses, and
// files of the program's own folders. Empty (with *why) for anything else.
QString checkedAddress(const QString& a, QString* why = nullptr);

// The program named by the desktop's default web-browser entry (XDG mimeapps.list and its
// desktop file), resolved to a full path; "DEFAULT" when the entry's command is more than a
// program and its address, or names no program found; "" when the desktop has no default.
QString desktopDefaultBrowser();

// The newspaper opener and the browser setting: `Browser` is a program path, or "DEFAULT" for
// the desktop's own opener.
class NewsOpener final : public PageOpener {
public:
    NewsOpener(AppState& state, NewsPort& port, NewsWaiter& waiter, ProgramStarter& starter,
        BrowserSearch search = BrowserSearch::standard());

    bool MontrerPage(const QString& a, int EtatF) override;
    // Opens the address through the desktop's own opener, after the same address checks.
    bool MontrerPageDefault(const QString& a);
    // Opens every newspaper of the list, three seconds apart, until the alarm is stopped.
    void AfficherNews();
    // Sets Browser: the desktop's default web browser, else the first candidate program found.
    void DetectBrowser();
    // The file chooser's answer ("cancel" or a path). False when nothing changed.
    bool ChangeBrowser(const QString& chosen);

private:
    void refuse(const QString& a, const QString& why);

    AppState& m_state;
    NewsPort& m_port;
    NewsWaiter& m_waiter;
    ProgramStarter& m_starter;
    BrowserSearch m_search;
};

inline const QString kDefaultBrowser = QStringLiteral("DEFAULT");
