#include "Sounds.h"

#include "Noise.h"
#include "Wav.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::vector<double> silence(double seconds) {
    return std::vector<double>(static_cast<std::size_t>(seconds * kSampleRate), 0.0);
}

// Adds a decaying sine that starts at `start` seconds; `attack` ramps it in so that even a
// bright partial begins softly.
void addPartial(std::vector<double> &out, double start, double frequency, double amplitude,
                double decay, double attack) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kSampleRate;
        const double envelope = std::exp(-t / decay) * std::min(1.0, t / attack);
        out[i] += amplitude * envelope * std::sin(kTwoPi * frequency * t);
    }
}

} // namespace

QByteArray lockSound() {
    std::vector<double> out = silence(0.15);
    Random random(0x10C4);
    // The click: a few milliseconds of high-passed noise and a small metallic ring.
    double previous = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double noise = random.uniform(-1, 1);
        out[i] += 0.8 * (noise - previous) * std::exp(-t / 0.0015);
        previous = noise;
    }
    addPartial(out, 0.0, 3150, 0.45, 0.004, 0.0002);
    addPartial(out, 0.0, 4870, 0.2, 0.0025, 0.0002);

    // The thud of the bolt landing: a low tone whose pitch sags as it dies away, with a
    // dull knock of low-passed noise at its start.
    const double thud = 0.032;
    const auto first = static_cast<std::size_t>(thud * kSampleRate);
    double phase = 0, smoothed = 0;
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = static_cast<double>(i - first) / kSampleRate;
        const double frequency = 105 + 60 * std::exp(-t / 0.02);
        phase += kTwoPi * frequency / kSampleRate;
        const double attack = std::min(1.0, t / 0.0015);
        out[i] += attack * (0.9 * std::exp(-t / 0.028) * std::sin(phase) +
                            0.35 * std::exp(-t / 0.012) * std::sin(2.7 * phase));
        smoothed += 0.15 * (random.uniform(-1, 1) - smoothed);
        out[i] += 0.9 * smoothed * std::exp(-t / 0.008) * attack;
    }
    return wavFile(out, 0.5, 12);
}

QByteArray tillSound() {
    std::vector<double> out = silence(0.6);
    // A rising fourth, G5 then C6, each with a few soft chime partials above it.
    const struct { double start, frequency; } notes[] = {{0.0, 783.99}, {0.17, 1046.50}};
    for (const auto &note : notes) {
        addPartial(out, note.start, note.frequency, 1.0, 0.16, 0.004);
        addPartial(out, note.start, note.frequency * 2.0, 0.22, 0.08, 0.003);
        addPartial(out, note.start, note.frequency * 3.01, 0.07, 0.05, 0.003);
        addPartial(out, note.start, note.frequency * 4.2, 0.04, 0.03, 0.002);
    }
    return wavFile(out, 2, 40);
}

QByteArray tingSound() {
    std::vector<double> out = silence(0.4);
    const double f = 2093.0; // C7
    addPartial(out, 0.0, f, 1.0, 0.085, 0.0015);
    // Inharmonic partials, as a small struck bar has, give it its glassy edge.
    addPartial(out, 0.0, f * 2.76, 0.32, 0.03, 0.001);
    addPartial(out, 0.0, f * 5.40, 0.08, 0.012, 0.001);
    return wavFile(out, 1, 30);
}
