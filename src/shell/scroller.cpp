/*
 * Decides what the message line shows and in which colour. AddLabMess filters and shortens a
 * message, then ScrollerScroll turns the stored text and level into labelText and colour. A click
 * shows the full text and puts the default message back through AddLabMess.
 */
#include "shell/scroller.h"

#include "core/app_state.h"
#include "core/support_contact.h"
#include "core/text_helpers.h"
#include "core/trap.h"

namespace {

// LabScroller_Click recognises this offer by the word "Questions?", so the two must change
// together.
const QString kLiveHelp = QStringLiteral("Questions? Write to us (click here)");

}

void Scroller::AddLabMess(QString& m, QString& level)
{
    trapped(QStringLiteral("AddLabMess"), [&](int& line) {
        AppState& s = AppState::instance();
        line = 1;
        // The flag drops one message and clears itself; m and level go back to the caller
        // unchanged.
        if (s.SkipNextMessage) {
            s.SkipNextMessage = false;
            return;
        }
        line = 2;
        // Music titles may not replace an alert; messages of other levels may.
        if (currentLevel == QLatin1String("alert") && level == QLatin1String("music"))
            return;
        line = 3;
        if (level == QLatin1String("normal"))
            level = QStringLiteral("regular");
        currentLevel = level;
        // Stored before the cut, because a click shows the whole text.
        fullMessage = m;
        line = 6;
        // 38 characters still fit whole; 39 become the first 18 plus a 20-character hint, again
        // 38.
        if (m.size() > 38)
            m = m.left(18) + QStringLiteral("... (Click for more)");
        displayText = m;
        ScrollerScroll();
    });
}

void Scroller::AddLabMess(const QString& m, const QString& level)
{
    QString message = m;
    QString lvl = level;
    AddLabMess(message, lvl);
}

void Scroller::ScrollerScroll()
{
    trapped(QStringLiteral("ScrollerScroll"), [&](int& line) {
        line = 1;
        QString t = displayText;
        line = 2;
        // An alert's own text is held back until the click. A level not listed here keeps the
        // previous colour.
        if (currentLevel == QLatin1String("alert")) {
            colour = QColor(255, 0, 0);
            t = QStringLiteral("IMPORTANT MESSAGE (Click For More)");
        } else if (currentLevel == QLatin1String("regular")) {
            colour = QColor(255, 125, 0);
        } else if (currentLevel == QLatin1String("music")) {
            colour = QColor(65, 187, 206);
        }
        line = 3;
        labelText = FitToWidth(t, textWidth(t), boxWidth);
    });
}

void Scroller::ResetDisplay(int FirstTimer)
{
    // A FirstTimer of 14 still gets the offer, 15 the greeting.
    if (FirstTimer > 14 || !SupportContact::offered())
        AddLabMess(QStringLiteral("Enjoy Solvane"), QStringLiteral("regular"));
    else
        AddLabMess(kLiveHelp, QStringLiteral("regular"));
}

void Scroller::LabScroller_Click(int FirstTimer, const std::function<void(const QString&)>& messageBox)
{
    trapped(QStringLiteral("LabScroller_Click"), [&](int& line) {
        line = 1;
        if (labelText.contains(QLatin1String("Questions?"))) {
            messageBox(liveHelpOffer());
            return;
        }
        line = 2;
        messageBox(fullMessage);
        // This comes after the box because the default message overwrites fullMessage.
        ResetDisplay(FirstTimer);
    });
}

QString Scroller::liveHelpOffer()
{
    return QStringLiteral("Questions about Solvane are welcome: write to ") + SupportContact::address()
        + QStringLiteral(".") + QStringLiteral("\n\n")
        + QStringLiteral("Use that address to: inquire on things you don't understand; report any "
                         "problem; or suggest new features.");
}
