#include <QLineEdit>

#include "prefs/PrefsBinder.h"
#include "prefs/PrefsFonts.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "system/Platform.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"

// The font button: the system's font dialog, its choice applied to the window and kept in the
// settings.

namespace nerith::prefs {

namespace {
// The face the dialog opens on, whatever the current font; missing, the dialog picks its own.
const QString kSuggestedFace = QStringLiteral("Centurion Light SF");
constexpr int kPointsPerInch = 72;
} // namespace

void PrefsFonts::btnPrefsFont_Click() {
    window_.step("btnPrefsFont_Click", [&] {
        window_.enableSave();
        SettingsStore &store = context_.store;
        const Settings &s = store.settings();
        // A style or a colour that cannot be read stops here, before the dialog.
        FontChoice choice{.name = s.prefsFont,
                          .size = double(fontSize(s.prefsFontSize)),
                          .italic = fontItalic(s.prefsFontItalics),
                          .colour = fontColourNumber(s.prefsFontColour)};
        changeFont(true, choice);
        // Kept whether the dialog was confirmed or not.
        const int size = int(choice.size);
        store.setValue(&Settings::prefsFont, choice.name);
        store.setValue(&Settings::prefsFontSize, QString::number(size));
        store.setValue(&Settings::prefsFontItalics,
                       choice.italic ? QStringLiteral("True") : QStringLiteral("False"));
        store.setValue(&Settings::prefsFontColour, QString::number(choice.colour));
        if (fFExists(store.file())) {
            store.set({{&Settings::prefsFont, s.prefsFont},
                       {&Settings::prefsFontSize, s.prefsFontSize},
                       {&Settings::prefsFontItalics, s.prefsFontItalics},
                       {&Settings::prefsFontColour, s.prefsFontColour}});
        }
        // The box shows the face in itself.
        const QString face = choice.name.isEmpty() ? QStringLiteral("arial") : choice.name;
        auto *faceBox = window_.control<QLineEdit>(Ctl::txtPrefsFont);
        faceBox->setText(face);
        QFont shown(face);
        if (size > 0)
            shown.setPointSize(size);
        shown.setItalic(choice.italic);
        faceBox->setFont(shown);
        QPalette ink;
        ink.setColor(QPalette::Text, QColor(rgbOf(choice.colour)));
        faceBox->setPalette(ink);
        window_.control<QLineEdit>(Ctl::txtPrefsFontSize)->setText(QString::number(size));
    });
}

bool PrefsFonts::changeFont(bool apply, FontChoice &choice) {
    choice.weight = 0;
    const bool confirmed = displayFontSelector(choice);
    if (confirmed && !choice.name.isEmpty() && apply) {
        changeFormFont(choice.name, int(choice.size), choice.italic, rgbOf(choice.colour));
        window_.textFit().refit();
    }
    return confirmed;
}

bool PrefsFonts::displayFontSelector(FontChoice &choice) {
    FontChoice chosen = choice;
    if (!fDialogFont(chosen))
        return false;
    if (chosen.name.isEmpty())
        chosen.name = QStringLiteral("times new roman");
    choice = chosen;
    return true;
}

bool PrefsFonts::fDialogFont(FontChoice &choice) {
    const int limit = platform::fontFaceNameLimit();
    choice.name = fontFaceName(kSuggestedFace, limit);
    // The size goes in as the whole pixels of the screen that it takes.
    const int dotsPerInch = roundHalfEven(context_.services.logicalDotsPerInch().y());
    const int pixels = fMulDiv(int(choice.size), dotsPerInch, kPointsPerInch);
    FontChoice initial = choice;
    if (pixels > 0 && dotsPerInch > 0)
        initial.size = double(pixels) * kPointsPerInch / dotsPerInch;
    const std::optional<FontChoice> answer = context_.services.fontDialog(initial);
    if (!answer)
        return false;
    choice.weight = answer->weight;
    choice.italic = answer->italic;
    choice.underline = answer->underline;
    choice.name = fontFaceName(answer->name, limit);
    choice.size = roundHalfEven(answer->size);
    choice.colour = answer->colour;
    return true;
}

} // namespace nerith::prefs
