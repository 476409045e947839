#include "app/clocktimer.h"

#include "core/appcontext.h"
#include "config/settingkeys.h"
#include "clock/absence.h"
#include "clock/formatdatetime.h"
#include "clock/keptnetworktime.h"
#include "clock/lastseen.h"
#include "clock/networktime.h"
#include "clock/requestworker.h"
#include "clock/timertick.h"
#include "clock/weather.h"
#include "diary/diary.h"
#include "needs/attributes.h"
#include "windows/clockwidget.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

// Request kind of the weather: one may wait or run at a time.
constexpr char WeatherKind[] = "weather";

} // namespace

ClockTimer::ClockTimer(AppContext &context, ClockWidget *widget, std::function<DateTime()> clock,
                       std::function<std::int64_t()> monotonicMs, QObject *parent)
    : QObject(parent), m_context(context), m_widget(widget), m_clock(clock)
{
    m_timer.setObjectName(QStringLiteral("时钟1"));
    // Set to the moment something is due, so it must not fire early as a coarse timer may.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    m_ticker = std::make_unique<TimerTicker>(
        clock, [this] { return m_context.settings.hourlyChime.load() == 1; },
        [this] { return m_context.settings.hungerMode.load() == 1; },
        TimerTicker::Actions{[this](const DateTime &now) { hourlyAnnouncement(now); },
                             [this] { ChangeSatiety(m_context, -1); }, [this] { ChangeMood(m_context, 1, -1); },
                             [this] { saveLastSeen(); }});
    // Results are queued to this object's thread; once it is gone Qt drops them. A result may move
    // the next request of the network time, and so the next wake-up.
    m_worker = std::make_unique<RequestWorker>([this](RequestWorker::Apply apply) {
        QMetaObject::invokeMethod(
            this,
            [this, apply = std::move(apply)] {
                apply();
                schedule();
            },
            Qt::QueuedConnection);
    });
    m_networkTime = std::make_unique<KeptNetworkTime>(
        *m_worker, [this] { return TimeSourceUrl(*m_context.config); },
        KeptNetworkTime::Clocks{std::move(monotonicMs), std::move(clock)});
    m_networkTime->whenFirstSyncEnds([this] {
        if (m_lastSeenWaiting)
            saveLastSeen();
    });
    connect(&m_timer, &QTimer::timeout, this, &ClockTimer::wake);
}

ClockTimer::~ClockTimer()
{
    m_timer.stop();
    m_worker.reset();
}

void ClockTimer::start()
{
    m_started = true;
    m_tickDueMs = m_networkTime->monotonicNow() + MsUntilNextTick(m_clock());
    schedule();
}

void ClockTimer::TimerTick()
{
    m_networkTime->tick();
    m_ticker->TimerTick();
}

void ClockTimer::wake()
{
    // Woken for the network time alone, the steps wait for their own second.
    const std::int64_t now = m_networkTime->monotonicNow();
    if (now >= m_tickDueMs) {
        TimerTick();
        m_tickDueMs = m_networkTime->monotonicNow() + MsUntilNextTick(m_clock());
    } else {
        m_networkTime->tick();
    }
    schedule();
}

void ClockTimer::schedule()
{
    if (!m_started)
        return;
    std::int64_t due = m_tickDueMs;
    if (const std::optional<std::int64_t> sync = m_networkTime->nextSyncDue())
        due = std::min(due, *sync);
    const std::int64_t waitMs = std::max<std::int64_t>(0, due - m_networkTime->monotonicNow());
    m_timer.start(static_cast<int>(std::min<std::int64_t>(waitMs, std::numeric_limits<int>::max())));
}

void ClockTimer::hourlyAnnouncement(const DateTime &now)
{
    const std::string host = WeatherServiceHost(*m_context.config);
    const DateTime networkTime = m_networkTime->nowOrLocal();
    const int hour = now.hour;
    m_worker->submit(WeatherKind, [this, host, networkTime, hour]() -> RequestWorker::Apply {
        const WeatherReport report = GetWeatherReportAt(host, networkTime);
        return [this, hour, report] { m_widget->announce(hour, report, m_context.screen.screenWidth); };
    });
}

void ClockTimer::saveLastSeen()
{
    // Until the first answer the stored time stays as the last session left it, rather than taking the
    // local clock for a moment and the network's time a second later.
    m_lastSeenWaiting = !m_networkTime->firstSyncEnded();
    if (m_lastSeenWaiting)
        return;
    // A time no text can hold is never stored: the last good one stays.
    const std::string text = LastSeenText(m_networkTime->nowOrLocal());
    if (!text.empty())
        m_context.config->WriteAttribute(SettingKeys::LastTime, text);
}

void ClockTimer::catchUpSatiety(const DateTime &lastSeen, int satiety)
{
    // The absence ends when the program started, however late the network time comes.
    const std::int64_t startedAt = m_networkTime->monotonicNow();
    m_networkTime->tick();
    m_networkTime->whenSynced([this, lastSeen, satiety, startedAt] {
        const std::optional<DateTime> started = m_networkTime->at(startedAt);
        if (started)
            ShowSatietyCaughtUp(m_context, satiety, SatietyAfterAbsenceAt(lastSeen, satiety, *started));
    });
}

void ClockTimer::setUpDiary(DiaryState &diary, std::function<void()> done)
{
    m_networkTime->tick();
    m_networkTime->whenFirstSyncEnds([this, &diary, done] {
        // A date no text can hold dates no entry: the diary is shown as it is.
        const std::string today = FormatDateTime(m_networkTime->nowOrLocal(), 0, 1);
        diary.problems = m_context.problems;
        diary.translate = [](const char *context, const char *source) {
            return QCoreApplication::translate(context, source).toStdString();
        };
        DiarySetUp(diary, m_context.paths.binDir, today);
        if (done)
            done();
    });
}
