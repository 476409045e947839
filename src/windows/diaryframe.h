#pragma once

#include "core/diarystate.h"

#include <QFrame>

class PictureBox;
class QLabel;
struct DiaryPage;

// The diary frame "日记框" (520 x 360) on the main window: the newest entry when opened, previous and
// next page buttons, "关闭日记". Hidden until opened. Window thread only.
class DiaryFrame : public QFrame {
    Q_OBJECT
public:
    // state is the program's diary; it must outlive the frame.
    DiaryFrame(DiaryState &state, QWidget *parent);

    // Fills the frame with the newest entry and shows it (the settings panel's new-diary picture and
    // the diary-end picture open it this way).
    void OpenDiary();
    void previousPage();
    void nextPage();
    void closeDiary();

    QLabel *dateLabel() const { return m_mainTitle; }
    QLabel *mainLineLabel() const { return m_mainText; }
    QLabel *dailyLabel() const { return m_dailyText; }
    PictureBox *previousButton() const { return m_previous; }
    PictureBox *nextButton() const { return m_next; }
    PictureBox *closeButton() const { return m_close; }

Q_SIGNALS:
    // Shown or hidden: the window's clickable area changes.
    void visibilityChanged(bool visible);

private:
    void show(const DiaryPage &page);

    DiaryState &m_state;
    PictureBox *m_previous, *m_close, *m_next;
    QLabel *m_page;
    QLabel *m_dailyTitle, *m_dailyText, *m_mainTitle, *m_mainText;
};
