#pragma once

#include <QLabel>
#include <QPixmap>

class QMovie;

// The food bowl on the ground: a picture box that shows the resting, walking or full bowl and keeps its
// bottom edge on the ground line whatever the picture's height.
class BowlWidget : public QLabel {
    Q_OBJECT
public:
    enum class Picture { Resting, Walking, Full };

    explicit BowlWidget(QWidget *parent = nullptr);

    void setPicture(Picture picture);
    Picture picture() const { return m_picture; }
    // The ground line the bowl stands on (its bottom edge), in the parent's pixels.
    void setGround(int groundY);
    // Moves the left edge; the bottom stays on the ground.
    void setLeft(int left);
    // The picture shown now (the walking picture's current frame), for the window's shape.
    QPixmap currentPixmap() const;

private:
    void fitPicture(QSize size);

    Picture m_picture = Picture::Resting;
    QMovie *m_walking = nullptr;
    QPixmap m_still; // the picture shown while not walking
    int m_ground = 0;
};
