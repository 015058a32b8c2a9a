/*
 * Composes the question that stands between the user and a stopped wake-up alarm, and judges the
 * reply. AskStr and AskEq reseed, build a text with its answer, show the window and pass both to
 * AskThis, which stores them for OK_Click to compare. Nothing here stops the alarm: on Right the
 * engine sets QuestionAnswered and calls its stop again, which then goes through without asking.
 */
#include "alarm/enforcement_question.h"

#include "alarm/question_window.h"
#include "core/app_state.h"
#include "platform/clock.h"

#include <cmath>

const QString EnforcementQuestion::kSeriesPrompt = QStringLiteral(
    "Please type exactly the following series of characters to stop the alarm (case sensitive):");
const QString EnforcementQuestion::kFormulaPrompt
    = QStringLiteral("Please solve the following formula to stop the alarm:");

EnforcementQuestion::EnforcementQuestion(QuestionWindow* window)
    : m_window(window)
{
    // The lambda holds this object's address, so a copy of the object would go on drawing from the
    // first one's engine.
    random = [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); };
}

void EnforcementQuestion::reseed()
{
    m_engine.seed(static_cast<std::mt19937::result_type>(Clock::instance().secondsSinceMidnight()));
}

QString EnforcementQuestion::buildSeries(const std::function<double()>& r, int level)
{
    QString series;
    while (series.size() < 25) {
        // A draw of 0.5 gives code 78, "N". A draw of 0.125 gives 44, which is skipped and drawn
        // again, so a replacement source that returned only that value would never end the loop.
        const int code = int(std::floor(90 * r() + 33));
        if (code == 44 || code == 96)
            continue;
        series.append(QChar(code));
    }
    // Other levels keep all 25 characters.
    if (level == 0)
        series.truncate(5);
    else if (level == 1)
        series.truncate(12);
    return series;
}

// With a=10, b=5 and c=3 the answers are 15, 12 and 45 for levels 0, 1 and 2; level 0 ignores c.
std::pair<QString, QString> EnforcementQuestion::buildFormula(int level, int a, int b, int c)
{
    const QString sa = QString::number(a), sb = QString::number(b), sc = QString::number(c);
    switch (level) {
    case 0:
        return { QStringLiteral("(") + sa + QStringLiteral(" + ") + sb + QStringLiteral(")"),
            QString::number(a + b) };
    case 1:
        return { sa + QStringLiteral(" + ") + sb + QStringLiteral(" - ") + sc, QString::number(a + b - c) };
    case 2:
        return { QStringLiteral("(") + sa + QStringLiteral(" + ") + sb + QStringLiteral(") * ") + sc,
            QString::number((a + b) * c) };
    default:
        return {};
    }
}

void EnforcementQuestion::AskStr()
{
    reseed();
    const QString series = buildSeries(random, AppState::instance().record.LevelStr);
    m_shown = true;
    if (m_window)
        m_window->showWindow();
    AskThis(kSeriesPrompt + QStringLiteral("\n\n") + series, series);
}

void EnforcementQuestion::AskEq()
{
    reseed();
    // The ranges are 1..1000, 1..400 and 1..12, so the largest answer is 16800.
    const int a = int(std::floor(1000 * random() + 1));
    const int b = int(std::floor(400 * random() + 1));
    const int c = int(std::floor(12 * random() + 1));
    const auto [formula, answer] = buildFormula(AppState::instance().record.LevelEq, a, b, c);
    m_shown = true;
    if (m_window)
        m_window->showWindow();
    AskThis(kFormulaPrompt + QStringLiteral("\n\n") + formula, answer);
}

void EnforcementQuestion::AskThis(const QString& question, const QString& answer)
{
    // An earlier right answer must not count for this new question.
    AppState::instance().QuestionAnswered = false;
    m_goodAnswer = answer;
    m_question = question;
    if (m_window)
        m_window->setQuestion(question);
}

EnforcementQuestion::Check EnforcementQuestion::OK_Click(const QString& answer)
{
    Check result;
    AppState& s = AppState::instance();
    if (answer != m_goodAnswer)
        result = Check::Wrong;
    else if (s.QuestionTrial)
        result = Check::TrialRight;
    else
        result = Check::Right;
    // A wrong answer closes the question too; the alarm goes on, and the next stop request asks a
    // new one.
    m_shown = false;
    if (m_window) {
        m_window->clearAnswer();
        m_window->hideWindow();
    }
    return result;
}
