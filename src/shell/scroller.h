#pragma once

#include <QColor>
#include <QString>

#include <functional>

// The one-line message display of the main window. Holds what the line shows; the window
// draws labelText in colour.
class Scroller {
public:
    // Width in pixels of a text in the line's font; the line is boxWidth pixels wide.
    std::function<int(const QString&)> textWidth = [](const QString& t) { return int(t.size()) * 7; };
    int boxWidth = 239;

    // Posts m at level ("alert", "regular", "normal", "music"). "normal" comes back as
    // "regular" and a long m comes back cut, as the callers expect.
    void AddLabMess(QString& m, QString& level);
    void AddLabMess(const QString& m, const QString& level);
    // Posts the default message: the live-help offer during the first uses, then a greeting.
    void ResetDisplay(int FirstTimer);
    // A click on the line: shows the live-help offer, or the whole message and then the
    // default message.
    void LabScroller_Click(int FirstTimer, const std::function<void(const QString&)>& messageBox);

    QString currentLevel;
    QString fullMessage;
    QString displayText;
    QString labelText;
    QColor colour { 0, 192, 0 }; // the line's design colour until the first message

    static QString liveHelpOffer();

private:
    void ScrollerScroll();
};
