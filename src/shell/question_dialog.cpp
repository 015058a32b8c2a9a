/*
 * Builds a small window that stays on top, shows a question and hands the typed answer to a
 * callback. Pressing OK only reports the text: closing the window, clearing the field or asking
 * again is left to the callback and the other callers.
 */
#include "shell/question_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QuestionDialog::QuestionDialog(std::function<void(const QString&)> onAnswer, QWidget* parent)
    : QDialog(parent)
    , m_onAnswer(std::move(onAnswer))
    , m_question(new QLabel(this))
    , m_answer(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("O&K"), this))
{
    setWindowTitle(QStringLiteral("Wake up enforcement question:"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setStyleSheet(QStringLiteral("QDialog { background: #ffff80; }"
                                 "QPushButton { background: #e02020; color: white; font-weight: bold;"
                                 " padding: 4px 18px; }"));
    m_question->setWordWrap(true);
    m_question->setTextInteractionFlags(Qt::NoTextInteraction); // the series must be typed, not copied
    // Enter in the answer field presses OK as well.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_question);
    layout->addWidget(m_answer);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    resize(380, 170);

    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw. The text is passed as typed, untrimmed and
        // possibly empty.
        if (m_onAnswer)
            m_onAnswer(m_answer->text());
    });
}

void QuestionDialog::showWindow()
{
    show();
    raise();
    activateWindow();
    // Focus goes to the answer field so that typing can start without a click.
    m_answer->setFocus();
}

void QuestionDialog::setQuestion(const QString& question)
{
    m_question->setText(question);
}

void QuestionDialog::clearAnswer()
{
    m_answer->clear();
}

void QuestionDialog::hideWindow()
{
    hide();
}

QString QuestionDialog::questionText() const
{
    return m_question->text();
}
