/*
 * Custom controls for the preferences window: a picture drawn stretched, a read-only About text
 * whose text area can shrink, a check box that only code can grey, a link label that highlights
 * under the mouse or focus, and an accessibility interface that presents a drop-down list by its
 * caption and current item. The list's interface takes effect once List::installAccessibility has
 * run, and the installer registers its factory only once however often it is called.
 */
#include "prefs/PrefsWidgets.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace nerith::prefs {

Picture::Picture(QWidget *parent)
    : QWidget(parent) {}

void Picture::setPicture(const QImage &picture) {
    picture_ = picture;
    update();
}

void Picture::paintEvent(QPaintEvent *) {
    // An empty picture paints nothing, so the parent's background shows.
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
}

AboutText::AboutText(QWidget *parent)
    : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Only the part of the cover wider than the scroll bar needs a margin: with a 16-pixel scroll bar,
// a 30-pixel cover gives a 14-pixel right margin and a 10-pixel cover gives none.
void AboutText::keepClearOfCover(int coverWidth) {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setViewportMargins(0, 0, std::max(0, coverWidth - scrollBar), 0);
}

// value must be 0, 1 or 2, since it indexes the three states; tristate is on only for 2.
void CheckBox::setValue(int value) {
    static constexpr Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    setTristate(value == 2);
    setCheckState(kStates[value]);
}

// A greyed box becomes checked, and dropping tristate keeps later clicks off the greyed state.
void CheckBox::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    setTristate(false);
}

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

void LinkLabel::changeEvent(QEvent *event) {
    // A font given to the whole window stays underlined here, so the link still looks like one.
    if (event->type() == QEvent::FontChange && !font().underline()) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
    }
    QLabel::changeEvent(event);
}

// The colour is read from the current palette before a palette holding only WindowText replaces
// it.
void LinkLabel::setHighlighted(bool highlighted) {
    QPalette p;
    p.setColor(QPalette::WindowText,
               palette().color(highlighted ? QPalette::Highlight : QPalette::ButtonText));
    setPalette(p);
}

void LinkLabel::enterEvent(QEnterEvent *event) {
    setHighlighted(true);
    QLabel::enterEvent(event);
}

// Leaving keeps the highlight while focused; losing focus keeps it while the mouse is over the
// label.
void LinkLabel::leaveEvent(QEvent *event) {
    setHighlighted(hasFocus());
    QLabel::leaveEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent *event) {
    setHighlighted(true);
    QLabel::focusInEvent(event);
}

void LinkLabel::focusOutEvent(QFocusEvent *event) {
    setHighlighted(underMouse());
    QLabel::focusOutEvent(event);
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        Q_EMIT activated();
}

void LinkLabel::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space)
        Q_EMIT activated();
    else
        QLabel::keyPressEvent(event);
}

namespace {

class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(List *list)
        : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->accessibleName();
        if (t == QAccessible::Value)
            return static_cast<const List *>(widget())->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    // Both actions open the popup.
    void doAction(const QString &name) override {
        if (name == showMenuAction() || name == pressAction())
            static_cast<List *>(widget())->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

} // namespace

void List::installAccessibility() {
    installAccessible<List, ListAccessible>();
}

} // namespace nerith::prefs
