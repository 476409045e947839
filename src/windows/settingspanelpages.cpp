// The settings panel's controls and where they sit: the header, the four pages and the page buttons.

#include "windows/settingspanel.h"

#include "windows/picturebox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

namespace {

// Pages are placed at (8, 24) in the panel; their own controls sit below the header, from y = 84.
constexpr int PageTop = 84;

// Hands the same pointer back, so a control can be created, named, placed and stored in a member
// in one expression. The place is fixed and relative to the widget's parent; no layout moves it
// later.
template <typename W>
W *named(W *widget, const char *name, QRect place)
{
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(place);
    return widget;
}

// The attribute keeps the label from filling its own background, so what is painted beneath shows
// through. Callers use the returned pointer to add an alignment or a role.
QLabel *label(QWidget *parent, const char *name, QRect place, const QString &text)
{
    auto *l = named(new QLabel(text, parent), name, place);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// Scaled as an image: a QPixmap loaded from a file would stay in Qt's pixmap cache at its full size
// (1 MB for the music picture) although only the fitted copy is ever shown.
QPixmap fitted(const QString &resource, QSize box)
{
    // Keeping the aspect ratio can leave one side shorter than the box: a 200 x 100 picture fitted
    // into 88 x 72 becomes 88 x 44, so the label showing it has to centre it. A resource that
    // fails to load gives a null pixmap.
    return QPixmap::fromImage(QImage(resource).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

// These controls are children of the panel, not of a page, so they use panel coordinates and stay
// in place whichever page is shown.
void SettingsPanel::buildHeader()
{
    auto *portrait = named(new QLabel(this), "图片框EX2", {212, 12, 80, 80});
    portrait->setPixmap(QPixmap(QStringLiteral(":/ui/portrait.png")));
    auto *name = label(this, "属性_名字", {24, 28, 180, 32}, tr("澄禾若岚"));
    // A dynamic property that style sheet selectors can match. Qt evaluates such selectors when
    // the widget is polished, so a role changed later would need a re-polish to show.
    name->setProperty("role", QStringLiteral("title"));
    label(this, "标签EX1", {24, 62, 184, 16},
          QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -"))
        ->setProperty("role", QStringLiteral("dashes"));
    // The two separators bound the page area. Page controls start at panel y 24 + 84 = 108, below
    // the upper one, which ends at 101; they must end above 264, which is y 240 inside a page.
    named(new QLabel(this), "图片框EX1", {20, 98, 272, 3})->setPixmap(QPixmap(QStringLiteral(":/ui/separator.png")));
    named(new QLabel(this), "图片框EX3", {20, 264, 272, 3})->setPixmap(QPixmap(QStringLiteral(":/ui/separator.png")));

    // The index ties four things together: object name, caption, slot in m_pageButtons and the
    // page number given to showPage. Reordering one means reordering the others.
    const char *names[] = {"按钮_属性", "按钮_日记", "按钮_设置", "按钮_关于"};
    const QString captions[] = {tr("属性"), tr("日记"), tr("设置"),
                                tr("关于")};
    for (int i = 0; i < 4; ++i) {
        auto *button = named(new QPushButton(captions[i], this), names[i], {21 + i * 70, 272, 60, 24});
        button->setProperty("role", QStringLiteral("page"));
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        m_pageButtons[static_cast<size_t>(i)] = button;
        // i is captured by value because the handler runs long after the loop variable is gone.
        connect(button, &QPushButton::clicked, this, [this, i] { showPage(i); });
    }
}

// The page is returned without a parent, so the receiver has to adopt it. m_satiety and m_mood are
// null until this has run.
QWidget *SettingsPanel::buildAttributesPage()
{
    auto *page = new QWidget;
    // A null icon means a row without picture and cross, as in the first one; cross is read only
    // when icon is set. An empty valueText leaves the value blank until it is filled in through a
    // member.
    struct Row {
        const char *box, *caption, *captionName, *icon, *cross, *value;
        QString captionText, iconFile, valueText;
    };
    const Row rows[] = {
        {"属性_组1", "标签EX2", "英文名", nullptr, nullptr, "属性_饥饿_文字1", tr("英文名"), {},
         QStringLiteral("Tavi")},
        {"属性_组2", "标签EX3", "饥饿值", "属性_饥饿值_图", "属性_饥饿_文字4", "人物属性_饥饿值_文字",
         tr("饥饿值"), QStringLiteral(":/ui/icon_satiety.png"), {}},
        {"属性_组3", "标签EX4", "心情值", "属性_心情_图", "属性_饥饿_文字5", "人物属性_心情值_文字",
         tr("心情值"), QStringLiteral(":/ui/icon_mood.png"), {}},
        {"属性_组4", "标签EX5", "速度值", "属性_速度值_图", "属性_饥饿_文字6", "人物属性_速度值_文字",
         tr("速度值"), QStringLiteral(":/ui/icon_speed.png"), QStringLiteral("20")},
    };
    // Boxes 34 high at steps of 38 leave gaps of 4: y is 86, 124, 162 and 200, and the last box
    // ends at 234.
    int y = PageTop + 2;
    for (const Row &row : rows) {
        auto *box = named(new QGroupBox(page), row.box, {12, y, 272, 34});
        label(box, row.caption, {12, 5, 64, 24}, row.captionText);
        if (row.icon) {
            const QPixmap icon(row.iconFile);
            // The label takes the picture's own width. The cross starts at 138, so an icon wider
            // than 26 would run into it.
            auto *picture = named(new QLabel(box), row.icon, {112, 5, icon.width(), 24});
            picture->setPixmap(icon);
            label(box, row.cross, {138, 5, 14, 24}, QStringLiteral("X"));
        }
        QLabel *value = label(box, row.value, {158, 5, 100, 24}, row.valueText);
        value->setProperty("role", QStringLiteral("value"));
        // The string_view makes this compare the characters; two plain const char pointers would
        // compare addresses. The values of the other two rows are not kept, so they stay as built.
        if (row.value == std::string_view("人物属性_饥饿值_文字"))
            m_satiety = value;
        else if (row.value == std::string_view("人物属性_心情值_文字"))
            m_mood = value;
        y += 38;
    }
    return page;
}

QWidget *SettingsPanel::buildDiaryPage()
{
    auto *page = new QWidget;
    // No picture is set here, only place, cursor and handler; until one is set the control is
    // blank.
    m_diary = named(new PictureBox(page), "图片框_日记", {42, PageTop + 8, 100, 100});
    m_diary->setAlignment(Qt::AlignCenter);
    m_diary->setCursor(Qt::PointingHandCursor);
    label(page, "属性_名字1", {42, PageTop + 114, 100, 24}, tr("日记"))->setAlignment(Qt::AlignCenter);
    m_music = named(new PictureBox(page), "图片框_日记1", {170, PageTop + 22, 88, 72});
    m_music->setAlignment(Qt::AlignCenter);
    m_music->setCursor(Qt::PointingHandCursor);
    m_music->setPixmap(fitted(QStringLiteral(":/ui/music.png"), {88, 72}));
    label(page, "属性_名字2", {170, PageTop + 114, 88, 24}, tr("音乐"))->setAlignment(Qt::AlignCenter);
    // Both presses go through the panel's own methods instead of straight to a signal, unlike the
    // buttons on the settings page.
    connect(m_diary, &PictureBox::leftPressed, this, &SettingsPanel::diaryClicked);
    connect(m_music, &PictureBox::leftPressed, this, &SettingsPanel::musicClicked);
    return page;
}

QWidget *SettingsPanel::buildSettingsPage()
{
    auto *page = new QWidget;
    struct Box {
        // Address of the panel's field, so the loop below can store each new box in its own
        // member.
        QCheckBox **member;
        const char *name;
        QString caption;
    };
    const Box boxes[] = {
        {&m_hourlyChime, "工具_整点报时", tr("整点报时")},
        {&m_alwaysOnTop, "工具_总在最前", tr("总在最前")},
        {&m_autostart, "工具_开机自启", tr("开机自启")},
        {&m_hungerMode, "工具_饥饿模式", tr("饥饿模式")},
        {&m_punishMode, "工具_惩罚模式", tr("惩罚模式")},
        {&m_forceDelete, "工具_强制删除", tr("强制删除")},
        {&m_guard, "工具_桌宠守护", tr("桌宠守护")},
        {&m_customise, "工具_桌宠设置", tr("桌宠DIY")},
        {&m_exit, "工具_退出桌宠", tr("退出桌宠")},
    };
    // Three columns, filled row by row: i = 7 is column 1, row 2, at x = 14 + 92 = 106 and y = 84
    // + 44 = 128. The boxes get no handler here, so connecting them has to wait until this method
    // has run.
    for (int i = 0; i < 9; ++i) {
        auto *box = named(new QCheckBox(boxes[i].caption, page), boxes[i].name,
                          {14 + (i % 3) * 92, PageTop + (i / 3) * 22, 90, 22});
        box->setCursor(Qt::PointingHandCursor);
        box->setFocusPolicy(Qt::NoFocus);
        *boxes[i].member = box;
    }

    label(page, "属性_饥饿_文字2", {14, PageTop + 70, 66, 22}, tr("人物大小:"));
    m_size = named(new QSlider(Qt::Horizontal, page), "工具_人物大小", {80, PageTop + 70, 168, 22});
    m_size->setRange(0, 50);
    m_size->setSingleStep(1);
    m_size->setPageStep(10);
    // Set before valueChanged is connected below, so this starting value never reaches sizeMoved;
    // the label's "10" is therefore written by hand to match.
    m_size->setValue(10);
    m_sizeText = label(page, "工具_人物大小_文字", {252, PageTop + 70, 36, 22}, QStringLiteral("10"));

    label(page, "属性_饥饿_文字3", {14, PageTop + 94, 66, 22}, tr("地平线:"));
    m_horizon = named(new QSlider(Qt::Horizontal, page), "工具_地平线", {80, PageTop + 94, 168, 22});
    // The slider starts at 0, Qt's default, which the label's "0" repeats.
    m_horizon->setRange(0, 100);
    m_horizon->setSingleStep(1);
    m_horizon->setPageStep(10);
    m_horizonText = label(page, "工具_地平线_文字", {252, PageTop + 94, 36, 22}, QStringLiteral("0"));
    for (QSlider *slider : {m_size, m_horizon})
        slider->setFocusPolicy(Qt::NoFocus);

    struct Button {
        const char *name;
        QString caption;
    };
    const Button buttons[] = {
        {"设置_按钮_添加分身", tr("分身+1")},
        {"设置_按钮_清除分身", tr("清除分身")},
        {"设置_按钮_清除分身1", tr("更改数据")},
    };
    std::array<QPushButton *, 3> made{};
    for (int i = 0; i < 3; ++i) {
        // The step of 92 is that of the check box columns, so the buttons line up under them at x
        // = 14, 106 and 198.
        made[static_cast<size_t>(i)] = named(new QPushButton(buttons[i].caption, page), buttons[i].name,
                                             {14 + i * 92, PageTop + 122, 84, 26});
        made[static_cast<size_t>(i)]->setCursor(Qt::PointingHandCursor);
        made[static_cast<size_t>(i)]->setFocusPolicy(Qt::NoFocus);
    }
    connect(made[0], &QPushButton::clicked, this, &SettingsPanel::cloneRequested);
    connect(made[1], &QPushButton::clicked, this, &SettingsPanel::removeClonesRequested);
    // The object name resembles that of the button before it, but this one asks for a restart.
    connect(made[2], &QPushButton::clicked, this, &SettingsPanel::restartRequested);
    // valueChanged also fires when code moves a slider, not just the user, so a silent change has
    // to block the slider's signals.
    connect(m_size, &QSlider::valueChanged, this, &SettingsPanel::sizeMoved);
    connect(m_horizon, &QSlider::valueChanged, this, &SettingsPanel::horizonMoved);
    return page;
}

QWidget *SettingsPanel::buildAboutPage()
{
    auto *page = new QWidget;
    auto *outer = named(new QGroupBox(page), "赞助", {12, PageTop, 272, 154});
    // Controls in here are placed relative to this inner box, not to the page.
    auto *inner = named(new QGroupBox(outer), "赞助_内容", {6, 4, 260, 146});
    inner->setProperty("role", QStringLiteral("credits"));
    label(inner, "标签EX6", {0, 2, 260, 20}, tr("开发名单"))->setAlignment(Qt::AlignCenter);
    label(inner, "标签EX7", {14, 26, 40, 20}, tr("程序:"));
    label(inner, "标签EX8", {14, 48, 40, 20}, tr("角色:"));
    label(inner, "标签EX9", {14, 70, 40, 20}, tr("故事:"));
    // The names that open a page: what the program is made with and of.
    struct Link {
        const char *name;
        QRect place;
        QString text, url;
    };
    const Link links[] = {
        {"标签EX12", {56, 26, 90, 20}, QStringLiteral("Qt 6"), QStringLiteral("https://www.qt.io/")},
        {"标签EX13", {150, 26, 100, 20}, QStringLiteral("Debian"), QStringLiteral("https://www.debian.org/")},
        {"标签EX14", {56, 48, 190, 20}, tr("QPainter 画笔"), QStringLiteral("https://doc.qt.io/qt-6/qpainter.html")},
        {"标签EX15", {56, 70, 190, 20}, tr("虚拟宠物"), QStringLiteral("https://en.wikipedia.org/wiki/Virtual_pet")},
    };
    for (const Link &link : links) {
        // A PictureBox instead of label(), because a plain QLabel has no signal for a press.
        auto *l = named(new PictureBox(inner), link.name, link.place);
        l->setText(link.text);
        l->setToolTip(link.url);
        l->setProperty("role", QStringLiteral("link"));
        l->setCursor(Qt::PointingHandCursor);
        // Each handler owns its copy of the address, since the links array ends with this method.
        // m_openUrl is read at the press, so an opener set after the page was built is used too.
        connect(l, &PictureBox::leftPressed, this, [this, url = link.url.toStdString()] {
            // Calling an empty std::function would throw; without an opener the press does
            // nothing.
            if (m_openUrl)
                m_openUrl(url);
        });
    }
    label(inner, "标签EX10", {14, 94, 110, 20}, tr("大股东:243位"));
    label(inner, "标签EX11", {140, 94, 110, 20}, tr("小股东:2.3W"));
    label(inner, "标签EX16", {0, 120, 260, 20}, tr("谢谢以上参与的人员"))->setAlignment(Qt::AlignCenter);
    return page;
}
