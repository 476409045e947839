#include "app/clocktimer.h"

#include "core/appcontext.h"
#include "config/settingkeys.h"
#include "clock/absence.h"
#include "clock/formatdatetime.h"
#include "clock/lastseen.h"
#include "clock/networktime.h"
#include "clock/requestworker.h"
#include "clock/timertick.h"
#include "clock/weather.h"
#include "diary/diary.h"
#include "needs/attributes.h"
#include "windows/clockwidget.h"

namespace {

// Request kinds: one of each may wait or run at a time.
constexpr char LastSeenKind[] = "last seen";
constexpr char WeatherKind[] = "weather";
constexpr char CatchUpKind[] = "catch-up";
constexpr char DiaryKind[] = "diary date";

} // namespace

ClockTimer::ClockTimer(AppContext &context, ClockWidget *widget, std::function<DateTime()> clock, QObject *parent)
    : QObject(parent), m_context(context), m_widget(widget)
{
    m_timer.setObjectName(QStringLiteral("时钟1"));
    m_ticker = std::make_unique<TimerTicker>(
        std::move(clock), [this] { return m_context.settings.hourlyChime.load() == 1; },
        [this] { return m_context.settings.hungerMode.load() == 1; },
        TimerTicker::Actions{[this](const DateTime &now) { hourlyAnnouncement(now); },
                             [this] { ChangeSatiety(m_context, -1); }, [this] { ChangeMood(m_context, 1, -1); },
                             [this] { saveLastSeen(); }});
    // Results are queued to this object's thread; once it is gone Qt drops them.
    m_worker = std::make_unique<RequestWorker>([this](RequestWorker::Apply apply) {
        QMetaObject::invokeMethod(this, std::move(apply), Qt::QueuedConnection);
    });
    connect(&m_timer, &QTimer::timeout, this, &ClockTimer::TimerTick);
}

ClockTimer::~ClockTimer()
{
    m_timer.stop();
    m_worker.reset();
}

void ClockTimer::start()
{
    m_timer.start(1000);
}

void ClockTimer::TimerTick()
{
    m_ticker->TimerTick();
}

void ClockTimer::hourlyAnnouncement(const DateTime &now)
{
    const std::string host = WeatherServiceHost(*m_context.config), timeSource = TimeSourceUrl(*m_context.config);
    const int hour = now.hour;
    m_worker->submit(WeatherKind, [this, host, timeSource, hour]() -> RequestWorker::Apply {
        const WeatherReport report = GetWeatherReportFrom(host, timeSource);
        return [this, hour, report] { m_widget->announce(hour, report, m_context.screen.screenWidth); };
    });
}

void ClockTimer::saveLastSeen()
{
    const std::string url = TimeSourceUrl(*m_context.config);
    m_worker->submit(LastSeenKind, [this, url]() -> RequestWorker::Apply {
        const DateTime t = NetworkTimeFrom(url);
        return [this, t] { m_context.config->WriteAttribute(SettingKeys::LastTime, LastSeenText(t)); };
    });
}

void ClockTimer::catchUpSatiety(const DateTime &lastSeen, int satiety, std::function<void(int)> show)
{
    const std::string url = TimeSourceUrl(*m_context.config);
    m_worker->submit(CatchUpKind, [url, lastSeen, satiety, show]() -> RequestWorker::Apply {
        const int caughtUp = SatietyAfterAbsenceAt(lastSeen, satiety, NetworkTimeFrom(url));
        return [show, caughtUp] { show(caughtUp); };
    });
}

void ClockTimer::setUpDiary(DiaryState &diary, std::function<void()> done)
{
    const std::string url = TimeSourceUrl(*m_context.config);
    m_worker->submit(DiaryKind, [this, url, &diary, done]() -> RequestWorker::Apply {
        const std::string today = FormatDateTime(NetworkTimeFrom(url), 0, 1);
        return [this, &diary, today, done] {
            diary.problems = m_context.problems;
            DiarySetUp(diary, m_context.paths.binDir, today);
            if (done)
                done();
        };
    });
}
