/*
 * Shows a still or animated bowl in a label and works out its top edge from the stored ground line
 * whenever the picture, the ground or the left edge changes. The movie is created once and reused,
 * while a still is loaded at each switch to it.
 */
#include "app/bowlwidget.h"

#include <QMovie>

BowlWidget::BowlWidget(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("图片_碗"));
    setAttribute(Qt::WA_TranslucentBackground);
    resize(100, 70); // the design size until a picture is shown
    m_walking = new QMovie(QStringLiteral(":/ui/bowl_walking.gif"), QByteArray(), this);
    m_walking->setCacheMode(QMovie::CacheAll);
}

void BowlWidget::fitPicture(QSize size)
{
    // A picture without a size leaves the present geometry alone.
    if (size.isEmpty())
        return;
    // With the ground at 500, a picture 60 high gets its top at 440.
    setGeometry(x(), m_ground - size.height(), size.width(), size.height());
}

void BowlWidget::setPicture(Picture picture)
{
    m_picture = picture;
    if (picture == Picture::Walking) {
        setMovie(m_walking);
        m_walking->start();
        // Measured after the start, when the movie has a current frame.
        fitPicture(m_walking->currentPixmap().size());
        return;
    }
    m_walking->stop();
    m_still = QPixmap(picture == Picture::Full ? QStringLiteral(":/ui/bowl_full.png") : QStringLiteral(":/ui/bowl.png"));
    setPixmap(m_still);
    fitPicture(m_still.size());
}

void BowlWidget::setGround(int groundY)
{
    m_ground = groundY;
    move(x(), m_ground - height());
}

void BowlWidget::setLeft(int left)
{
    move(left, m_ground - height());
}

QPixmap BowlWidget::currentPixmap() const
{
    if (m_picture == Picture::Walking)
        return m_walking->currentPixmap();
    // Asked at every step; the label's own answer is made anew at each call.
    return m_still;
}
