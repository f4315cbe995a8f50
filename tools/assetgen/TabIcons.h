#pragma once

#include <QImage>
#include <QString>

// The pictures of the preferences window's tab buttons: one glyph per tab on a rounded tile,
// in a dark set (pale ink on slate, for the classic grey window) and a light set (slate ink on
// white, for the near-white window), each in five sizes, and a pressed picture per tab.
namespace tabicons {

enum class Shade { Dark, Light };

// The stems of the file names, one per tab.
inline constexpr const char *kStems[] = {"general",  "config",      "font",    "sounds",
                                         "position", "development", "windows", "about"};
// The size classes of the file names: the width in twips (1/1440 inch) the picture is drawn at.
inline constexpr int kResolutions[] = {600, 730, 834, 940, 1010};

// The picture of `stem` for a size class, with pixels enough for a screen of twice the usual
// density; `pressed` draws it pushed in.
QImage render(const QString &stem, Shade shade, int resolution, bool pressed);

} // namespace tabicons
