#pragma once

class QWidget;

namespace nerith {

class SystemServices;

// Puts a window's middle on the middle of the primary screen, frame included once the window
// has one.
void centreOnPrimaryScreen(SystemServices &services, QWidget &window);

// Brings a minimised window back to its normal state.
void restoreIfMinimised(QWidget &window);

} // namespace nerith
