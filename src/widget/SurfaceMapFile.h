#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>

// The files of the living planet's maps, as the planet renderer writes them and the program reads
// them. A file holds one map of four 8-bit planes (SurfaceMapFormat.h says what they hold): a
// header, then the map in bands of rows, each band's planes one after another. Each plane of a
// band is a deflate stream of its own, whose rows each begin with a filter byte and then give
// each byte as its filter predicts it from the bytes to its left and above (PNG's five filters):
// smooth seas and ice shrink to little. A band is read at a time, straight into the map in memory,
// so that loading never holds more than one band besides it.
namespace nerith::planet::maps {

// The header: kMagic, then version, width, height, planes, rows per band and the file's size in
// bytes. A plane of a band: its length in bytes and the CRC-32 of them, then the bytes as
// qCompress gives them (the size unpacked, big-endian, then the zlib stream). The other numbers
// are 32 bits, little-endian.
inline constexpr char kMagic[8] = {'\x8e', 'N', 'M', 'A', 'P', '\r', '\n', '\x1a'};
inline constexpr std::uint32_t kFileVersion = 1;
inline constexpr int kHeaderBytes = 8 + 6 * 4;
inline constexpr int kPlanes = 4;
inline constexpr int kBandRows = 32;

// The file of a map of `width` x `height` texels, row by row from the top, each 0xAARRGGBB with
// the channels of SurfaceMapFormat.h. `deflate` packs each stream as qCompress does (the size
// unpacked, big-endian, then a zlib stream), which the reader unpacks; the planet renderer packs
// harder than qCompress can, for the maps go into every installation.
using Deflate = std::function<QByteArray(const QByteArray &)>;
QByteArray encodeMapFile(
    std::span<const std::uint32_t> texels, int width, int height,
    const Deflate &deflate = [](const QByteArray &rows) { return qCompress(rows, 9); });

// Reads a map file of a known size band by band.
class MapFileReader {
public:
    enum class Fault { None, Missing, Damaged };

    MapFileReader(const QString &path, int width, int height);

    // Reads the next band; false at the end and at a fault.
    bool next();
    int firstRow() const { return firstRow_; }
    int rows() const { return rows_; }
    // The band's rows of a plane, `width` bytes each, one after another.
    const std::uint8_t *plane(int index) const {
        return planes_.data() + std::size_t(index) * std::size_t(rows_) * std::size_t(width_);
    }
    Fault fault() const { return fault_; }

private:
    bool readPlane(int index);
    bool damaged();
    std::uint8_t *planeData(int index) {
        return planes_.data() + std::size_t(index) * std::size_t(rows_) * std::size_t(width_);
    }

    QFile file_;
    int width_, height_, bandRows_ = 0;
    int firstRow_ = 0, rows_ = 0;
    std::vector<std::uint8_t> planes_;
    std::vector<std::uint8_t> zeros_; // the row above a band's first
    Fault fault_ = Fault::None;
};

} // namespace nerith::planet::maps
