#pragma once

#include <QLabel>

// A picture box or transparent label that reports a left button press, as the controls of the main
// window's frames do.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void leftPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
