#pragma once

#include <QString>

namespace nerith {

// The title of the program's message boxes.
inline QString programTitle() {
    return QStringLiteral("Nerith");
}

struct ProgramVersion {
    int major, minor, revision;
};
inline constexpr ProgramVersion kVersion{NERITH_VERSION_MAJOR, NERITH_VERSION_MINOR,
                                         NERITH_VERSION_REVISION};

} // namespace nerith
