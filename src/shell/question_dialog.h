#pragma once

#include "alarm/question_window.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The wake-up enforcement question: modeless, so the alarm keeps ringing while it is open.
class QuestionDialog final : public QDialog, public QuestionWindow {
    Q_OBJECT
public:
    // onAnswer receives the typed text when OK is pressed (AlarmEngine::OK_Click).
    explicit QuestionDialog(std::function<void(const QString&)> onAnswer, QWidget* parent = nullptr);

    void showWindow() override;
    void setQuestion(const QString& question) override;
    void clearAnswer() override;
    void hideWindow() override;

    QString questionText() const;
    QLineEdit* answerBox() const { return m_answer; }
    QPushButton* okButton() const { return m_ok; }

private:
    std::function<void(const QString&)> m_onAnswer;
    QLabel* m_question;
    QLineEdit* m_answer;
    QPushButton* m_ok;
};
