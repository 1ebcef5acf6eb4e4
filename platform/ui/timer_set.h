#pragma once
// Window timers by id, as a frame or the application keeps them: setting an id again restarts
// it with the new interval, killing an unknown id is no error.

#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace platform {

class TimerSet {
public:
    using Handler = std::function<void(unsigned id)>;

    TimerSet();
    ~TimerSet();
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    void Set(unsigned id, int milliseconds, Handler handler);
    void Kill(unsigned id);
    void KillAll();
    bool IsSet(unsigned id) const { return m_timers.count(id) != 0; }
    int Interval(unsigned id) const;
    // Runs the timer's handler now, as if its interval had passed (tests); false when not set.
    bool Fire(unsigned id);

private:
    struct Entry;
    std::map<unsigned, std::unique_ptr<Entry>> m_timers;
};

} // namespace platform
