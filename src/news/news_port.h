#pragma once

#include <QString>

#include <functional>

// What the news code needs of the main window. The shell implements it; tests record.
class NewsPort {
public:
    virtual ~NewsPort() = default;
    // A message on the scroller; level "alert" or "regular".
    virtual void addLabMess(const QString& text, const QString& level) = 0;
    // Shows the main window and brings it to the front.
    virtual void showMainWindow() = 0;
    // The notice shown while the browser pages load: shown with this text, then hidden.
    virtual void showWaitNotice(const QString& text) = 0;
    virtual void hideWaitNotice() = 0;
    // Starts the wake-up alarm's sound.
    virtual void JouerAlarme() = 0;
};

// Waits that let window events run. nowMs is monotonic, so a wait across midnight or a clock
// change lasts as long as any other.
class NewsWaiter {
public:
    virtual ~NewsWaiter() = default;
    virtual qint64 nowMs() const = 0; // milliseconds on a clock that only moves forward
    // Lets window events run for at most ms milliseconds (less when interrupted).
    virtual void runEvents(int ms) = 0;
};

// Waits until more than `seconds` have elapsed. With `stopped`, ends early (returning false)
// once it answers true.
bool waitSeconds(NewsWaiter& waiter, double seconds, const std::function<bool()>& stopped = {});

// The real waiter: a nested event loop, so that the alarm, stop and snooze keep running.
class EventLoopWaiter final : public NewsWaiter {
public:
    EventLoopWaiter();
    ~EventLoopWaiter() override;
    qint64 nowMs() const override;
    void runEvents(int ms) override;
    // Ends the current wait at once (connected to the stop button).
    void interrupt();

private:
    struct Private;
    Private* d;
};
