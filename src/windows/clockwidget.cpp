#include "windows/clockwidget.h"

#include "clock/weather.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QColor FaceColour(0xee, 0xf6, 0xff);
constexpr QColor FrameColour(0x7a, 0x9c, 0xc6);
constexpr int FrameWidth = 2;
constexpr qreal FrameRadius = 8;

struct LabelSpec {
    const char *name;
    QRect place;
    const char *text;
};

// Every label of the widget with its place; texts are the fixed ones (translated where they are shown)
// and the design's placeholders.
constexpr LabelSpec Labels[] = {
    {"小工具_报时_时间", {96, 8, 144, 40}, "12:00"},
    {"小工具_天气_城市", {8, 48, 72, 32}, ""},
    {"小工具_天气_温度1", {8, 80, 56, 24}, QT_TRANSLATE_NOOP("ClockWidget", "温度:")},
    {"小工具_天气_温度", {56, 80, 56, 24}, ""},
    {"小工具_天气_湿度1", {120, 80, 48, 24}, QT_TRANSLATE_NOOP("ClockWidget", "湿度:")},
    {"小工具_天气_湿度", {168, 80, 40, 24}, ""},
    {"小工具_天气_天气类型2", {8, 104, 40, 24}, QT_TRANSLATE_NOOP("ClockWidget", "天气:")},
    {"小工具_天气_天气类型", {56, 104, 56, 24}, ""},
    {"小工具_天气_降雨量2", {120, 104, 48, 24}, QT_TRANSLATE_NOOP("ClockWidget", "降雨:")},
    {"小工具_天气_降雨量", {168, 104, 64, 24}, ""},
    {"小工具_天气_天气类型3", {8, 120, 48, 32}, QT_TRANSLATE_NOOP("ClockWidget", "风向:")},
    {"小工具_天气_风向", {56, 120, 120, 32}, ""},
    {"透明标签9", {200, 136, 64, 16}, QT_TRANSLATE_NOOP("ClockWidget", "查看更多>>")},
};

} // namespace

ClockWidget::ClockWidget(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("小工具_报时框"));
    resize(384, 155);
    // The face is filled and framed here rather than by a style sheet: the widget is shown all the time
    // (parked off screen), and a style sheet's rules for it and every label cost more memory than the
    // widget's pictures.
    QPalette face = palette();
    face.setColor(QPalette::Window, FaceColour);
    setPalette(face);
    setAutoFillBackground(true);
    for (const LabelSpec &spec : Labels) {
        auto *l = new QLabel(*spec.text ? tr(spec.text) : QString(), this);
        l->setObjectName(QString::fromUtf8(spec.name));
        l->setGeometry(spec.place);
        l->setAttribute(Qt::WA_TranslucentBackground);
    }
    QFont big = label("小工具_报时_时间")->font();
    big.setPixelSize(30);
    big.setBold(true);
    label("小工具_报时_时间")->setFont(big);
    label("小工具_报时_时间")->setAlignment(Qt::AlignCenter);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("图片框2"));
    picture->setGeometry(267, 2, 116, 152);
    picture->setPixmap(QPixmap(QStringLiteral(":/ui/clock.png")));

    m_parkTimer.setSingleShot(true);
    m_parkTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_parkTimer, &QTimer::timeout, this, &ClockWidget::park);
}

void ClockWidget::paintEvent(QPaintEvent *)
{
    // The frame is the band between the outer rounded edge and the inner one.
    QPainterPath outer, inner;
    outer.addRoundedRect(QRectF(rect()), FrameRadius, FrameRadius);
    inner.addRoundedRect(QRectF(rect()).adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth),
                         FrameRadius - FrameWidth, FrameRadius - FrameWidth);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outer.subtracted(inner), FrameColour);
}

QLabel *ClockWidget::label(const char *name) const
{
    return findChild<QLabel *>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
}

void ClockWidget::park()
{
    move(-width(), 2);
    show();
    Q_EMIT moved();
}

void ClockWidget::announce(int hour, const WeatherReport &report, int screenWidth, int shownMs)
{
    auto set = [this](const char *name, const std::string &text) {
        label(name)->setText(QString::fromStdString(text));
    };
    set("小工具_报时_时间", std::to_string(hour) + ":00");
    set("小工具_天气_城市", report.province);
    label("小工具_天气_温度")->setText(tr("%1度").arg(QString::fromStdString(report.temperature)));
    set("小工具_天气_天气类型", report.info);
    set("小工具_天气_降雨量", report.rain);
    set("小工具_天气_湿度", report.humidity);
    set("小工具_天气_风向", report.wind);
    move(static_cast<int>(screenWidth / 2.0 - width() / 2.0), 2);
    show();
    raise();
    Q_EMIT moved();
    m_parkTimer.start(shownMs);
}
