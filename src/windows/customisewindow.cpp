#include "windows/customisewindow.h"

#include "config/settingkeys.h"
#include "core/settingsstore.h"
#include "platform/filebytes.h"
#include "scene/customimage.h"
#include "scene/loadimageset.h"
#include "windows/messageboxfit.h"

#include <QBuffer>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

namespace {

using Entry = CharacterImageSet::Entry;

constexpr QSize BoxSize(88, 72);

struct Slot {
    Entry entry;
    const char *name;
    QString caption;
};

// Three rows, left to right: 空闲 跳舞 左走 右走 / 睡觉 飞天 被拖动 吃饭 / 爬墙右 坐 挖矿.
const Slot Slots[] = {
    {CharacterImageSet::Idle, "动作_空闲", QStringLiteral("空闲(可代替)")},
    {CharacterImageSet::Dance, "动作_跳舞", QStringLiteral("跳舞(可代替)")},
    {CharacterImageSet::WalkLeft, "动作_左走", QStringLiteral("左走")},
    {CharacterImageSet::WalkRight, "动作_右走", QStringLiteral("右走")},
    {CharacterImageSet::Sleep, "动作_睡觉", QStringLiteral("睡觉(可代替)")},
    {CharacterImageSet::Fly, "动作_飞天", QStringLiteral("飞天")},
    {CharacterImageSet::Dragged, "动作_被拖动", QStringLiteral("被拖动")},
    {CharacterImageSet::Eat, "动作_吃饭", QStringLiteral("吃饭")},
    {CharacterImageSet::ClimbRight, "动作_爬墙", QStringLiteral("爬墙右")},
    {CharacterImageSet::Sit, "动作_坐", QStringLiteral("坐(可代替)")},
    {CharacterImageSet::Dig, "动作_挖矿", QStringLiteral("挖矿(可代替)")},
};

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

CustomiseWindow::CustomiseWindow(std::string customDir, const SettingsStore &config, QWidget *parent)
    : QWidget(parent, Qt::Window), m_customDir(std::move(customDir)), m_config(config)
{
    setObjectName(QStringLiteral("CustomiseWindow"));
    setWindowTitle(QStringLiteral("个性化桌宠"));
    setFixedSize(Width, Height);
    setStyleSheet(Skin);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("角色DIY"));
    frame->setGeometry(0, 0, 416, 376);
    label(frame, QStringLiteral("角色DIY"), {14, 6, 90, 26})->setProperty("role", QStringLiteral("title"));
    label(frame, QStringLiteral("(180px 宽180px)"), {104, 8, 160, 24});

    for (size_t i = 0; i < std::size(Slots); ++i) {
        const int row = i < 4 ? 0 : i < 8 ? 1 : 2;
        const int column = row == 0 ? static_cast<int>(i) : row == 1 ? static_cast<int>(i) - 4 : static_cast<int>(i) - 8;
        const int x = 14 + column * 100, y = 38 + row * 100;
        label(frame, Slots[i].caption, {x, y, 96, 20});
        auto *box = new QLabel(frame);
        box->setObjectName(QString::fromUtf8(Slots[i].name));
        box->setProperty("role", QStringLiteral("box"));
        box->setGeometry(x, y + 20, BoxSize.width(), BoxSize.height());
        box->setAlignment(Qt::AlignCenter);
        m_boxes[static_cast<size_t>(Slots[i].entry)] = box;
    }

    m_builtIn = new QRadioButton(QStringLiteral("使用自带澄禾"), frame);
    m_builtIn->setObjectName(QStringLiteral("单选_自带澄禾"));
    m_builtIn->setGeometry(14, 334, 116, 24);
    m_custom = new QRadioButton(QStringLiteral("使用自定义角色"), frame);
    m_custom->setObjectName(QStringLiteral("单选_自定义角色"));
    m_custom->setGeometry(132, 334, 124, 24);
    auto *update = new QPushButton(QStringLiteral("更新角色"), frame);
    update->setObjectName(QStringLiteral("角色_按钮_更新"));
    update->setGeometry(258, 332, 72, 28);
    auto *exit = new QPushButton(QStringLiteral("退出桌宠"), frame);
    exit->setObjectName(QStringLiteral("按钮1"));
    exit->setGeometry(336, 332, 72, 28);
    connect(update, &QPushButton::clicked, this, &CustomiseWindow::updateCharacter);
    connect(exit, &QPushButton::clicked, this, &CustomiseWindow::exitRequested);

    // The creation steps: drops, the stored choice, then each picture from the folder or built in.
    m_drop.Register(frame, [this](const std::string &path) { InstallCustomImage(path); });
    (m_config.ReadSetting(SettingKeys::UseCustomCharacter) == "1" ? m_custom : m_builtIn)->setChecked(true);
    for (const Entry entry : {CharacterImageSet::Idle, CharacterImageSet::WalkLeft, CharacterImageSet::WalkRight,
                              CharacterImageSet::Sleep, CharacterImageSet::Fly, CharacterImageSet::Eat,
                              CharacterImageSet::Dragged, CharacterImageSet::Dance, CharacterImageSet::Dig,
                              CharacterImageSet::Sit, CharacterImageSet::ClimbRight}) {
        const std::string path = m_customDir + "/" + CharacterImageSet::FileNames[static_cast<size_t>(entry)];
        std::error_code error;
        showPicture(entry, std::filesystem::exists(path, error) ? FileBytes::read(path).value_or(std::string())
                                                                 : BuiltInImage(entry));
    }
}

CustomiseWindow::~CustomiseWindow() = default;

bool CustomiseWindow::customChosen() const
{
    return m_custom->isChecked();
}

void CustomiseWindow::showPicture(Entry entry, const std::string &bytes)
{
    QLabel *box = m_boxes[static_cast<size_t>(entry)];
    if (QMovie *old = box->movie()) {
        box->setMovie(nullptr);
        old->deleteLater();
    }
    // The movie reads from a buffer that owns a copy of the bytes; both go with the movie.
    auto *movie = new QMovie(box);
    auto *buffer = new QBuffer(movie);
    buffer->setData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    buffer->open(QIODevice::ReadOnly);
    movie->setDevice(buffer);
    movie->jumpToFrame(0);
    const QSize natural = movie->currentImage().size();
    if (!natural.isEmpty() && (natural.width() > BoxSize.width() || natural.height() > BoxSize.height()))
        movie->setScaledSize(natural.scaled(BoxSize, Qt::KeepAspectRatio));
    box->setMovie(movie);
    movie->start();
}

void CustomiseWindow::InstallCustomImage(const std::string &path)
{
    const std::optional<InstalledImage> installed = ::InstallCustomImage(path, m_customDir);
    if (installed)
        showPicture(installed->entry, installed->bytes);
}

void CustomiseWindow::updateCharacter()
{
    const bool custom = m_custom->isChecked();
    m_config.WriteSetting(SettingKeys::UseCustomCharacter, custom ? "1" : "0");
    QMessageBox box(QMessageBox::NoIcon, custom ? QStringLiteral("设置自定义角色成功!") : QStringLiteral("设置官方角色成功!"),
                    QStringLiteral("请重启软件查看效果"), QMessageBox::Ok, this);
    FitMessageBox(box);
    box.exec();
    if (custom)
        Q_EMIT restartRequested();
}
