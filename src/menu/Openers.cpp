/*
 * Opens web links and the help page with the desktop's handler, talking to the user through
 * SystemServices message boxes. openLink runs inside an ErrorTrap named after the link's handler
 * procedure and opens the address only on Yes. openHelpFile checks that the file exists first,
 * then reports a failure of the handler both when shellExecute fails at once and through the
 * callback it is handed for a later failure.
 */
#include "menu/Openers.h"

#include "menu/Links.h"
#include "settings/SettingsFile.h"
#include "system/ErrorTrap.h"
#include "system/Platform.h"
#include "system/Program.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"

namespace nerith {

void openLink(WidgetContext &context, const LinkTarget &target, const ErrorModule &module) {
    ErrorTrap(context.services, module.site(target.procedure)).step([&] {
        SystemServices &services = context.services;
        const MsgAnswer answer =
            services.messageBox(QString::fromLatin1(target.prompt), programTitle(),
                                MsgIcon::Exclamation, MsgButtons::YesNo);
        // Any answer other than Yes opens nothing; the empty callback leaves a later failure of
        // the handler unreported.
        if (answer == MsgAnswer::Yes)
            services.shellExecute(QStringLiteral("Open"), QString::fromLatin1(target.address),
                                  context.programFolder, {});
    });
}

QString helpFile(const WidgetContext &context) {
    return context.programFolder + platform::helpFileRelativePath();
}

void openHelpFile(WidgetContext &context, const QString &missingText) {
    // Told later too, when the desktop's handler ends in failure: nothing here is referred to.
    SystemServices *services = &context.services;
    const auto say = [services](const QString &text) {
        services->messageBox(text, programTitle(), MsgIcon::None, MsgButtons::Ok);
    };
    const QString file = helpFile(context);
    if (!fFExists(file)) {
        say(missingText);
        return;
    }
    // The same message serves an immediate failure and one reported later by the handler.
    const auto failed = [say] {
        say(QStringLiteral("The help could not be opened: no program on this computer opens "
                           "help pages."));
    };
    if (!shellSucceeded(
            services->shellExecute(QStringLiteral("Open"), file, context.programFolder, failed)))
        failed();
}

} // namespace nerith
