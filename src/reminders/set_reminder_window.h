#pragma once

#include "reminders/vocabulary.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class ReminderHost;
namespace ReminderLine {
struct Fields;
}

// "Set a reminder": a sentence read as it is typed, or the fields set by hand; OK stores it.
class SetReminderWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(SetReminderWindow)

public:
    explicit SetReminderWindow(ReminderHost& host, QWidget* parent = nullptr);

    // What is wrong with the vocabulary file, empty when it loaded well.
    QString vocabularyProblem() const { return m_vocabularyProblem; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A fixed size with room for every state: the longest message of the checks, what was
    // understood on a few lines.
    void fitLongestState();
    void Analang(const QString& text);
    void DispatchRemType();
    // "Reoccurring" chosen, by click, key or screen reader: it takes the first repeat entry when
    // none is chosen yet.
    void occurrenceChosen(int index);
    void OK_Click();
    ReminderLine::Fields fields() const;
    void showFields(const ReminderLine::Fields& f);

    ReminderHost& m_host;
    Vocabulary m_vocab;
    QString m_vocabularyProblem;
    bool m_activated = false;

    QLineEdit* m_naText;
    QLabel* m_result;
    QLabel* m_notice;
    QComboBox* m_remType;
    QRadioButton* m_fixed;
    QRadioButton* m_reoccurring;
    QComboBox* m_remRepeat;
    QLineEdit* m_remYear;
    QComboBox* m_reMonth;
    QComboBox* m_remDay;
    QLineEdit* m_remH;
    QLineEdit* m_remM;
    QRadioButton* m_am;
    QRadioButton* m_pm;
    QPlainTextEdit* m_reMess;
};
