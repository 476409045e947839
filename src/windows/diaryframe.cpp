/*
 * Lays out the diary's controls once, then refills the same labels from the DiaryPage that
 * OpenLastPage or TurnPage returns for the shared DiaryState. Opening and turning both go through
 * show(page), which sets the texts and the visibility of the turn buttons. Opening a hidden frame
 * and closing a shown one also load or drop the background and emit visibilityChanged. The frame
 * keeps no page number itself.
 */
#include "windows/diaryframe.h"

#include "diary/diary.h"
#include "windows/picturebox.h"

namespace {

QLabel *label(QWidget *parent, const char *name, QRect place, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(place);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

PictureBox *button(QWidget *parent, const char *name, QRect place)
{
    auto *b = new PictureBox(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(place);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

DiaryFrame::DiaryFrame(DiaryState &state, QWidget *parent) : QFrame(parent), m_state(state)
{
    setObjectName(QStringLiteral("日记框"));
    setGeometry(600, 32, 520, 360);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // The selector matches the object name set above, so the two must change together; it also
    // keeps the border off the child labels, which are QFrames too.
    setStyleSheet(QStringLiteral("#日记框 { background: #fff8e7; border: 2px solid #c9a36b; border-radius: 6px; }"));

    m_previous = button(this, "日记_按钮_上一页", {176, 8, 32, 24});
    m_previous->setPixmap(QPixmap(QStringLiteral(":/ui/page_prev.png")));
    m_close = button(this, "日记_按钮_关闭", {224, 8, 72, 24});
    m_close->setText(tr("关闭日记"));
    m_close->setAlignment(Qt::AlignCenter);
    m_next = button(this, "日记_按钮_下一页", {304, 8, 32, 24});
    m_next->setPixmap(QPixmap(QStringLiteral(":/ui/page_next.png")));

    auto *page = new QLabel(this);
    m_page = page;
    page->setObjectName(QStringLiteral("图片框1"));
    page->setGeometry(8, 32, 504, 320);
    // Children of page use its coordinates: the daily text at (40, 48) lands at (48, 80) in the
    // frame, as page sits at (8, 32).
    label(page, "透明标签8", {42, 8, 32, 24}, tr("日常"));
    label(page, "透明标签7", {440, 8, 32, 24}, tr("主线"));
    m_dailyTitle = label(page, "日记_日常_标题", {72, 16, 160, 24});
    m_dailyText = label(page, "日记_日常_内容", {40, 48, 208, 192});
    m_mainTitle = label(page, "日记_主线_标题", {272, 16, 160, 24});
    m_mainText = label(page, "日记_主线_内容", {264, 48, 200, 192});
    for (QLabel *text : {m_dailyText, m_mainText}) {
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    connect(m_previous, &PictureBox::leftPressed, this, &DiaryFrame::previousPage);
    connect(m_next, &PictureBox::leftPressed, this, &DiaryFrame::nextPage);
    connect(m_close, &PictureBox::leftPressed, this, &DiaryFrame::closeDiary);
    // Without this explicit hide the frame would appear along with its parent.
    hide();
}

void DiaryFrame::OpenDiary()
{
    show(OpenLastPage(m_state));
    // Open or not on the overlay, which may itself be hidden meanwhile (a full-screen window).
    if (isHidden()) {
        // The page's picture (630 KB decoded) is held only while the diary is open, and loaded past
        // Qt's pixmap cache, which would keep it after the label lets it go.
        m_page->setPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/ui/diary_background.png"))));
        // Qualified because the private show(const DiaryPage &) hides the inherited show().
        QFrame::show();
        raise();
        Q_EMIT visibilityChanged(true);
    }
}

void DiaryFrame::previousPage()
{
    show(TurnPage(m_state, -1));
}

void DiaryFrame::nextPage()
{
    show(TurnPage(m_state, +1));
}

void DiaryFrame::closeDiary()
{
    // A repeated close emits no second visibilityChanged(false).
    if (isHidden())
        return;
    hide();
    m_page->setPixmap(QPixmap());
    Q_EMIT visibilityChanged(false);
}

void DiaryFrame::show(const DiaryPage &page)
{
    const QString date = QString::fromStdString(page.date);
    m_mainTitle->setText(date);
    m_dailyTitle->setText(date);
    m_mainText->setText(QString::fromStdString(page.mainLine));
    m_dailyText->setText(QString::fromStdString(page.daily));
    // Works before the frame appears too: Qt keeps each button's own flag and applies it once the
    // frame shows.
    m_next->setVisible(page.nextVisible);
    m_previous->setVisible(page.previousVisible);
}
