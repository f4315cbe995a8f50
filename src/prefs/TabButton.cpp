#include "prefs/TabButton.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "prefs/PrefsControls.h"
#include "prefs/PrefsWidgets.h"

namespace nerith::prefs {

TabButton::TabButton(const TabRow &row, QWidget *parent)
    : QAbstractButton(parent)
    , row_(row)
    , picture_(new Picture(this))
    , pressedPicture_(new Picture(this))
    , caption_(new QLabel(QString::fromLatin1(row.buttonCaption), this)) {
    setObjectName(QString::fromLatin1(row.button));
    picture_->setObjectName(QString::fromLatin1(row.picture));
    pressedPicture_->setObjectName(QString::fromLatin1(row.pressedPicture));
    caption_->setObjectName(QString::fromLatin1(row.buttonLabel));
    caption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The button takes every mouse event, wherever on it the pointer is.
    for (QWidget *part : {static_cast<QWidget *>(picture_), static_cast<QWidget *>(pressedPicture_),
                          static_cast<QWidget *>(caption_)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    pressedPicture_->hide();
    setText(caption_->text());
    setFocusPolicy(Qt::StrongFocus);
    // A right press is a press like any other: it switches the tab on release, and the window's
    // menu, which would take the release, does not open from here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Space is handled by the button: the pressed picture while held, the switch on release.
    connect(this, &QAbstractButton::pressed, this, [this] { showPressed(true); });
    connect(this, &QAbstractButton::released, this, [this] { showPressed(false); });
    connect(this, &QAbstractButton::clicked, this, &TabButton::activated);
}

void TabButton::setChosen(bool chosen) {
    if (chosen == chosen_)
        return;
    chosen_ = chosen;
    update();
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TabButton::showPressed(bool pressed) {
    pressedPicture_->setVisible(pressed);
    picture_->setVisible(!pressed);
}

void TabButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (chosen_) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = caption_->geometry().adjusted(1, 0, -1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void TabButton::mousePressEvent(QMouseEvent *event) {
    mouseHeld_ = true;
    showPressed(true);
    event->accept();
}

void TabButton::mouseMoveEvent(QMouseEvent *event) {
    event->accept();
}

void TabButton::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (!mouseHeld_ || event->buttons() != Qt::NoButton)
        return;
    mouseHeld_ = false;
    showPressed(false);
    Q_EMIT activated();
}

void TabButton::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Q_EMIT activated();
    else
        QAbstractButton::keyPressEvent(event);
}

void TabButton::nextCheckState() {
    // Which button is chosen follows the tab shown, not the clicks.
}

namespace {

// What assistive technology sees: a page tab, selected while its tab shows, that can be
// pressed.
class TabButtonAccessible : public QAccessibleWidget {
public:
    explicit TabButtonAccessible(TabButton *button)
        : QAccessibleWidget(button, QAccessible::PageTab) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return button()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = button()->chosen();
        s.checkable = true;
        s.checked = button()->chosen();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override {
        if (name == pressAction())
            Q_EMIT button()->activated();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    TabButton *button() const { return static_cast<TabButton *>(widget()); }
};

} // namespace

void TabButton::installAccessibility() {
    installAccessible<TabButton, TabButtonAccessible>();
}

} // namespace nerith::prefs
