#include "app/overlayui.h"

#include "core/appcontext.h"
#include "app/bowlwidget.h"
#include "behaviour/behaviour.h"
#include "windows/diaryframe.h"
#include "windows/settingspanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace {
constexpr int BalloonTimeoutMs = 10000; // a balloon nobody clicks closes by itself
}

OverlayUi::OverlayUi(AppContext &context, QWidget *window, BowlWidget *bowl)
    : m_context(context), m_window(window), m_bowl(bowl)
{
    m_screenshot = new QLabel(window);
    m_screenshot->setObjectName(QStringLiteral("桌面截图"));
    m_screenshot->hide();
    m_screenshot->lower();

    m_balloon = new QLabel(window);
    m_balloon->setObjectName(QStringLiteral("气泡"));
    m_balloon->setStyleSheet(QStringLiteral("QLabel { background: #fffbe6; color: black; border: 1px solid #807860;"
                                            " border-radius: 6px; padding: 6px; }"));
    m_balloon->hide();
    m_balloon->installEventFilter(this);
    m_balloonTimeout = new QTimer(this);
    m_balloonTimeout->setSingleShot(true);
    connect(m_balloonTimeout, &QTimer::timeout, this, &OverlayUi::dismissBalloon);
    bowlChanged();
}

OverlayUi::~OverlayUi() = default;

void OverlayUi::setDiaryFrame(DiaryFrame *frame)
{
    m_diaryFrame = frame;
    connect(frame, &DiaryFrame::visibilityChanged, this, [this](bool shown) { m_diaryShown = shown; });
}

void OverlayUi::hideDiaryFrame()
{
    // Taken as hidden at once, so a second caller does not close it (and lower the mood) again.
    m_diaryShown = false;
    post([this] {
        if (m_diaryFrame)
            m_diaryFrame->closeDiary();
    });
}

void OverlayUi::post(std::function<void()> change)
{
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
}

void OverlayUi::bowlChanged()
{
    m_bowlLeft = m_bowl->x();
    m_bowlWidth = m_bowl->width();
}

void OverlayUi::setBowlLeft(int left)
{
    m_bowlLeft = left; // readers see the new place at once, as after a direct move
    post([this, left] {
        m_bowl->setLeft(left);
        bowlChanged();
        Q_EMIT shapeChanged();
    });
}

void OverlayUi::setBowlPicture(BowlPicture picture)
{
    post([this, picture] {
        m_bowl->setPicture(picture == BowlPicture::Walking ? BowlWidget::Picture::Walking
                           : picture == BowlPicture::Full  ? BowlWidget::Picture::Full
                                                           : BowlWidget::Picture::Resting);
        bowlChanged();
        Q_EMIT shapeChanged();
    });
}

void OverlayUi::showBalloon(int x, int y, const std::string &text)
{
    post([this, x, y, text] {
        // The pet's lines come from the rules in the source language.
        QString shown = QCoreApplication::translate("PetLines", text.c_str());
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_balloon->setText(shown);
        m_balloon->adjustSize();
        m_balloon->move(x, y - m_balloon->height());
        m_balloon->show();
        m_balloon->raise();
        m_balloonTimeout->start(BalloonTimeoutMs);
        Q_EMIT shapeChanged();
    });
}

void OverlayUi::moveBalloon(int x, int y)
{
    post([this, x, y] {
        m_balloon->move(x, y - m_balloon->height());
        if (!m_balloon->isHidden())
            Q_EMIT shapeChanged();
    });
}

void OverlayUi::dismissBalloon()
{
    // Shown on the overlay counts, also while the overlay steps aside for a full-screen window: a
    // balloon timing out then is dismissed as at any other time.
    if (m_balloon->isHidden())
        return;
    m_balloon->hide();
    m_balloonTimeout->stop();
    Q_EMIT shapeChanged();
    BalloonDismissed(m_context);
}

bool OverlayUi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_balloon && event->type() == QEvent::MouseButtonPress) {
        dismissBalloon();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void OverlayUi::setSettingsPanel(SettingsPanel *panel)
{
    m_panel = panel;
    m_panel->setSatietyText(QString::fromStdString(satietyText()));
    m_panel->setMoodText(QString::fromStdString(moodText()));
    m_panel->setDiaryPicture(m_diaryPicture == DiaryPicture::New);
}

void OverlayUi::setSatietyText(const std::string &text)
{
    {
        std::lock_guard lock(m_textMutex);
        m_satietyText = text;
    }
    post([this, text] {
        if (m_panel)
            m_panel->setSatietyText(QString::fromStdString(text));
    });
}

void OverlayUi::setMoodText(const std::string &text)
{
    {
        std::lock_guard lock(m_textMutex);
        m_moodText = text;
    }
    post([this, text] {
        if (m_panel)
            m_panel->setMoodText(QString::fromStdString(text));
    });
}

void OverlayUi::setDiaryPicture(DiaryPicture picture)
{
    m_diaryPicture = picture;
    m_context.behaviourWake.notify(); // a sleeping main pet shows the waiting page again at the next tick
    post([this, picture] {
        if (m_panel)
            m_panel->setDiaryPicture(picture == DiaryPicture::New);
    });
}

std::string OverlayUi::satietyText() const
{
    std::lock_guard lock(m_textMutex);
    return m_satietyText;
}

std::string OverlayUi::moodText() const
{
    std::lock_guard lock(m_textMutex);
    return m_moodText;
}

void OverlayUi::showScreenshot()
{
    std::unique_lock lock(m_shownMutex);
    const int before = m_screenshotsShown;
    lock.unlock();
    post([this] {
        QScreen *screen = QGuiApplication::primaryScreen();
        // Grabbed before it is shown, so it never holds an earlier screenshot of ours.
        m_screenshot->setPixmap(screen ? screen->grabWindow(0) : QPixmap());
        m_screenshot->setGeometry(0, 0, m_window->width(), m_window->height());
        m_screenshot->lower();
        m_screenshot->show();
        Q_EMIT shapeChanged();
        {
            std::lock_guard shown(m_shownMutex);
            ++m_screenshotsShown;
        }
        m_shownChanged.notify_all();
    });
    // Grabbing a large screen on a busy machine takes a while; moves posted meanwhile would all be
    // applied at once behind it, and the shake would not be seen.
    if (QThread::currentThread() == thread())
        return;
    lock.lock();
    m_shownChanged.wait_for(lock, std::chrono::seconds(1),
                            [&] { return m_screenshotsShown != before || m_waitsReleased; });
}

void OverlayUi::releaseWaits()
{
    {
        std::lock_guard lock(m_shownMutex);
        m_waitsReleased = true;
    }
    m_shownChanged.notify_all();
}

void OverlayUi::moveScreenshot(int x, int y)
{
    post([this, x, y] {
        m_screenshot->move(x, y);
        Q_EMIT shapeChanged();
    });
}

void OverlayUi::hideScreenshot()
{
    post([this] {
        m_screenshot->hide();
        m_screenshot->clear();
        Q_EMIT shapeChanged();
    });
}

void OverlayUi::showSettingsPanel(int petIndex)
{
    post([this, petIndex] {
        if (!m_panel && m_makePanel)
            m_makePanel();
        if (m_panel)
            m_panel->ShowSettingsPanel(petIndex);
    });
}
