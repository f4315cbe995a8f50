/*
 * Implements PrefsFonts and the free helpers that turn the four stored font settings into usable
 * values. The helpers parse italic, size and colour (throwing an AppError type mismatch on
 * unreadable text), unpack a colour number with red in its lowest byte, and round halves to even.
 * changeFormFont applies a face, size and style to each text child of the window, keeps the colour
 * and asks the window's theme to refresh its palettes. fillStoredFont applies the stored font and
 * does nothing while no face is stored.
 */
#include "prefs/PrefsFonts.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "prefs/PrefsBinder.h"
#include "prefs/PrefsTheme.h"
#include "prefs/planetPrefs.h"
#include "settings/NumericValue.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "widget/WidgetContext.h"

namespace nerith::prefs {

namespace {
[[noreturn]] void typeMismatch() {
    throw AppError(AppError::kTypeMismatch, QStringLiteral("Type mismatch"));
}

double numberOrMismatch(const QString &text) {
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok)
        typeMismatch();
    return n;
}
} // namespace

bool fontItalic(const QString &text) {
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return numberOrMismatch(word) != 0;
}

int fontSize(const QString &text) {
    // An empty result from shortNumber becomes a type mismatch.
    const std::optional<int> size = shortNumber(text);
    if (!size)
        typeMismatch();
    return *size;
}

quint32 fontColourNumber(const QString &text) {
    // The value is truncated toward zero, then wrapped to 32 bits. For example, "65280" gives
    // 0x00FF00, which is pure green once unpacked.
    return static_cast<quint32>(static_cast<qint64>(numberOrMismatch(text)));
}

// Red is the lowest byte of the stored number.
QRgb rgbOf(quint32 colour) {
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QRgb fontColour(const QString &text) {
    return rgbOf(fontColourNumber(text));
}

int roundHalfEven(double value) {
    // In the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

int fMulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    // For example, fMulDiv(10, 96, 72) computes 960 / 72 = 13.33 and returns 13, while fMulDiv(12,
    // 96, 72) returns 16.
    return roundHalfEven(double(a) * b / c);
}

QString fontFaceName(const QString &name, int limit) {
    // A limit of zero or less means the name is not cut.
    return limit > 0 ? name.left(limit) : name;
}

PrefsFonts::PrefsFonts(planetPrefs &window, WidgetContext &context)
    : window_(window)
    , context_(context) {}

bool PrefsFonts::isTextControl(const QWidget *w) {
    return qobject_cast<const QPushButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QLabel *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w) ||
           qobject_cast<const QGroupBox *>(w);
}

// Command buttons take the face, size and style but keep their text colour.
void PrefsFonts::changeFormFont(const QString &face, int size, bool italic, QRgb colour) {
    for (QWidget *w : window_.findChildren<QWidget *>()) {
        if (!isTextControl(w))
            continue;
        QFont font = w->font();
        if (!face.isEmpty())
            font.setFamily(face);
        if (size > 0)
            font.setPointSize(size);
        font.setItalic(italic);
        w->setFont(font);
    }
    textColour_ = QColor(colour);
    window_.theme().refreshPalettes();
}

void PrefsFonts::fillStoredFont() {
    const Settings &s = context_.store.settings();
    // Because it returns here, unreadable size, italic or colour text raises nothing while the
    // face is empty.
    if (s.prefsFont.isEmpty())
        return;
    // All three settings are parsed before changeFormFont runs, so a throw from any of them leaves
    // every control unchanged.
    changeFormFont(s.prefsFont, fontSize(s.prefsFontSize), fontItalic(s.prefsFontItalics),
                   fontColour(s.prefsFontColour));
}

} // namespace nerith::prefs
