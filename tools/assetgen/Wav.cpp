/*
 * Builds a complete WAV file in memory. `wavFile` fades both ends of its copy of the samples,
 * scales them so the peak reaches -3 dBFS, then writes a 44-byte header and 16-bit samples with
 * the helpers below.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Writes v least significant byte first, as RIFF requires.
void putU32(QByteArray &out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putU16(QByteArray &out, std::uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

} // namespace

QByteArray wavFile(std::vector<double> samples, double fadeInMs, double fadeOutMs) {
    const std::size_t count = samples.size();
    // Milliseconds become a whole number of samples: 10 ms gives 441.
    const std::size_t fadeIn = static_cast<std::size_t>(fadeInMs * kSampleRate / 1000.0);
    const std::size_t fadeOut = static_cast<std::size_t>(fadeOutMs * kSampleRate / 1000.0);
    for (std::size_t i = 0; i < fadeIn && i < count; ++i)
        samples[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
    for (std::size_t i = 0; i < fadeOut && i < count; ++i)
        samples[count - 1 - i] *= static_cast<double>(i) / static_cast<double>(fadeOut);

    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    // -3 dB is about 0.708 of full scale, roughly 23197.
    const double target = std::pow(10.0, -3.0 / 20.0) * 32767.0;
    // Silent input gets a gain of 0 rather than a division by zero.
    const double gain = peak > 0 ? target / peak : 0;

    const auto dataBytes = static_cast<std::uint32_t>(count * 2);
    QByteArray out;
    out.reserve(static_cast<qsizetype>(44 + dataBytes));
    out.append("RIFF");
    // RIFF's size excludes its first 8 bytes: 44 - 8 = 36, plus the data.
    putU32(out, 36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    putU32(out, 16); // size of this chunk
    putU16(out, 1);  // PCM
    putU16(out, 1);  // mono
    putU32(out, kSampleRate);
    putU32(out, kSampleRate * 2); // bytes per second
    putU16(out, 2);               // bytes per sample frame
    putU16(out, 16);              // bits per sample
    out.append("data");
    putU32(out, dataBytes);
    for (double s : samples) {
        const long v = std::clamp(std::lround(s * gain), -32768L, 32767L);
        // Going through int16 keeps the two's-complement bit pattern of negative values.
        putU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}
