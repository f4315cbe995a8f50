#include "widget/HelpForm.h"

#include <QLabel>
#include <QMouseEvent>

#include "app/App.h"
#include "menu/Sounds.h"
#include "widget/ImageList.h"

namespace nerith {

namespace {
constexpr ErrorSite site(const char *procedure) {
    return {procedure, ModuleKind::Form, "helpForm"};
}
} // namespace

HelpForm::HelpForm(App &app)
    : QWidget(nullptr, Qt::Window)
    , app_(app) {
    setObjectName(QStringLiteral("helpForm"));
    setWindowTitle(QStringLiteral("Nerith One-Page Help"));
    setFixedSize(kPictureWidth, kPictureHeight);
    picHelp_ = new QLabel(this);
    picHelp_->setObjectName(QStringLiteral("picHelp"));
    picHelp_->setGeometry(0, 0, kPictureWidth, kPictureHeight);
    picHelp_->installEventFilter(this);
    Form_Load();
}

void HelpForm::Form_Load() {
    ErrorTrap(app_.services(), site("Form_Load")).step([&] {
        const QString path = app_.programFolder() + QStringLiteral("/resources/images/help.png");
        // A dense screen gets the picture with twice the pixels, drawn at the same size.
        const QString twin = devicePixelRatioF() > 1 ? sharperTwin(path) : QString();
        QImage picture = readPicture(twin.isEmpty() ? path : twin);
        if (!twin.isEmpty())
            picture.setDevicePixelRatio(2);
        picHelp_->setPixmap(QPixmap::fromImage(picture));
    });
}

bool HelpForm::eventFilter(QObject *watched, QEvent *event) {
    // A click is a left press released over the picture.
    if (watched == picHelp_ && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            picHelp_->rect().contains(mouse->position().toPoint())) {
            picHelp_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HelpForm::picHelp_Click() {
    ErrorTrap(app_.services(), site("picHelp_Click")).step([&] {
        hide();
        playSoundIfEnabled(app_, QStringLiteral("ting.wav"));
    });
}

} // namespace nerith
