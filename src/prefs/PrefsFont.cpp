/*
 * Parses the stored italic and colour font settings and applies a font to the window's text
 * controls. The parsers throw an AppError type mismatch for text that is neither a known word nor
 * a number. changeFormFont walks every child widget and changes only those that isTextControl
 * accepts. It then records the colour and calls refreshPalettes.
 */
#include "prefs/PrefsFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "prefs/planetPrefs.h"
#include "system/ErrorTrap.h"

namespace nerith {

namespace prefs {

namespace {
[[noreturn]] void typeMismatch() {
    throw AppError(AppError::kTypeMismatch, QStringLiteral("Type mismatch"));
}

double numberOrMismatch(const QString &text) {
    bool ok = false;
    // Surrounding spaces are ignored, so " 1 " parses as 1, while "yes" or empty text raises a
    // type mismatch.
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
    // For example, "2" and "-1" give true, "0" gives false, and "on" throws.
    return numberOrMismatch(word) != 0;
}

QRgb fontColour(const QString &text) {
    // The double is truncated toward zero into 64 bits, then only its low 32 bits are kept. For
    // example, 255 gives pure red and 16711680 gives pure blue.
    const auto colour = static_cast<quint32>(static_cast<qint64>(numberOrMismatch(text)));
    // Red is the lowest byte of the stored number.
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace prefs

bool planetPrefs::isTextControl(const QWidget *w) {
    return qobject_cast<const QPushButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QLabel *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w) ||
           qobject_cast<const QGroupBox *>(w);
}

// Command buttons take the face, size and style but keep their text colour.
void planetPrefs::changeFormFont(const QString &face, int size, bool italic, QRgb colour) {
    for (QWidget *w : findChildren<QWidget *>()) {
        if (!isTextControl(w))
            continue;
        QFont font = w->font();
        // An empty face keeps each control's family, and a size of zero or less keeps its size.
        // Italic is always set.
        if (!face.isEmpty())
            font.setFamily(face);
        if (size > 0)
            font.setPointSize(size);
        font.setItalic(italic);
        w->setFont(font);
    }
    textColour_ = QColor(colour);
    refreshPalettes();
}

} // namespace nerith
