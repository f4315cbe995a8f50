/*
 * Shows the help picture in a fixed-size window. open loads the picture on first use through
 * Form_Load, which runs inside an ErrorTrap step, so a failure comes back as false rather than as
 * an exception and the window stays hidden until a load succeeds. The form filters the label's
 * events: a left release over the picture calls picHelp_Click, which hides the window and plays a
 * sound, and Escape hides it too.
 */
#include "widget/HelpForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "system/ErrorTrap.h"
#include "widget/ImageList.h"
#include "widget/Sounds.h"
#include "widget/WidgetContext.h"
#include "widget/WindowPlacement.h"

namespace nerith {

namespace {
constexpr ErrorModule kModule{ModuleKind::Form, "helpForm"};
} // namespace

HelpForm::HelpForm(WidgetContext &context)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , context_(context) {
    setObjectName(QStringLiteral("helpForm"));
    setWindowTitle(QStringLiteral("Nerith One-Page Help"));
    // The window and the label are both exactly the picture's size, and the window cannot be
    // resized.
    setFixedSize(kPictureWidth, kPictureHeight);
    picHelp_ = new QLabel(this);
    picHelp_->setObjectName(QStringLiteral("picHelp"));
    picHelp_->setGeometry(0, 0, kPictureWidth, kPictureHeight);
    picHelp_->installEventFilter(this);
}

bool HelpForm::Form_Load() {
    return ErrorTrap(context_.services, kModule.site("Form_Load")).step([&] {
        const QString path = context_.programFolder + QStringLiteral("/resources/images/help.png");
        // A dense screen gets the picture with twice the pixels, drawn at the same size.
        const QString twin = devicePixelRatioF() > 1 ? sharperTwin(path) : QString();
        QImage picture = readPicture(twin.isEmpty() ? path : twin);
        if (!twin.isEmpty())
            picture.setDevicePixelRatio(2);
        picHelp_->setPixmap(QPixmap::fromImage(picture));
    });
}

void HelpForm::open() {
    // Loaded when first opened, and tried again at the next opening when it failed.
    if (!loaded_)
        loaded_ = Form_Load();
    if (!loaded_)
        return;
    show();
    centreOnPrimaryScreen(context_.services, *this);
    restoreIfMinimised(*this);
}

bool HelpForm::eventFilter(QObject *watched, QEvent *event) {
    // A click is a left press released over the picture.
    if (watched == picHelp_ && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A press dragged off the label and released outside it is no click and goes on to the
        // default handling.
        if (mouse->button() == Qt::LeftButton &&
            picHelp_->rect().contains(mouse->position().toPoint())) {
            picHelp_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HelpForm::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape)
        hide();
    else
        QWidget::keyPressEvent(event);
}

void HelpForm::picHelp_Click() {
    hide();
    playSoundIfEnabled(context_, QStringLiteral("ting.wav"));
}

} // namespace nerith
