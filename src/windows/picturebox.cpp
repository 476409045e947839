/*
 * Turns a left press into leftPressed; other buttons get QLabel's own handling.
 */
#include "windows/picturebox.h"

#include <QMouseEvent>

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        Q_EMIT leftPressed();
        return;
    }
    QLabel::mousePressEvent(event);
}
