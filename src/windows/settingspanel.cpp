#include "windows/settingspanel.h"

#include "config/settingkeys.h"
#include "core/appcontext.h"
#include "core/pet.h"
#include "platform/gui/desktopservices.h"
#include "windows/closewatcher.h"
#include "windows/panelplacement.h"
#include "windows/picturebox.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>

namespace {

constexpr int Radius = 14;

const QString Skin = QStringLiteral(R"(
QWidget { font-size: 12px; color: #3b2f36; }
QLabel[role="title"] { font-size: 20px; font-weight: bold; color: #6b4a8c; }
QLabel[role="dashes"] { color: #c9a3b5; font-size: 9px; }
QLabel[role="value"] { color: #b0487a; font-weight: bold; }
QLabel[role="link"] { color: #3f6fb5; text-decoration: underline; }
QGroupBox { background: #fff4f7; border: 1px solid #efc6d6; border-radius: 8px; margin: 0; padding: 0; }
QGroupBox[role="credits"] { background: transparent; border: none; }
QPushButton { background: #fde3ec; border: 1px solid #e7a9c2; border-radius: 8px; padding: 0 4px; }
QPushButton:hover { background: #fcd2e1; }
QPushButton:pressed { background: #f6bcd2; }
QPushButton[role="page"] { color: rgba(0, 0, 0, 254); }
QPushButton[role="page"][selected="true"] { color: #41ae3c; font-weight: bold; }
QCheckBox { spacing: 4px; }
QSlider::groove:horizontal { height: 6px; background: #f3d2df; border-radius: 3px; }
QSlider::sub-page:horizontal { background: #e58fb2; border-radius: 3px; }
QSlider::handle:horizontal { width: 12px; margin: -5px 0; background: #ffffff; border: 1px solid #c7678f;
    border-radius: 6px; }
)");

QPainterPath outline(QRectF rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, Radius, Radius);
    return path;
}

QPixmap diaryPixmap(bool newDiary)
{
    // The new-diary picture is shown as it is; the larger plain one is fitted into the same box.
    if (newDiary)
        return QPixmap(QStringLiteral(":/ui/diary_new.png"));
    // Scaled as an image, so the full-size picture does not stay behind in Qt's pixmap cache.
    return QPixmap::fromImage(QImage(QStringLiteral(":/ui/diary.png"))
                                  .scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

SettingsPanel::SettingsPanel(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      m_context(context), m_watcher(new CloseWatcher(this)), m_openUrl(DesktopServices::openInBrowser)
{
    setObjectName(QStringLiteral("SettingsPanel"));
    setWindowTitle(tr("桌宠设置"));
    setFixedSize(Width, Height);
    setMouseTracking(true);
    // The skin is put on when the panel first shows (see event): a style sheet's rules, kept for each of
    // the panel's widgets, take about 1 MB, which a program whose panel is never opened does not need.
    // Rounded corners on any X server: a shape, not translucency, which needs a compositing manager.
    setMask(QRegion(outline(QRectF(0, 0, Width, Height)).toFillPolygon().toPolygon()));

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("选择夹"));
    m_pages->setGeometry(8, 24, 296, 272);
    m_pages->addWidget(buildAttributesPage());
    m_pages->addWidget(buildDiaryPage());
    m_pages->addWidget(buildSettingsPage());
    m_pages->addWidget(buildAboutPage());
    buildHeader(); // drawn over the pages on every page
    connectSwitches();
    setDiaryPicture(false);
    markPageButtons(0);
}

SettingsPanel::~SettingsPanel() = default;

void SettingsPanel::ShowSettingsPanel(int petIndex)
{
    if (petIndex < 1 || petIndex > m_context.pets.count())
        return;
    int x = 0, y = 0, width = 0, satiety = 0;
    {
        std::lock_guard lock(m_context.sceneLock);
        const Pet &pet = m_context.pets.at(petIndex);
        x = pet.x;
        y = pet.y;
        width = pet.width;
        satiety = m_context.pets.at(1).satiety;
    }
    setSatietyText(QString::number(satiety) + QLatin1Char('%'));
    const PanelPlace place = PlaceSettingsPanel(x, y, width, Width, Height, m_context.screen.screenWidth);
    // Pets live in the overlay's pixels, the panel is a window of its own in the desktop's: where the
    // primary monitor is not at the desktop's origin, the two differ by the overlay's place.
    move(overlayOrigin() + QPoint(place.left, place.top));
    show();
    raise();
}

QPoint SettingsPanel::overlayOrigin() const
{
    if (const QWidget *overlay = parentWidget())
        return overlay->mapToGlobal(QPoint(0, 0));
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().topLeft() : QPoint();
}

bool SettingsPanel::event(QEvent *event)
{
    // The pointer moving over the panel (or one of its controls) starts the close watch.
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        if (isVisible())
            m_watcher->start();
        break;
    case QEvent::Show:
        // Sent before the window appears: its first picture already has the skin. Taking it off again
        // when the panel closes gives back nothing measurable, so it stays.
        if (styleSheet().isEmpty())
            setStyleSheet(Skin);
        break;
    case QEvent::Hide:
        m_watcher->stop();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void SettingsPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, Height);
    fill.setColorAt(0, QColor(0xff, 0xf0, 0xf5));
    fill.setColorAt(0.35, QColor(0xff, 0xfb, 0xf4));
    fill.setColorAt(1, QColor(0xfd, 0xf3, 0xe6));
    painter.setPen(QPen(QColor(0xd9, 0x8c, 0xae), 2));
    painter.setBrush(fill);
    painter.drawPath(outline(QRectF(1, 1, Width - 2, Height - 2)));
}

int SettingsPanel::currentPage() const
{
    return m_pages->currentIndex();
}

bool SettingsPanel::watching() const
{
    return m_watcher->running();
}

void SettingsPanel::showPage(int page)
{
    if (m_pages->currentIndex() == page)
        return;
    markPageButtons(page);
    m_pages->setCurrentIndex(page);
}

void SettingsPanel::markPageButtons(int page)
{
    // The skin colours the caption of the button marked selected (SelectedCaption, else NormalCaption).
    for (size_t i = 0; i < m_pageButtons.size(); ++i) {
        QPushButton *button = m_pageButtons[i];
        button->setProperty("selected", static_cast<int>(i) == page);
        button->style()->unpolish(button);
        button->style()->polish(button);
        button->update();
    }
}

void SettingsPanel::connectSwitches()
{
    // A plain switch: its AppSettings field and its key follow the box at once; only "1" is on.
    auto plain = [this](QCheckBox *box, Shared32 AppSettings::*field, const char *key) {
        connect(box, &QCheckBox::toggled, this, [this, field, key](bool on) {
            (m_context.settings.*field) = on ? 1 : 0;
            m_context.config->WriteSetting(key, on ? "1" : "0");
            m_context.behaviourWake.notify(); // resting pets' next tick sees the switch (a hunger line)
        });
    };
    plain(m_hourlyChime, &AppSettings::hourlyChime, SettingKeys::HourlyChime);
    plain(m_alwaysOnTop, &AppSettings::alwaysOnTop, SettingKeys::AlwaysOnTop);
    plain(m_autostart, &AppSettings::autostart, SettingKeys::Autostart);
    plain(m_hungerMode, &AppSettings::hungerMode, SettingKeys::HungerMode);
    plain(m_punishMode, &AppSettings::punishMode, SettingKeys::PunishMode);
    plain(m_forceDelete, &AppSettings::forceDelete, SettingKeys::ForceDelete);
    connect(m_alwaysOnTop, &QCheckBox::toggled, this, &SettingsPanel::alwaysOnTopChanged);
    connect(m_autostart, &QCheckBox::toggled, this, &SettingsPanel::autostartToggled);
    connect(m_guard, &QCheckBox::toggled, this, &SettingsPanel::guardToggled);
    // Two boxes serve as buttons: any change of their tick is a press.
    connect(m_customise, &QCheckBox::toggled, this, &SettingsPanel::customiseRequested);
    connect(m_exit, &QCheckBox::toggled, this, &SettingsPanel::exitRequested);
}

void SettingsPanel::setSwitchTicked(std::string_view key, bool ticked)
{
    const std::pair<const char *, QCheckBox *> boxes[] = {
        {SettingKeys::AlwaysOnTop, m_alwaysOnTop}, {SettingKeys::HourlyChime, m_hourlyChime},
        {SettingKeys::ForceDelete, m_forceDelete}, {SettingKeys::HungerMode, m_hungerMode},
        {SettingKeys::PunishMode, m_punishMode},   {SettingKeys::GuardEnabled, m_guard},
        {SettingKeys::Autostart, m_autostart},
    };
    for (const auto &[name, box] : boxes) {
        if (key == name) {
            const QSignalBlocker quiet(box);
            box->setChecked(ticked);
        }
    }
}

void SettingsPanel::setSizeSlider(int position, const QString &text)
{
    const QSignalBlocker quiet(m_size);
    m_size->setValue(position);
    m_sizeText->setText(text);
}

void SettingsPanel::setHorizonText(const QString &text)
{
    m_horizonText->setText(text);
}

void SettingsPanel::setSatietyText(const QString &text)
{
    m_satiety->setText(text);
}

void SettingsPanel::setMoodText(const QString &text)
{
    m_mood->setText(text);
}

void SettingsPanel::setDiaryPicture(bool newDiary)
{
    m_newDiary = newDiary;
    m_diary->setPixmap(diaryPixmap(newDiary));
}

void SettingsPanel::sizeMoved(int position)
{
    m_sizeText->setText(QString::number(position));
    // Pets made from now on take the new size; those on the screen keep theirs.
    m_context.sizeSlider = position;
    m_context.config->WriteAttribute(SettingKeys::SizeSlider, std::to_string(position));
}

void SettingsPanel::horizonMoved(int position)
{
    // The ground line moves at the next start.
    m_horizonText->setText(QString::number(position));
    m_context.config->WriteAttribute(SettingKeys::Horizon, std::to_string(position));
}

void SettingsPanel::diaryClicked()
{
    if (m_newDiary)
        Q_EMIT diaryRequested();
}

void SettingsPanel::musicClicked()
{
    // Nobody to start the player: the icon stays as it is.
    if (!isSignalConnected(QMetaMethod::fromSignal(&SettingsPanel::musicRequested)))
        return;
    m_music->setEnabled(false);
    Q_EMIT musicRequested();
}

void SettingsPanel::musicPlayerReturned()
{
    m_music->setEnabled(true);
}
