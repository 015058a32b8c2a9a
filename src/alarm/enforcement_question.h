#pragma once

#include <QString>

#include <functional>
#include <random>

class QuestionWindow;

// The wake-up enforcement question: a series of characters to type back or a small formula to
// solve. Holds the question and its expected answer; the window only shows them.
class EnforcementQuestion {
public:
    enum class Check { Wrong, TrialRight, Right };

    explicit EnforcementQuestion(QuestionWindow* window = nullptr);

    // Draws uniform numbers in [0, 1); reseeded from the seconds since midnight before each
    // question. Tests may replace it.
    std::function<double()> random;

    void AskStr();
    void AskEq();
    void AskThis(const QString& question, const QString& answer);
    // Compares the typed answer with the expected one (exact, case-sensitive, untrimmed),
    // clears the answer box and hides the window. The caller acts on the result.
    Check OK_Click(const QString& answer);

    QString Question() const { return m_question; }
    QString GoodAnswer() const { return m_goodAnswer; }
    bool shown() const { return m_shown; }

    // The series of characters of a level: 25 characters of codes 33..122 without "," and "`",
    // cut to 5 (level 0) or 12 (level 1).
    static QString buildSeries(const std::function<double()>& r, int level);
    // The formula text and its expected answer for a level (empty for an unknown level).
    static std::pair<QString, QString> buildFormula(int level, int a, int b, int c);

    static const QString kSeriesPrompt;
    static const QString kFormulaPrompt;

private:
    void reseed();

    QuestionWindow* m_window;
    std::mt19937 m_engine;
    QString m_question;
    QString m_goodAnswer;
    bool m_shown = false;
};
