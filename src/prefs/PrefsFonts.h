#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace nerith {
class planetPrefs;
struct WidgetContext;
struct FontChoice;
} // namespace nerith

namespace nerith::prefs {

// The window's one font, which the user picks in the system's font dialog: applied to every
// text control and kept in the four font settings.
class PrefsFonts {
public:
    PrefsFonts(planetPrefs &window, WidgetContext &context);

    // Applies a font to every text control; command buttons keep their text colour.
    void changeFormFont(const QString &face, int size, bool italic, QRgb colour);
    // The window takes the stored font, as the filling of the window does first.
    void fillStoredFont();

    // The font button and the dialog behind it (PrefsFontDialog.cpp). Each returns whether the
    // user confirmed the dialog; a confirmed choice is copied back into `choice`.
    void btnPrefsFont_Click();
    bool changeFont(bool apply, FontChoice &choice);
    bool displayFontSelector(FontChoice &choice);
    bool fDialogFont(FontChoice &choice);

    // The colour of the text; invalid until a font is applied.
    const QColor &textColour() const { return textColour_; }
    static bool isTextControl(const QWidget *w);

private:
    planetPrefs &window_;
    WidgetContext &context_;
    QColor textColour_;
};

// The stored italic flag: the words true and false in any letter case, or a number (not 0 is
// true). Throws AppError (type mismatch) for anything else.
bool fontItalic(const QString &text);

// The stored size in whole points. Throws AppError (type mismatch) for a size that 16 bits do
// not hold.
int fontSize(const QString &text);

// The stored colour, a decimal number with red in its lowest byte. Throws AppError (type
// mismatch) for text that is not a number.
quint32 fontColourNumber(const QString &text);
QRgb fontColour(const QString &text);
QRgb rgbOf(quint32 colour);

// a × b / c rounded to the nearest whole number, halves to even; -1 when c is 0.
int fMulDiv(int a, int b, int c);
// A number rounded to the nearest whole number, halves to even.
int roundHalfEven(double value);
// A face name as the system's font structure can hold it: cut to its limit where it has one.
QString fontFaceName(const QString &name, int limit);

} // namespace nerith::prefs
