#pragma once

#include <QImage>

// The sizes of the program's icon in the desktop's icon theme, in pixels.
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
// The sizes of the icon that the program gives its windows (images/icon-N.png).
inline constexpr int kWindowIconSizes[] = {16, 32, 48, 64};

// The program's icon, `size` pixels square: the widget's planet, cropped to its glow so it
// fills the icon. `planet` is the renderer's picture, much larger than any icon.
QImage renderAppIcon(const QImage &planet, int size);
