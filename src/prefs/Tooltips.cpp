#include "prefs/Tooltips.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace nerith::modTooltips {

namespace {

constexpr int kMinimumWrap = 40;
constexpr int kPadding = 8, kIconSide = 16, kGap = 6;
const QString kLineBreak = QStringLiteral("\r\n");

// The balloon: a tip window of its own that shows after the mouse has rested on its owner,
// hides when the mouse leaves it, and stays up no longer than its display time.
class Balloon : public QWidget {
public:
    Balloon(QWidget *owner, const QString &text, const QString &title, const TipOptions &options)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
        , owner_(owner)
        , lines_(QString(text).remove(u'\r').split(u'\n'))
        , title_(title)
        , options_(options) {
        setObjectName(QStringLiteral("balloonTooltip"));
        setWindowTitle(title);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        delay_.setSingleShot(true);
        delay_.setInterval(options.delayMs);
        display_.setSingleShot(true);
        display_.setInterval(options.displayMs);
        QObject::connect(&delay_, &QTimer::timeout, this, [this] { appear(); });
        QObject::connect(&display_, &QTimer::timeout, this, [this] {
            hide();
            spent_ = true;
        });
        // Every move of the mouse over the program's windows tells whether it is on the owner.
        qApp->installEventFilter(this);
        resize(measure());
        // Made while the mouse moves over its owner: it counts the rest from now.
        delay_.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseMove: {
            // Wherever the mouse moves: over the owner itself the balloon waits for it to rest;
            // anywhere else, over one of the owner's controls too, it has left.
            const auto *move = static_cast<QMouseEvent *>(event);
            if (QApplication::widgetAt(move->globalPosition().toPoint()) != owner_)
                leave(false);
            else if (!isVisible() && !spent_)
                delay_.start();
            break;
        }
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::MouseButtonPress:
            if (watched == owner_)
                leave(event->type() == QEvent::MouseButtonPress);
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const QColor back = options_.backColour.isValid() ? options_.backColour
                                                          : palette().color(QPalette::ToolTipBase);
        const QColor ink = options_.textColour.isValid() ? options_.textColour
                                                         : palette().color(QPalette::ToolTipText);
        p.fillRect(rect(), back);
        p.setPen(ink);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        int top = kPadding;
        const QFontMetrics plain(font());
        if (hasHeading()) {
            int left = kPadding;
            if (options_.icon == TipIcon::Information) {
                style()
                    ->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this)
                    .paint(&p, QRect(left, top, kIconSide, kIconSide));
                left += kIconSide + kGap;
            }
            QFont bold = font();
            bold.setBold(true);
            p.setFont(bold);
            const QFontMetrics metrics(bold);
            p.drawText(
                QRect(left, top, width() - left - kPadding, std::max(kIconSide, metrics.height())),
                Qt::AlignLeft | Qt::AlignVCenter, title_);
            top += std::max(kIconSide, metrics.height()) + kGap;
            p.setFont(font());
        }
        for (const QString &line : lines_) {
            p.drawText(QPoint(kPadding, top + plain.ascent()), line);
            top += plain.lineSpacing();
        }
    }

private:
    // Hidden until the mouse comes back; after a click, until it has left first.
    void leave(bool spent) {
        delay_.stop();
        display_.stop();
        hide();
        spent_ = spent;
    }

    bool hasHeading() const { return !title_.isEmpty() || options_.icon != TipIcon::None; }

    QSize measure() const {
        const QFontMetrics plain(font());
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics heading(bold);
        int width = 0;
        for (const QString &line : lines_)
            width = std::max(width, plain.horizontalAdvance(line));
        int height = int(lines_.size()) * plain.lineSpacing();
        if (hasHeading()) {
            const int icon = options_.icon == TipIcon::Information ? kIconSide + kGap : 0;
            width = std::max(width, icon + heading.horizontalAdvance(title_));
            height += std::max(kIconSide, heading.height()) + kGap;
        }
        return {width + 2 * kPadding, height + 2 * kPadding};
    }

    void appear() {
        if (!owner_ || !owner_->isVisible())
            return;
        QPoint at =
            options_.centred
                ? owner_->mapToGlobal(QPoint(owner_->width() / 2 - width() / 2, owner_->height()))
                : QCursor::pos() + QPoint(0, 2 * kPadding + kIconSide / 2);
        // On the screen of the pointer, whole.
        if (const QScreen *screen = owner_->screen()) {
            const QRect area = screen->availableGeometry();
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
        }
        move(at);
        show();
        raise();
        display_.start();
    }

    QPointer<QWidget> owner_;
    QStringList lines_;
    QString title_;
    TipOptions options_;
    QTimer delay_, display_;
    bool spent_ = false; // shown for its time since the mouse came onto the owner
};

// The one balloon, and what it was made for.
struct State {
    QPointer<Balloon> balloon;
    QPointer<QWidget> parent;
    QString text, title;
};

State &state() {
    static State s;
    return s;
}

} // namespace

void FormatTooltipText(QString &text, int &width) {
    if (width == 0)
        return;
    width = std::max(width, kMinimumWrap);
    if (text.size() <= width)
        return;
    QStringList lines = text.split(kLineBreak);
    for (QString &line : lines) {
        if (line.size() <= width)
            continue;
        QString prefix, rest = line;
        while (rest.size() > width) {
            // The last space at or before the character after the width.
            const qsizetype space = rest.lastIndexOf(u' ', width);
            if (space >= 0) {
                prefix += rest.left(space) + kLineBreak;
                rest = rest.mid(space + 1);
            } else {
                prefix += rest.left(width) + kLineBreak;
                rest = rest.mid(width);
            }
        }
        line = prefix + rest;
    }
    text = lines.join(kLineBreak);
}

void CreateToolTip(QWidget *owner, const QString &text, const QString &title,
                   const TipOptions &options) {
    State &s = state();
    if (s.balloon && s.parent == owner && s.text == text && s.title == title)
        return;
    s.parent = owner;
    s.text = text;
    s.title = title;
    DestroyToolTip();
    QString wrapped = text;
    int width = options.wrapWidth;
    FormatTooltipText(wrapped, width);
    s.balloon = new Balloon(owner, wrapped, title, options);
}

void DestroyToolTip() {
    delete state().balloon.data();
}

QWidget *currentBalloon() {
    return state().balloon.data();
}

QWidget *balloonOwner() {
    return state().balloon ? state().parent.data() : nullptr;
}

} // namespace nerith::modTooltips
