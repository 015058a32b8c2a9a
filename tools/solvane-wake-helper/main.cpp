// solvane-wake-helper: holds one CLOCK_REALTIME_ALARM timer for Solvane, so that the program
// itself needs no privilege to wake the computer from suspend at the next alarm.
//
// It is installed with one file capability, cap_wake_alarm, and does nothing else with it.
// It reads lines on standard input and answers each on standard output:
//   ARM <seconds since 1970, UTC>   arms (or re-arms) the timer at that absolute time -> OK
//   DISARM                          clears it                                          -> OK
// anything else, or a number out of range, gets "ERR <reason>". It says READY when the timer
// exists (or "ERR <reason>" and ends when it cannot be made), prints EXPIRED when an armed
// time comes, and ends when its input closes: the wake-up goes with the program that asked.
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr std::size_t kMaxLine = 64;
// Nothing sensible is armed beyond a year from now.
constexpr long long kMaxAhead = 366LL * 24 * 3600;

void reply(const char* text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void replyError(const char* what, int err)
{
    std::string text = std::string("ERR ") + what;
    if (err != 0)
        text += std::string(": ") + std::strerror(err);
    reply(text.c_str());
}

// A decimal number of at most 12 digits, nothing else.
bool parseSeconds(const std::string& text, long long* out)
{
    if (text.empty() || text.size() > 12)
        return false;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    *out = value;
    return true;
}

void handle(int fd, const std::string& line)
{
    if (line == "DISARM") {
        itimerspec spec {};
        if (timerfd_settime(fd, TFD_TIMER_ABSTIME, &spec, nullptr) != 0)
            replyError("cannot clear the timer", errno);
        else
            reply("OK");
        return;
    }
    if (line.rfind("ARM ", 0) == 0) {
        long long seconds = 0;
        if (!parseSeconds(line.substr(4), &seconds) || seconds <= 0) {
            replyError("bad time", 0);
            return;
        }
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        if (seconds > static_cast<long long>(now.tv_sec) + kMaxAhead) {
            replyError("time too far ahead", 0);
            return;
        }
        itimerspec spec {};
        spec.it_value.tv_sec = static_cast<time_t>(seconds);
        if (timerfd_settime(fd, TFD_TIMER_ABSTIME, &spec, nullptr) != 0)
            replyError("cannot arm the timer", errno);
        else
            reply("OK");
        return;
    }
    replyError("unknown request", 0);
}

} // namespace

int main()
{
    const int fd = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC | TFD_NONBLOCK);
    if (fd < 0) {
        replyError(errno == EPERM ? "no CAP_WAKE_ALARM" : "no alarm timer", errno);
        return 1;
    }
    reply("READY");

    std::string line;
    bool overlong = false;
    char buffer[256];
    for (;;) {
        pollfd fds[2] = { { STDIN_FILENO, POLLIN, 0 }, { fd, POLLIN, 0 } };
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        if (fds[1].revents & POLLIN) {
            std::uint64_t expiries = 0;
            if (read(fd, &expiries, sizeof expiries) == sizeof expiries)
                reply("EXPIRED");
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0)
                return 0; // the program ended or let go: so does its wake-up
            for (ssize_t i = 0; i < n; ++i) {
                const char c = buffer[i];
                if (c == '\n') {
                    if (overlong)
                        replyError("line too long", 0);
                    else
                        handle(fd, line);
                    line.clear();
                    overlong = false;
                } else if (line.size() < kMaxLine) {
                    line += c;
                } else {
                    overlong = true;
                }
            }
        }
    }
}
