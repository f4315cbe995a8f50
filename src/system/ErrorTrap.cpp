#include "system/ErrorTrap.h"

#include "system/Program.h"

#include "system/SystemServices.h"

namespace nerith {

QString errorMessage(int number, const QString &description, const ErrorSite &site) {
    static constexpr const char *kKindNames[] = {"Module", "Form", "Class Module"};
    return QStringLiteral("Error %1 (%2) in procedure %3 of %4 %5")
        .arg(number)
        .arg(description, QString::fromLatin1(site.procedure),
             QString::fromLatin1(kKindNames[static_cast<int>(site.kind)]),
             QString::fromLatin1(site.module));
}

void ErrorTrap::report(int number, const QString &description) {
    services_.messageBox(errorMessage(number, description, site_), programTitle(), MsgIcon::None,
                         MsgButtons::Ok);
}

} // namespace nerith
