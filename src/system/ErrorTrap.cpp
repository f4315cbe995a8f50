/*
 * Builds the text of an error message and shows it. errorMessage names the error number,
 * description, procedure and module, then adds the line number and, after a blank line, the
 * detail. ErrorTrap::report shows that text in a message box with only an OK button and the
 * program's title.
 */
#include "system/ErrorTrap.h"

#include "system/Program.h"
#include "system/SystemServices.h"

namespace nerith {

QString errorMessage(int number, const QString &description, const ErrorSite &site,
                     std::optional<int> line, const QString &detail) {
    static constexpr const char *kKindNames[] = {"Module", "Form", "Class Module"};
    QString text = QStringLiteral("Error %1 (%2) in procedure %3 of %4 %5")
                       .arg(number)
                       .arg(description, QString::fromLatin1(site.procedure),
                            QString::fromLatin1(kKindNames[static_cast<int>(site.kind)]),
                            QString::fromLatin1(site.module));
    if (line)
        text += QStringLiteral(" on line %1").arg(*line);
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    return text;
}

void ErrorTrap::report(int number, const QString &description, const QString &detail) {
    services_.messageBox(errorMessage(number, description, site_, line_, detail), programTitle(),
                         MsgIcon::None, MsgButtons::Ok);
}

} // namespace nerith
