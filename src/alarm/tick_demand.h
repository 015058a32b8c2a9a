#pragma once

#include <QString>

#include <functional>

// Who needs the one-second ticks. Between minutes the program sleeps; the ringing tick and the
// scheduler's per-second look run only while something needs them. Whatever starts needing
// them says so at once, so its first second is not lost:
//   TickDemand::hold(QStringLiteral("countdown"), true);   // while the countdown runs
//   TickDemand::hold(QStringLiteral("countdown"), false);  // when it ends
// and code that changes the state the ticks look at (an alarm starts, a standby countdown
// begins) calls TickDemand::changed().
namespace TickDemand {

void hold(const QString& who, bool on);
// Some holder asks for the seconds.
bool held();
// The ticks look again at whether they are needed.
void changed();
// The one that runs the ticks (the shell); nullptr removes it.
void setListener(std::function<void()> listener);

}
