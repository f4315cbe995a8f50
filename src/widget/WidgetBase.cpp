/*
 * Keeps each widget's link to its form, telling the form when widgets join, leave, change their
 * painted area or ask for a repaint.
 */
#include "widget/WidgetBase.h"

#include "widget/WidgetForm.h"

namespace nerith {

WidgetBase &WidgetCollection::add(WidgetBase &widget, const QString &key, int x, int y, int width,
                                  int height) {
    widget.key_ = key;
    widget.geometry_ = QRect(x, y, width, height);
    widget.form_ = form_;
    items_.append(&widget);
    if (form_)
        form_->widgetsChanged();
    return widget;
}

void WidgetCollection::removeAll() {
    // Cleared so that the widgets' destructors no longer tell this form to forget them.
    for (WidgetBase *w : std::as_const(items_))
        w->form_ = nullptr;
    items_.clear();
    if (form_)
        form_->widgetsChanged();
}

WidgetBase::~WidgetBase() {
    if (form_)
        form_->forgetWidget(this);
}

void WidgetBase::setPaintedArea(const QRectF &area) {
    // Equal areas are skipped, so the form hears only of real changes.
    if (paintedArea_ == area)
        return;
    paintedArea_ = area;
    if (form_)
        form_->widgetsChanged();
}

void WidgetBase::Refresh() {
    if (form_)
        form_->repaint(geometry_);
}

} // namespace nerith
