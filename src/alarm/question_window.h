#pragma once

#include <QString>

// The small modeless window that shows a wake-up enforcement question. The shell implements
// it; its OK button hands the typed answer to AlarmEngine::OK_Click.
class QuestionWindow {
public:
    virtual ~QuestionWindow() = default;
    virtual void showWindow() = 0;
    virtual void setQuestion(const QString& question) = 0;
    virtual void clearAnswer() = 0;
    virtual void hideWindow() = 0;
};
