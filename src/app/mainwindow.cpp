#include "app/mainwindow.h"

#include "core/appcontext.h"
#include "core/serialworker.h"
#include "app/bowlwidget.h"
#include "app/clocktimer.h"
#include "app/fullscreenhiding.h"
#include "app/monitoroverlays.h"
#include "app/overlayui.h"
#include "platform/gui/blankpages.h"
#include "platform/heapmemory.h"
#include "platform/gui/systemcursorconfiner.h"
#include "platform/gui/desktopservices.h"
#include "platform/gui/overlayshape.h"
#include "behaviour/behaviour.h"
#include "behaviour/interaction.h"
#include "platform/gui/qtsoundplayer.h"
#include "pets/pets.h"
#include "scene/scenemodel.h"
#include "scene/sceneview.h"
#include "windows/helpwindow.h"
#include "windows/clockwidget.h"
#include "windows/diaryframe.h"
#include "windows/customisewindow.h"
#include "windows/picturebox.h"
#include "windows/settingspanel.h"
#include "windows/trayicon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QBackingStore>
#include <QBitmap>
#include <QKeyEvent>
#include <QLabel>
#include <QRegion>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <map>

namespace {

// Input shape tiles: clicks within a few pixels of a picture still reach it, and the shape stays short.
constexpr int InputTile = 16;
constexpr int CompositorCheckMs = 2000;
constexpr int BlankPagesMs = 10000;
// Pets that change actions together (a crowd) are gathered into one look at the heap.
constexpr int DroppedPicturesMs = 500;

// The opaque part of a widget's picture as rectangles in the window, for the bounding shape. The mask
// of a picture is made once: the shape is updated on every repaint, the pictures rarely change.
void addOpaqueArea(const QWidget *widget, const QPixmap &pixmap, std::vector<QRect> &rects,
                   std::map<qint64, std::vector<QRect>> &masks)
{
    if (!pixmap.hasAlphaChannel()) {
        rects.push_back(widget->geometry());
        return;
    }
    auto it = masks.find(pixmap.cacheKey());
    if (it == masks.end()) {
        if (masks.size() > 32)
            masks.clear(); // a few pictures take turns; anything beyond is gone for good
        const QRegion region(pixmap.mask());
        it = masks.emplace(pixmap.cacheKey(), std::vector<QRect>(region.begin(), region.end())).first;
    }
    for (const QRect &r : it->second)
        rects.push_back(r.translated(widget->pos()).intersected(widget->geometry()));
}

} // namespace

MainWindow::MainWindow(AppContext &context, MainWindowOptions options, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::NoDropShadowWindowHint),
      m_context(context), m_options(std::move(options))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("ZQV2333"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);

    m_model = std::make_unique<SceneModel>();
    m_sounds = std::make_unique<QtSoundPlayer>();
    m_view = new SceneView(*m_model, this);
    m_bowl = new BowlWidget(this);
    auto *diaryEnd = new PictureBox(this);
    m_diaryEnd = diaryEnd;
    m_diaryEnd->setObjectName(QStringLiteral("图片框_日记_结束"));
    m_diaryEndPicture = QPixmap(QStringLiteral(":/ui/diary_end.png"));
    m_diaryEnd->setPixmap(m_diaryEndPicture);
    m_diaryEnd->resize(64, 64);
    m_bowl->hide(); // both appear on the ground once the creation handler has placed them
    m_diaryEnd->hide();
    m_diaryFrame = new DiaryFrame(m_diary, this);
    m_clockWidget = new ClockWidget(this);
    m_clockWidget->hide(); // parked by the creation handler
    connect(diaryEnd, &PictureBox::leftPressed, this, [this] {
        if (m_diaryFrame->isHidden())
            OpenDiary();
    });
    m_ui = std::make_unique<OverlayUi>(context, this, m_bowl);
    m_ui->setDiaryFrame(m_diaryFrame);
    m_clockTimer = std::make_unique<ClockTimer>(context, m_clockWidget);
    m_context.scene = m_model.get();
    m_context.ui = m_ui.get();
    m_context.sounds = m_sounds.get();
    m_cursor = CreateCursorConfiner();
    m_context.cursor = m_cursor.get();
    m_interaction = std::make_unique<PetInteraction>(context);
    m_fullScreenHiding = std::make_unique<FullScreenHiding>(context, this);
    m_fileDisposal = std::make_unique<SerialWorker>();
    m_context.fileDisposal = m_fileDisposal.get();
    // The pets' ticks run in the scene clock's wake-ups, before its frames and its paint.
    m_view->setStepper([this]() -> std::int64_t {
        const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
        const long long next = m_pace.run(m_context, now);
        return next < 0 ? -1 : std::max<long long>(next - now, 0);
    });
    m_context.behaviourWake.setReceiver([view = m_view] { view->wake(); });
    m_monitors = std::make_unique<MonitorOverlays>(context, *m_model, *m_view);
    m_monitors->setFullScreenHide(m_fullScreenHiding->enabled());
    setSceneListener(nullptr);
    connect(m_view, &SceneView::repainted, this, [this](const QRegion &region) {
        updateShapes(region.translated(m_view->pos()));
        // A view that draws itself paints without the toolkit's paint requests.
        if (m_shaped && m_view->drawsItself() && !m_blankPages.isActive())
            m_blankPages.start();
        // A pet on to another action lets its last picture go: hundreds of KB of frames, free in the
        // middle of the heap, given back within a moment rather than at the next round.
        if (const size_t dropped = m_model->droppedPictureCount(); dropped != m_droppedPictureCount) {
            m_droppedPictureCount = dropped;
            if (!m_droppedPictures.isActive())
                m_droppedPictures.start();
        }
    });
    connect(m_ui.get(), &OverlayUi::shapeChanged, this, [this] { updateShapes(); });
    connect(m_diaryFrame, &DiaryFrame::visibilityChanged, this, [this] { updateShapes(); });
    connect(m_clockWidget, &ClockWidget::moved, this, [this] { updateShapes(); });

    // Before anything can be shown: an empty shape. Without a compositing manager a translucent window
    // would otherwise cover the whole screen in black until its first shape arrives.
    winId();
    m_composited = OverlayShape::compositingActive();
    if (m_composited)
        OverlayShape::setInputShape(windowHandle(), {});
    else
        OverlayShape::setBoundingShape(windowHandle(), {}, {}); // which also bounds where it takes clicks
    // Without a compositing manager every picture comes with a new shape; when the X server falls behind
    // with them, pictures are shown less often instead of piling up.
    m_view->setPaintGate([this] { return m_composited || OverlayShape::serverCaughtUp(); });
    m_compositorCheck.setInterval(CompositorCheckMs);
    connect(&m_compositorCheck, &QTimer::timeout, this, &MainWindow::checkCompositing);
    m_blankPages.setInterval(BlankPagesMs);
    m_blankPages.setSingleShot(true);
    connect(&m_blankPages, &QTimer::timeout, this, &MainWindow::releaseBlankPages);
    m_droppedPictures.setInterval(DroppedPicturesMs);
    m_droppedPictures.setSingleShot(true);
    connect(&m_droppedPictures, &QTimer::timeout, this, [] { HeapMemory::releaseFree(); });

    creationHandler();
}

MainWindow::~MainWindow()
{
    // No tick and no request result may arrive while the rest goes.
    m_clockTimer.reset();
    m_tray.reset();
    delete m_customise;
    delete m_help;
    // The ticks run on this thread, so none is under way: stop them, and no notice wakes the view
    // any more.
    StopBehaviour(m_context);
    m_context.behaviourWake.setReceiver({});
    m_view->setStepper({});
    // The workers of a press and of a screen shake draw on this window too.
    m_ui->releaseWaits();
    m_context.leftPressWorker.wait();
    m_context.screenShakeWorker.wait();
    m_context.musicStartWorker.wait();
    m_context.fileDisposal = nullptr;
    m_fileDisposal.reset(); // files already eaten are disposed of before the program ends
    m_view->setListener(nullptr);
    m_monitors.reset();
    m_listener = nullptr;
    m_interaction.reset(); // waits for a left-press worker, which also uses the scene
    EndFlights(m_context, 1);  // while the scene is still there to put the marker away
    m_bowlDrop.Unregister();
    m_context.scene = nullptr;
    m_context.ui = nullptr;
    m_context.sounds = nullptr;
    m_context.cursor = nullptr; // the confiner frees the pointer when it goes
    delete m_view; // it watches the model, which goes before the child widgets would
    m_view = nullptr;
}

void MainWindow::raiseForSecondCopy()
{
    if (!isVisible())
        show();
    if (isMinimized())
        showNormal();
    DesktopServices::setAlwaysOnTop(windowHandle(), true);
    raise();
    activateWindow();
}

void MainWindow::setSceneListener(SceneListener *listener)
{
    m_listener = listener ? listener : m_interaction.get();
    m_view->setListener(m_listener);
    if (m_monitors)
        m_monitors->setListener(m_listener);
}

void MainWindow::OpenDiary()
{
    m_diaryFrame->OpenDiary();
}

void MainWindow::dropOnBowl(const std::string &path)
{
    {
        std::lock_guard lock(m_context.eatQueueLock);
        m_context.eatQueue.push_back(path);
    }
    m_context.behaviourWake.notify();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}

bool MainWindow::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        // Something is painted into the back buffer: its blank pages are looked at once, a while after
        // this paint; a buffer nothing paints into keeps what was given back and costs no wake-up.
        if (m_shaped && !m_blankPages.isActive())
            m_blankPages.start();
        break;
    case QEvent::Show:
        if (m_shaped) {
            m_compositorCheck.start();
            checkCompositing(); // a compositing manager may have come or gone meanwhile
        }
        break;
    case QEvent::Hide:
        // Stepped aside for a full-screen window: nothing is shown, so nothing needs checking.
        m_compositorCheck.stop();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (!SceneView::forwardKey(event, m_listener))
        QWidget::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (!SceneView::forwardKey(event, m_listener))
        QWidget::keyReleaseEvent(event);
}

void MainWindow::updateShapes(const QRegion &paintedNext)
{
    QWindow *window = windowHandle();
    if (!m_shaped || !window)
        return;
    std::vector<QRect> input, bounding, covered;
    std::vector<std::size_t> boundingEnds; // each picture's, so the next shape is compared by picture
    std::vector<SceneView::PictureOnTop> onTop;
    m_model->opaqueAreas(InputTile, input, m_composited ? nullptr : &bounding, &boundingEnds);
    // Picture boxes count where their picture is; the balloon and the screenshot are solid. (A label
    // makes its picture anew each time it is asked for it: the pictures are kept here.)
    const std::tuple<QWidget *, QPixmap, bool> widgets[] = {
        {m_bowl, m_bowl->currentPixmap(), false},
        {m_diaryEnd, m_diaryEndPicture, false},
        {m_ui->balloon(), QPixmap(), true},
        {m_ui->screenshot(), QPixmap(), true},
        {m_diaryFrame, QPixmap(), true},
        {m_clockWidget, QPixmap(), true},
    };
    for (const auto &[widget, pixmap, solid] : widgets) {
        // Shown on the overlay, whether or not the overlay itself shows yet: the shape made before the
        // window first appears must hold the bowl, as no pet may paint to make another (a custom
        // character without pictures).
        if (!widget->isVisibleTo(this) || widget->geometry().isEmpty()) {
            boundingEnds.push_back(bounding.size());
            continue;
        }
        // The whole box takes clicks and drops, even where its picture is transparent or missing.
        input.push_back(widget->geometry());
        if (!m_composited && (solid || !pixmap.isNull()))
            addOpaqueArea(widget, pixmap, bounding, m_pictureMasks);
        boundingEnds.push_back(bounding.size());
        // Where the scene view draws itself, the widgets stay on top: pictures are drawn by it over the
        // pets, boxes are left out of it.
        if (solid)
            addOpaqueArea(widget, pixmap, covered, m_pictureMasks);
        else if (!pixmap.isNull())
            onTop.push_back({widget->pos() - m_view->pos(), pixmap});
    }
    m_view->setPicturesOnTop(std::move(onTop));
    if (covered != m_covered) {
        QRegion area;
        for (const QRect &r : covered)
            area += r.translated(-m_view->pos());
        m_view->setCovered(area);
        m_covered = covered;
    }
    // Without a compositing manager the window takes clicks only inside its bounding shape anyway (X
    // intersects the two), so the input shape is left open instead of being sent again every step.
    if (m_composited && input != m_inputShape) {
        OverlayShape::setInputShape(window, input, paintedNext);
        m_inputShape = std::move(input);
    }
    if (!m_composited && bounding != m_boundingShape) {
        OverlayShape::setBoundingShape(window, m_boundingShape, bounding, paintedNext, m_boundingEnds, boundingEnds);
        m_boundingShape = std::move(bounding);
        m_boundingEnds = std::move(boundingEnds);
    }
}

void MainWindow::checkCompositing()
{
    const bool composited = OverlayShape::compositingActive();
    if (composited == m_composited)
        return;
    m_composited = composited;
    m_boundingShape = m_inputShape = {QRect(-1, -1, 1, 1)}; // never a real shape: the next update sends one
    m_boundingEnds.clear();
    if (composited)
        OverlayShape::clearBoundingShape(windowHandle());
    else
        OverlayShape::clearInputShape(windowHandle());
    updateShapes();
}

void MainWindow::releaseBlankPages()
{
    // Between paints the back buffer is not in use; a paint that comes later finds the same pixels.
    QBackingStore *store = backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image)
        BlankPages::release(*static_cast<const QImage *>(device));
    m_view->releaseSpareMemory();
    // The same quiet moment suits the heap: what start-up and the changes since left free goes back.
    HeapMemory::releaseFree();
}
