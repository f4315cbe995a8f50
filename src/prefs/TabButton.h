#pragma once

#include <QAbstractButton>

class QLabel;

namespace nerith::prefs {

struct TabRow;
class Picture;

// One of the icon buttons across the top of the preferences window: a picture, the pressed
// picture shown while a mouse button or Space is held on it, and a caption under them. The
// button of the tab shown has a border. It switches tabs on release, whichever mouse button
// was used, and from the keyboard with Space or Enter. The window places its parts.
class TabButton : public QAbstractButton {
    Q_OBJECT
public:
    TabButton(const TabRow &row, QWidget *parent);

    const TabRow &row() const { return row_; }
    Picture *picture() const { return picture_; }
    Picture *pressedPicture() const { return pressedPicture_; }
    QLabel *caption() const { return caption_; }

    // The border round the button of the tab shown.
    void setChosen(bool chosen);
    bool chosen() const { return chosen_; }
    // Shows the pressed picture instead of the normal one.
    void showPressed(bool pressed);

    static void installAccessibility();

Q_SIGNALS:
    // The button was released: its tab is to be shown.
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void nextCheckState() override;

private:
    const TabRow &row_;
    Picture *picture_;
    Picture *pressedPicture_;
    QLabel *caption_;
    bool chosen_ = false;
    bool mouseHeld_ = false;
};

} // namespace nerith::prefs
