/*
 * Shows a window with one picture box for each character action, previews the custom or built-in
 * picture of each, takes dropped files as new custom pictures and stores which character to use.
 * File reading, decoding and scaling run as jobs on a worker: prepare posts a job, and its result
 * comes back through the window's event queue to showPrepared, which fills the box and starts its
 * animation. Boxes, animations and file names are all indexed by the same Entry value. The
 * widgets, the animations and the count of waiting jobs are touched on the window thread only.
 */
#include "windows/customisewindow.h"

#include "config/settingkeys.h"
#include "core/settingsstore.h"
#include "scene/customimage.h"
#include "scene/loadimageset.h"
#include "scene/picture.h"
#include "windows/messageboxfit.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>

namespace {

using Entry = CharacterImageSet::Entry;

// Serves both as the size of each box on screen and as the limit that fitted scales pictures down
// to, so the two can't drift apart.
constexpr QSize BoxSize(88, 72);

// Ties an action to its box. The entry, not the position in the table, is the index into m_boxes,
// m_animations and FileNames, so rows may be reordered without mixing up pictures; the position
// decides only the place in the grid.
struct Slot {
    Entry entry;
    const char *name;
    const char *caption; // translated where it is shown
};

// Three rows, left to right: 空闲 跳舞 左走 右走 / 睡觉 飞天 被拖动 吃饭 / 爬墙右 坐 挖矿.
const Slot Slots[] = {
    {CharacterImageSet::Idle, "动作_空闲", QT_TRANSLATE_NOOP("CustomiseWindow", "空闲(可代替)")},
    {CharacterImageSet::Dance, "动作_跳舞", QT_TRANSLATE_NOOP("CustomiseWindow", "跳舞(可代替)")},
    {CharacterImageSet::WalkLeft, "动作_左走", QT_TRANSLATE_NOOP("CustomiseWindow", "左走")},
    {CharacterImageSet::WalkRight, "动作_右走", QT_TRANSLATE_NOOP("CustomiseWindow", "右走")},
    {CharacterImageSet::Sleep, "动作_睡觉", QT_TRANSLATE_NOOP("CustomiseWindow", "睡觉(可代替)")},
    {CharacterImageSet::Fly, "动作_飞天", QT_TRANSLATE_NOOP("CustomiseWindow", "飞天")},
    {CharacterImageSet::Dragged, "动作_被拖动", QT_TRANSLATE_NOOP("CustomiseWindow", "被拖动")},
    {CharacterImageSet::Eat, "动作_吃饭", QT_TRANSLATE_NOOP("CustomiseWindow", "吃饭")},
    {CharacterImageSet::ClimbRight, "动作_爬墙", QT_TRANSLATE_NOOP("CustomiseWindow", "爬墙右")},
    {CharacterImageSet::Sit, "动作_坐", QT_TRANSLATE_NOOP("CustomiseWindow", "坐(可代替)")},
    {CharacterImageSet::Dig, "动作_挖矿", QT_TRANSLATE_NOOP("CustomiseWindow", "挖矿(可代替)")},
};

// The rules select by the object name 角色DIY and by the dynamic property "role", so the constructor
// has to set exactly these values. Qt evaluates property selectors when a widget is polished;
// changing "role" later would not restyle it by itself.
const QString Skin = QStringLiteral(R"(
#角色DIY { background: #fffaf3; border: 1px solid #e7b9cb; border-radius: 8px; }
QLabel[role="box"] { background: #ffffff; border: 1px solid #efd2de; border-radius: 4px; }
QLabel[role="title"] { font-size: 16px; font-weight: bold; color: #6b4a8c; }
QPushButton { background: #fde3ec; border: 1px solid #e7a9c2; border-radius: 8px; padding: 0 6px; }
QPushButton:hover { background: #fcd2e1; }
)");

QLabel *label(QWidget *parent, const QString &text, QRect place)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

} // namespace

// Made on the worker: the frames fitted into a picture box, and what to tell the user.
struct CustomiseWindow::Shown {
    // QImage rather than QPixmap, because these are made off the window thread; showPrepared
    // converts them. A frame and its delay share the same index in the two vectors.
    std::vector<QImage> frames;
    std::vector<int> delaysMs;
    enum class Problem { None, FileTooLarge, PictureTooLarge } problem = Problem::None;
    std::string path; // the dropped file, for the message
};

CustomiseWindow::CustomiseWindow(std::string customDir, const SettingsStore &config, QWidget *parent)
    : QWidget(parent, Qt::Window), m_customDir(std::move(customDir)), m_config(config)
{
    setObjectName(QStringLiteral("CustomiseWindow"));
    setWindowTitle(tr("个性化桌宠"));
    setFixedSize(Width, Height);
    setStyleSheet(Skin);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("角色DIY"));
    frame->setGeometry(0, 0, 416, 376);
    label(frame, tr("角色DIY"), {14, 6, 90, 26})->setProperty("role", QStringLiteral("title"));
    label(frame, tr("(180px 宽180px)"), {104, 8, 160, 24});

    // Rows hold 4, 4 and 3 slots, on a grid of 100 pixels. Slot 9, for example, is row 2, column
    // 1: its caption is at (114, 238) and its box 20 pixels lower, at (114, 258).
    for (size_t i = 0; i < std::size(Slots); ++i) {
        const int row = i < 4 ? 0 : i < 8 ? 1 : 2;
        const int column = row == 0 ? static_cast<int>(i) : row == 1 ? static_cast<int>(i) - 4 : static_cast<int>(i) - 8;
        const int x = 14 + column * 100, y = 38 + row * 100;
        label(frame, tr(Slots[i].caption), {x, y, 96, 20});
        auto *box = new QLabel(frame);
        box->setObjectName(QString::fromUtf8(Slots[i].name));
        box->setProperty("role", QStringLiteral("box"));
        box->setGeometry(x, y + 20, BoxSize.width(), BoxSize.height());
        box->setAlignment(Qt::AlignCenter);
        m_boxes[static_cast<size_t>(Slots[i].entry)] = box;
    }

    m_builtIn = new QRadioButton(tr("使用自带澄禾"), frame);
    m_builtIn->setObjectName(QStringLiteral("单选_自带澄禾"));
    m_builtIn->setGeometry(14, 334, 116, 24);
    m_custom = new QRadioButton(tr("使用自定义角色"), frame);
    m_custom->setObjectName(QStringLiteral("单选_自定义角色"));
    m_custom->setGeometry(132, 334, 124, 24);
    auto *update = new QPushButton(tr("更新角色"), frame);
    update->setObjectName(QStringLiteral("角色_按钮_更新"));
    update->setGeometry(258, 332, 72, 28);
    auto *exit = new QPushButton(tr("退出桌宠"), frame);
    exit->setObjectName(QStringLiteral("按钮1"));
    exit->setGeometry(336, 332, 72, 28);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("角色DIY_提示"));
    m_notice->setGeometry(14, 378, 400, 24);
    m_notice->setStyleSheet(QStringLiteral("color: #b0487a;"));
    // One single-shot timer for each entry, restarted by nextFrame with the delay of the frame
    // just shown, as frames may differ in length. Timers and boxes must exist before a result
    // arrives: showPrepared uses both without a null check.
    for (size_t i = 0; i < m_animations.size(); ++i) {
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, i] { nextFrame(static_cast<Entry>(i)); });
        m_animations[i].timer = timer;
    }
    connect(update, &QPushButton::clicked, this, &CustomiseWindow::updateCharacter);
    connect(exit, &QPushButton::clicked, this, &CustomiseWindow::exitRequested);

    // The creation steps: drops, the stored choice, then each picture from the folder or built in.
    m_drop.Register(frame, [this](const std::string &path) { InstallCustomImage(path); });
    (m_config.ReadSetting(SettingKeys::UseCustomCharacter) == "1" ? m_custom : m_builtIn)->setChecked(true);
    // The same eleven entries as in Slots; an action added there needs adding here too, or its box
    // stays empty until a picture is dropped.
    for (const Entry entry : {CharacterImageSet::Idle, CharacterImageSet::WalkLeft, CharacterImageSet::WalkRight,
                              CharacterImageSet::Sleep, CharacterImageSet::Fly, CharacterImageSet::Eat,
                              CharacterImageSet::Dragged, CharacterImageSet::Dance, CharacterImageSet::Dig,
                              CharacterImageSet::Sit, CharacterImageSet::ClimbRight}) {
        const std::string path = m_customDir + "/" + CharacterImageSet::FileNames[static_cast<size_t>(entry)];
        prepare(entry, [path, entry] {
            // The overload with an error code doesn't throw: a path that can't be checked counts
            // as absent and gives the built-in picture. A file that exists but can't be read does
            // not fall back; it is passed on as empty bytes.
            std::error_code error;
            if (!std::filesystem::exists(path, error))
                return fitted(BuiltInImage(entry));
            return fitted(ReadCustomImage(path).value_or(std::string()));
        });
    }
}

CustomiseWindow::~CustomiseWindow() = default;

// The choice as it stands in the window, which may differ from the stored one until
// updateCharacter writes it.
bool CustomiseWindow::customChosen() const
{
    return m_custom->isChecked();
}

// Zero until the first result for entry has arrived, and again after a result without frames.
int CustomiseWindow::frameCount(Entry entry) const
{
    return static_cast<int>(m_animations[static_cast<size_t>(entry)].frames.size());
}

QString CustomiseWindow::notice() const
{
    return m_notice->text();
}

// Runs job on the worker and hands its result to showPrepared on the window thread. The job must
// not touch widgets or the window's members; it gets what it needs as copies.
void CustomiseWindow::prepare(Entry entry, std::function<Shown()> job)
{
    ++m_waiting;
    // job() is called in the initialiser of the inner capture, so it runs here on the worker.
    // Called inside the inner body instead, it would read and decode files on the window thread
    // and stall the window.
    m_worker.post([this, entry, job = std::move(job)] {
        // Posted to the window, which drops it should the window be gone by then.
        QMetaObject::invokeMethod(this, [this, entry, shown = job()]() mutable {
            --m_waiting;
            showPrepared(entry, std::move(shown));
        }, Qt::QueuedConnection);
    });
}

// Replaces what entry's box shows. Except for a file that was too large, the old animation is
// dropped even when the result has no frames, which leaves the box empty.
void CustomiseWindow::showPrepared(Entry entry, Shown shown)
{
    const QString name = QFileInfo(QString::fromStdString(shown.path)).fileName();
    switch (shown.problem) {
    case Shown::Problem::FileTooLarge:
        m_notice->setText(tr("%1 太大了,不会是桌宠的图片,没有放进去").arg(name));
        return; // nothing installed: the box keeps its picture
    case Shown::Problem::PictureTooLarge:
        m_notice->setText(tr("%1 放进去了,但它宽或高超过 %2 像素,桌宠显示不了").arg(name).arg(Picture::MaxSide));
        break;
    case Shown::Problem::None:
        break;
    }
    Animation &animation = m_animations[static_cast<size_t>(entry)];
    // Stopped before the frames are exchanged, so that a timeout still pending from the old
    // animation doesn't cut the first new frame short.
    animation.timer->stop();
    animation.frames.clear();
    for (const QImage &frame : shown.frames)
        animation.frames.push_back(QPixmap::fromImage(frame));
    animation.delaysMs = std::move(shown.delaysMs);
    animation.at = 0;
    QLabel *box = m_boxes[static_cast<size_t>(entry)];
    if (animation.frames.empty()) {
        box->clear();
        return;
    }
    box->setPixmap(animation.frames.front());
    // A still picture needs no timer. With several frames, delaysMs must have an entry for each,
    // as nextFrame indexes it with the frame number.
    if (animation.frames.size() > 1)
        animation.timer->start(animation.delaysMs.front());
}

void CustomiseWindow::nextFrame(Entry entry)
{
    Animation &animation = m_animations[static_cast<size_t>(entry)];
    if (animation.frames.size() < 2)
        return;
    // Wraps to the first frame after the last: with 3 frames, 2 is followed by 0.
    animation.at = (animation.at + 1) % animation.frames.size();
    m_boxes[static_cast<size_t>(entry)]->setPixmap(animation.frames[animation.at]);
    animation.timer->start(animation.delaysMs[animation.at]);
}

void CustomiseWindow::InstallCustomImage(const std::string &path)
{
    // Only the words of the path are looked at here; the file itself is the worker's.
    const std::optional<Entry> entry = CustomImageEntry(path);
    // A path that names no action is ignored without a notice.
    if (!entry)
        return;
    prepare(*entry, [path, customDir = m_customDir] {
        // The leading :: picks the free function that does the installing; without it the name
        // would find this method.
        const std::optional<InstalledImage> installed = ::InstallCustomImage(path, customDir);
        Shown shown;
        if (installed && installed->tooLarge)
            shown.problem = Shown::Problem::FileTooLarge;
        else if (installed)
            shown = fitted(installed->bytes);
        // Set last, because assigning the result of fitted replaces the whole struct, path
        // included.
        shown.path = path;
        return shown;
    });
}

// Captions of the actions without a usable custom file, in the order of Slots. WalkLeft is left
// out of the check, so its absence is never reported.
QStringList CustomiseWindow::missingActions() const
{
    QStringList missing;
    for (const Slot &slot : Slots) {
        if (slot.entry == CharacterImageSet::WalkLeft)
            continue;
        const std::string path = m_customDir + "/" + CharacterImageSet::FileNames[static_cast<size_t>(slot.entry)];
        std::error_code error;
        // On failure file_size returns the largest possible value, not zero, so the error has to
        // be tested as well, and after the call. An empty file counts as missing.
        if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) == 0 || error)
            missing << tr(slot.caption);
    }
    return missing;
}

// Stores the chosen character. If custom pictures are missing the user is asked first, and any
// answer but the button to go on leaves the setting unchanged.
void CustomiseWindow::updateCharacter()
{
    const bool custom = m_custom->isChecked();
    if (const QStringList missing = custom ? missingActions() : QStringList(); !missing.isEmpty()) {
        QMessageBox ask(QMessageBox::Warning, tr("自定义角色缺少图片"),
                        tr("自定义角色缺少这些动作的图片,桌宠做这些动作时什么都不显示:"), QMessageBox::NoButton, this);
        ask.setObjectName(QStringLiteral("缺少动作"));
        ask.setInformativeText(QStringLiteral("• ") + missing.join(QStringLiteral("\n• ")));
        QPushButton *goOn = ask.addButton(tr("仍然使用"), QMessageBox::AcceptRole);
        ask.addButton(tr("取消"), QMessageBox::RejectRole);
        ask.setDefaultButton(goOn);
        FitMessageBox(ask);
        ask.exec();
        if (ask.clickedButton() != goOn)
            return;
    }
    m_config.WriteSetting(SettingKeys::UseCustomCharacter, custom ? "1" : "0");
    QMessageBox box(QMessageBox::NoIcon, custom ? tr("设置自定义角色成功!") : tr("设置官方角色成功!"),
                    tr("请重启软件查看效果"), QMessageBox::Ok, this);
    FitMessageBox(box);
    box.exec();
    // Emitted only once the message is closed, so the user has read it before a restart begins.
    if (custom)
        Q_EMIT restartRequested();
}

// Decodes bytes and shrinks the frames to the box. Uses no window state, so jobs can call it on
// the worker.
CustomiseWindow::Shown CustomiseWindow::fitted(const std::string &bytes)
{
    Shown shown;
    const std::shared_ptr<const Picture> picture = DecodePicture(bytes);
    // No frames can mean unreadable data or a picture beyond MaxSide; the size the data declares
    // tells them apart, and only the second is reported as a problem.
    if (picture->isEmpty()) {
        const QSize declared = DeclaredPictureSize(bytes);
        if (declared.width() > Picture::MaxSide || declared.height() > Picture::MaxSide)
            shown.problem = Shown::Problem::PictureTooLarge;
        return shown;
    }
    // Pictures are only made smaller, never larger: 180 x 180 becomes 72 x 72 in the 88 x 72 box,
    // while 40 x 40 stays as it is.
    const QSize natural = picture->size;
    const bool shrink = natural.width() > BoxSize.width() || natural.height() > BoxSize.height();
    const QSize size = shrink ? natural.scaled(BoxSize, Qt::KeepAspectRatio) : natural;
    // The proportions are already in size, so each frame is scaled to exactly that, which keeps
    // the frames of an animation equal in size.
    for (const QImage &frame : picture->frames)
        shown.frames.push_back(shrink ? frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : frame);
    shown.delaysMs = picture->delaysMs;
    return shown;
}
