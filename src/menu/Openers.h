#pragma once

#include <QString>

#include "system/ErrorTrap.h"

namespace nerith {

struct WidgetContext;
struct LinkTarget;

// The widget's menu host, as its errors name it.
inline constexpr ErrorModule kMenuModule{ModuleKind::Form, "menuForm"};

// What the menu and the preferences window open with the desktop's handlers.

// Asks the link's question and opens its page on Yes; errors are reported as the module's.
void openLink(WidgetContext &context, const LinkTarget &target,
              const ErrorModule &module = kMenuModule);

// Opens the help page; a missing page is said with `missingText`, and a handler that cannot
// open it, at once or when it ends, is said too.
void openHelpFile(WidgetContext &context, const QString &missingText);

// The help page, under the program's folder.
QString helpFile(const WidgetContext &context);

} // namespace nerith
