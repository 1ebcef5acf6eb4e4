#include "platform/ui/timer_set.h"

#include <QTimer>

namespace platform {

struct TimerSet::Entry {
    Entry() : timer(new QTimer) {}
    // A timer may be killed from its own handler, while it is still delivering: it goes later.
    ~Entry() {
        timer->stop();
        timer->disconnect();
        timer->deleteLater();
    }
    QTimer* timer;
    Handler handler;
};

TimerSet::TimerSet() = default;
TimerSet::~TimerSet() = default;

void TimerSet::Set(unsigned id, int milliseconds, Handler handler) {
    auto& entry = m_timers[id];
    if (!entry)
        entry = std::make_unique<Entry>();
    entry->handler = std::move(handler);
    entry->timer->disconnect();
    Entry* e = entry.get();
    QObject::connect(e->timer, &QTimer::timeout, [e, id] {
        // Copy first: the handler may kill or reset its own timer.
        Handler h = e->handler;
        if (h)
            h(id);
    });
    e->timer->start(milliseconds);
}

void TimerSet::Kill(unsigned id) {
    m_timers.erase(id);
}

void TimerSet::KillAll() {
    m_timers.clear();
}

int TimerSet::Interval(unsigned id) const {
    auto it = m_timers.find(id);
    return it == m_timers.end() ? -1 : it->second->timer->interval();
}

bool TimerSet::Fire(unsigned id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return false;
    Handler h = it->second->handler;
    if (h)
        h(id);
    return true;
}

} // namespace platform
