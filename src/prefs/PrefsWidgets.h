#pragma once

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

// The few controls of the preferences window that Qt has no exact counterpart for.
namespace nerith::prefs {

// A picture control: its picture stretched over its rectangle, drawn at the screen's density.
class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget *parent);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
};

// A check box that only a stored value greys: the user's clicks go between checked and
// unchecked.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    // Checked for 1, unchecked for 0, greyed for 2.
    void setValue(int value);

protected:
    void nextCheckState() override;
};

// A drop-down list of fixed items. Assistive technology hears it by its caption, and the item
// chosen as its value (Qt's own names a list on Linux by its item alone).
class List : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    static void installAccessibility();
};

// Text that leads to a web page: highlighted while the mouse or the keyboard is on it, and
// activated by a double-click or by Enter.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent);

Q_SIGNALS:
    void activated();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHighlighted(bool highlighted);
};

// The About text: read-only, with a vertical scroll bar that a cover may hide. The text keeps
// clear of the part of the cover that reaches beyond the scroll bar.
class AboutText : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit AboutText(QWidget *parent);
    // The cover reaches `coverWidth` pixels in from the text's right inner edge.
    void keepClearOfCover(int coverWidth);
};

// Gives assistive technology, once, an interface of class `Accessible` for every widget of class
// `Widget`, in place of Qt's own.
template <typename Widget, typename Accessible>
QAccessibleInterface *accessibleFactory(const QString &className, QObject *object) {
    if (className == QLatin1String(Widget::staticMetaObject.className()) && object->isWidgetType())
        return new Accessible(static_cast<Widget *>(object));
    return nullptr;
}
template <typename Widget, typename Accessible> void installAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFactory<Widget, Accessible>);
        return true;
    }();
    Q_UNUSED(installed);
}

// Replaces the text of `box` by the whole of a text file; a file that is missing or cannot be
// read leaves the box as it was.
void LoadFileToTB(QPlainTextEdit &box, const QString &path);

} // namespace nerith::prefs
