/*
 * Lets googletest print QString, QStringList and QByteArray as quoted text, and QPoint and QRect
 * as coordinates, in failure messages.
 */
#pragma once

#include <ostream>

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// Failures show Qt's text as text, not as bytes.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}
// Prints a list as { "a" "b" }.
inline void PrintTo(const QStringList &list, std::ostream *os) {
    *os << '{';
    for (const QString &s : list)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}
inline void PrintTo(const QByteArray &bytes, std::ostream *os) {
    *os << '"' << bytes.toStdString() << '"';
}
inline std::ostream &operator<<(std::ostream &os, const QPoint &p) {
    return os << '(' << p.x() << ", " << p.y() << ')';
}
inline std::ostream &operator<<(std::ostream &os, const QRect &r) {
    // Prints a rectangle as its top-left point and size, e.g. (10, 20) 30x40.
    return os << r.topLeft() << ' ' << r.width() << 'x' << r.height();
}
