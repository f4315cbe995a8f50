#include "prefs/TextFit.h"

#include <algorithm>
#include <numeric>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOption>

#include "prefs/PrefsResize.h"
#include "prefs/PrefsWidgets.h"
#include "prefs/TabButton.h"
#include "prefs/planetPrefs.h"

namespace nerith::prefs {

namespace {
// Room either side of a tab button's caption once the caption has widened the button, so that
// the border of the chosen tab stays clear of the text.
constexpr int kTabCaptionPadding = 3;
constexpr int kTabCaptionTop = kPictureTop + kPictureSide + 60;

bool sameLine(const TwipsRect &a, const TwipsRect &b) {
    return a.top < b.bottom() && b.top < a.bottom();
}

// The pixels a rectangle of the design shows as: each edge is rounded on its own.
QSize shownPixels(const TwipsGeometry &twips, const TwipsRect &r) {
    return {twips.pixelsX(r.right()) - twips.pixelsX(r.left),
            twips.pixelsY(r.bottom()) - twips.pixelsY(r.top)};
}

// Grows a box by the pixels its text needs beyond what the design shows.
void growBy(const TwipsGeometry &twips, QSize overflow, FitBox &box) {
    box.width += std::max(0, overflow.width()) * twips.twipsPerPixelX();
    box.height += std::max(0, overflow.height()) * twips.twipsPerPixelY();
}

// Where the style draws the text of a control `shown` large: inside its frame, beside its
// indicator or its arrow.
QRect textRoom(Kind kind, QWidget *control, QSize shown) {
    QStyle *style = control->style();
    const QRect all(QPoint(), shown);
    switch (kind) {
    case Kind::Button:
    case Kind::CheckBox: {
        QStyleOptionButton option;
        option.initFrom(control);
        option.rect = all;
        return style->subElementRect(kind == Kind::Button ? QStyle::SE_PushButtonContents
                                                          : QStyle::SE_CheckBoxContents,
                                     &option, control);
    }
    case Kind::List: {
        QStyleOptionComboBox option;
        option.initFrom(control);
        option.rect = all;
        return style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                     control);
    }
    default: {
        QStyleOptionFrame option;
        option.initFrom(control);
        option.rect = all;
        option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, control);
        return style->subElementRect(QStyle::SE_LineEditContents, &option, control);
    }
    }
}

// The text a control shows at its widest: a button's caption, a list's longest item, or (for a
// text box, whose text scrolls) only a line's height.
QSize widestText(Kind kind, QWidget *control) {
    const QFontMetrics metrics = control->fontMetrics();
    if (kind == Kind::Button || kind == Kind::CheckBox)
        return metrics.size(Qt::TextShowMnemonic, static_cast<QAbstractButton *>(control)->text());
    QSize widest(0, metrics.height());
    if (auto *list = qobject_cast<QComboBox *>(control)) {
        for (int i = 0; i < list->count(); ++i)
            widest.setWidth(std::max(widest.width(), metrics.horizontalAdvance(list->itemText(i))));
    }
    return widest;
}
} // namespace

std::vector<TwipsRect> flowBoxes(const std::vector<FitBox> &boxes) {
    const std::size_t n = boxes.size();
    std::vector<TwipsRect> placed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const FitBox &box = boxes[i];
        placed[i] = {box.designed.left, box.designed.top, box.width, box.height};
        if (box.keepsRight)
            placed[i].left -= box.width - box.designed.width;
        for (std::size_t j = 0; j < n; ++j) {
            const FitBox &other = boxes[j];
            if (j == i || other.keepsRight != box.keepsRight ||
                !sameLine(box.designed, other.designed))
                continue;
            const int grew = other.width - other.designed.width;
            if (!box.keepsRight && other.designed.right() <= box.designed.left)
                placed[i].left += grew;
            else if (box.keepsRight && other.designed.left >= box.designed.right())
                placed[i].left -= grew;
        }
    }
    // Top to bottom, each box goes down as far as the lowest growth above it.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return boxes[a].designed.top < boxes[b].designed.top;
    });
    std::vector<int> down(n, 0);
    for (const std::size_t i : order) {
        for (std::size_t j = 0; j < n; ++j) {
            if (j != i && boxes[j].designed.bottom() <= boxes[i].designed.top)
                down[i] = std::max(down[i], down[j] + boxes[j].height - boxes[j].designed.height);
        }
        placed[i].top += down[i];
    }
    return placed;
}

int growthBelow(const std::vector<FitBox> &boxes, const std::vector<TwipsRect> &placed) {
    int designed = 0, now = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        designed = std::max(designed, boxes[i].designed.bottom());
        now = std::max(now, placed[i].bottom());
    }
    return now - designed;
}

QSize textOverflow(Kind kind, QWidget *control, QSize shown) {
    switch (kind) {
    case Kind::Caption:
    case Kind::LinkLabel: {
        auto *label = static_cast<QLabel *>(control);
        label->setWordWrap(false);
        if (label->sizeHint().width() <= shown.width())
            return {0, label->sizeHint().height() - shown.height()};
        label->setWordWrap(true);
        return {0, label->heightForWidth(shown.width()) - shown.height()};
    }
    case Kind::Label:
        return {0, static_cast<QLabel *>(control)->heightForWidth(shown.width()) - shown.height()};
    case Kind::CheckBox:
    case Kind::Button:
    case Kind::List:
    case Kind::Text:
    case Kind::ReadOnlyText:
        return widestText(kind, control) - textRoom(kind, control, shown).size();
    case Kind::Frame:
    case Kind::Cover:
    case Kind::Slider:
    case Kind::AboutText:
        break;
    }
    return {};
}

TextFit::TextFit(planetPrefs &window)
    : window_(window) {
    for (const TabRow &row : tabRows())
        frameHeights_[std::size_t(row.tab)] = row.fixedHeight;
}

void TextFit::fit() {
    if (window_.resizer().resizingEnabled())
        return;
    window_.step("fitText", [&] {
        const int caption = captionGrowth();
        innerTop_ = kInnerTop + caption;
        fitTabButtons();
        for (const TabRow &row : tabRows()) {
            // Without an inner frame the controls themselves go down under the caption.
            const int grown = window_.innerFrame(row.tab)
                                  ? caption + fitControls(row.tab, Ctl::None, 0)
                                  : fitControls(row.tab, Ctl::None, caption);
            frameHeights_[std::size_t(row.tab)] = row.fixedHeight + grown;
        }
        bottomRowGrowth_ = fitControls(Tab::None, Ctl::None, 0);
    });
    window_.setframeHeights();
}

void TextFit::refit() {
    fit();
    window_.positionPrefsFramesButtons();
    window_.layOutVersion();
    window_.showLastTab();
}

// The captioned frames' captions all have the window's font; the design leaves them the inner
// frames' top.
int TextFit::captionGrowth() const {
    const TwipsGeometry &twips = window_.twips();
    const int needs = window_.contentFrame(Tab::General)->fontMetrics().height();
    const int shown = twips.pixelsY(kInnerTop);
    return needs > shown ? (needs - shown) * twips.twipsPerPixelY() : 0;
}

// Places the controls of one container, a tab's or a frame's, and gives how much lower their
// bottom now lies than the design's.
int TextFit::fitControls(Tab tab, Ctl parent, int shiftDown) {
    TwipsGeometry &twips = window_.twips();
    std::vector<const ControlRow *> rows;
    std::vector<FitBox> boxes;
    for (const ControlRow &row : controlRows()) {
        if (row.tab != tab || row.parent != parent)
            continue;
        FitBox box{row.rect, row.rect.width, row.rect.height};
        box.designed.top += shiftDown;
        if (row.kind == Kind::Frame)
            box.height += fitControls(tab, row.id, 0);
        else
            growBy(twips,
                   textOverflow(row.kind, window_.control(row.id), shownPixels(twips, row.rect)),
                   box);
        rows.push_back(&row);
        boxes.push_back(box);
    }
    // A line of buttons alone, as under the About text, stays lined up on its right.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i].keepsRight =
            rows[i]->kind == Kind::Button &&
            std::none_of(rows.begin(), rows.end(), [&](const ControlRow *other) {
                return other->kind != Kind::Button && sameLine(other->rect, rows[i]->rect);
            });
    }
    const std::vector<TwipsRect> placed = flowBoxes(boxes);
    for (std::size_t i = 0; i < rows.size(); ++i)
        twips.place(window_.control(rows[i]->id), placed[i]);
    return growthBelow(boxes, placed) + shiftDown;
}

void TextFit::fitTabButtons() {
    TwipsGeometry &twips = window_.twips();
    std::vector<FitBox> boxes;
    for (const TabRow &row : tabRows()) {
        const TwipsRect designed{row.buttonLeft, kButtonRowTop, row.buttonWidth, kButtonHeight};
        FitBox box{designed, designed.width, designed.height};
        const int overflow = window_.tabButton(row.tab)->caption()->sizeHint().width() -
                             shownPixels(twips, designed).width();
        if (overflow > 0)
            growBy(twips, {overflow + 2 * kTabCaptionPadding, 0}, box);
        boxes.push_back(box);
    }
    const std::vector<TwipsRect> placed = flowBoxes(boxes);
    widthGrowth_ = placed.back().right() - boxes.back().designed.right();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TwipsRect &r = placed[i];
        TabButton *button = window_.tabButton(tabRows()[i].tab);
        twips.place(button, r);
        const int pictureLeft = (r.width - kPictureSide) / 2;
        twips.setLeft(button->picture(), pictureLeft);
        twips.setLeft(button->pressedPicture(), pictureLeft);
        // The caption may take the room left at the bottom of the button.
        FitBox caption{{0, kTabCaptionTop, r.width, kButtonHeight / 4}, r.width, kButtonHeight / 4};
        growBy(twips,
               {0, button->caption()->sizeHint().height() -
                       shownPixels(twips, caption.designed).height()},
               caption);
        twips.place(button->caption(), {0, kTabCaptionTop, r.width,
                                        std::min(caption.height, kButtonHeight - kTabCaptionTop)});
    }
}

} // namespace nerith::prefs
