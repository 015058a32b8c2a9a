#include "reminders/countdown_box.h"

#include "reminders/countdown.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>

namespace {
// The prompt's width in average characters: a paragraph that reads at a glance.
constexpr int kPromptColumns = 64;
}

QInputDialog* makeCountdownBox(QWidget* parent)
{
    auto* box = new QInputDialog(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(Countdown::title());
    box->setLabelText(Countdown::prompt());
    box->setInputMode(QInputDialog::TextInput);
    box->setAccessibleName(Countdown::title());
    if (auto* edit = box->findChild<QLineEdit*>())
        edit->setAccessibleName(QStringLiteral("Countdown minutes"));
    if (auto* prompt = box->findChild<QLabel*>()) {
        prompt->setWordWrap(true);
        prompt->setFixedWidth(kPromptColumns * prompt->fontMetrics().averageCharWidth());
    }
    box->adjustSize();
    return box;
}
