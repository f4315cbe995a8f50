#pragma once

#include <QByteArray>
#include <vector>

constexpr int kSampleRate = 44100;

// A complete 16-bit PCM mono WAV file of `samples`, scaled so that the loudest peak sits at
// -3 dBFS, with a short fade at each end so that playback starts and stops without a click.
QByteArray wavFile(std::vector<double> samples, double fadeInMs, double fadeOutMs);
