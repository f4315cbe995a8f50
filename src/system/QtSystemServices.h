#pragma once

#include <memory>

#include "system/SystemServices.h"

class QSoundEffect;

namespace nerith {

// The services of the real desktop, through Qt.
class QtSystemServices : public SystemServices {
public:
    QtSystemServices();
    ~QtSystemServices() override;

    MsgAnswer messageBox(const QString &text, const QString &title, MsgIcon icon,
                         MsgButtons buttons) override;
    int shellExecute(const QString &verb, const QString &target,
                     const QString &workingFolder) override;
    void playSound(const QString &path) override;
    QString appDataFolder() override;
    QString environmentVariable(const QString &name) override;
    QSize primaryScreenSize() override;
    QPointF logicalDotsPerInch() override;
    QList<QRect> screenGeometries() override;
    // Dialogs (QtDialogs.cpp).
    QString openFileName(const OpenFileRequest &request) override;

private:
    std::unique_ptr<QSoundEffect> sound_; // made on the first sound
};

} // namespace nerith
