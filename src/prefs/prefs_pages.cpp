#include "prefs/prefs_pages.h"

#include "prefs/settings_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace PrefsPages {

QString heading(Place place)
{
    switch (place) {
    case Newspapers:
        return QStringLiteral("Newspapers");
    case Reminders:
        return QStringLiteral("Additional Alarms and Reminders");
    case Connection:
        return QStringLiteral("Internet Connection Options");
    case Playlists:
        return QStringLiteral("Playlists");
    case PlaceCount:
        break;
    }
    return {};
}

}

void chainTabStops(QWidget* after, const QList<QWidget*>& parts)
{
    QList<QWidget*> stops;
    for (QWidget* part : parts) {
        if (!part)
            continue;
        // The focus chain runs through every widget of the window once.
        QWidget* w = part;
        do {
            if ((w == part || part->isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus))
                stops << w;
            w = w->nextInFocusChain();
        } while (w && w != part);
    }
    // `after` takes the focus for the moment the order is set: Qt leaves a widget where it is
    // when Tab already reaches it, also round the end of a chain, which is no order for a page
    // that later joins its window's chain from its start.
    const Qt::FocusPolicy policy = after->focusPolicy();
    if (!(policy & Qt::TabFocus))
        after->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = after;
    for (QWidget* stop : std::as_const(stops)) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
    after->setFocusPolicy(policy);
}

HeadingPage::HeadingPage(const QString& heading, QWidget* parent)
    : SettingsPage(parent)
{
    auto* label = new QLabel(heading, this);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 4, 8, 4);
    l->addWidget(label);
    l->addStretch(1);
}
