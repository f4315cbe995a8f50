#pragma once

#include <QByteArray>

// The three sounds of the program as complete WAV files, synthesised so none is borrowed.

// Locking the widget: a sharp click, then a lower, damped thud (about 150 ms).
QByteArray lockSound();
// A soft two-note chime (about 600 ms).
QByteArray tillSound();
// A bright single ting (about 400 ms).
QByteArray tingSound();
