/*
 * Packs a map of 32-bit texels into a file and reads it back band by band. Encoding cuts the rows
 * into bands, splits each band into kPlanes byte planes, filters every row with the best of the
 * five PNG filters and deflates each plane with the caller's `deflate`. After a header of magic
 * and six little-endian numbers come, band by band and plane by plane, a length, a CRC-32 and the
 * stream. MapFileReader checks the header, then each next() restores one band of every plane.
 */
#include "widget/SurfaceMapFile.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "widget/Parallel.h"
#include "widget/SurfaceMapFormat.h"

namespace nerith::planet::maps {

namespace {

// A stream's checksum is read before the stream goes to the inflater, so that a damaged file is
// refused in the program's own words and the inflater never sees it.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    // Uses the reflected CRC-32 polynomial, as zlib and PNG do: eight shift steps for each byte
    // value, xoring it in whenever a set bit falls out.
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

std::uint32_t crc32(const QByteArray &bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = kCrcTable[(c ^ std::uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Lowest byte first: 0x01020304 goes out as 04 03 02 01, which is how numberAt reads it.
void appendNumber(QByteArray &out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.append(char(value >> (8 * i)));
}

std::uint32_t numberAt(const char *at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(std::uint8_t(at[i])) << (8 * i);
    return value;
}

enum Filter { kNone, kSub, kUp, kAverage, kPaeth, kFilters };

// Returns the neighbour nearest to left + above - aboveLeft, with ties going to left, then above:
// left 10, above 20 and aboveLeft 15 give 15, so aboveLeft.
int paeth(int left, int above, int aboveLeft) {
    const int p = left + above - aboveLeft;
    const int toLeft = std::abs(p - left), toAbove = std::abs(p - above);
    const int toAboveLeft = std::abs(p - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft)
        return left;
    return toAbove <= toAboveLeft ? above : aboveLeft;
}

// What `filter` predicts for a byte from the bytes to its left, above and above to the left.
int predict(int filter, int left, int above, int aboveLeft) {
    switch (filter) {
    case kSub:
        return left;
    case kUp:
        return above;
    case kAverage:
        return (left + above) / 2;
    case kPaeth:
        return paeth(left, above, aboveLeft);
    default:
        return 0;
    }
}

// Appends `row` as its filter byte and what remains after the prediction, with the filter whose
// remainders are smallest: the choice that packs best most often.
void appendFiltered(QByteArray &out, const std::uint8_t *row, const std::uint8_t *above,
                    int width) {
    // All five candidate rows lie back to back, so the winner is appended without filtering again.
    std::vector<std::uint8_t> rest(std::size_t(width) * kFilters);
    int best = kNone;
    long bestSum = -1;
    for (int filter = kNone; filter < kFilters; ++filter) {
        std::uint8_t *to = rest.data() + std::size_t(filter) * std::size_t(width);
        long sum = 0;
        for (int x = 0; x < width; ++x) {
            const int left = x ? row[x - 1] : 0, aboveLeft = x ? above[x - 1] : 0;
            to[x] = std::uint8_t(row[x] - predict(filter, left, above[x], aboveLeft));
            // Summed as signed bytes, so a remainder of 255 costs 1, like -1.
            sum += std::abs(int(std::int8_t(to[x])));
        }
        if (bestSum < 0 || sum < bestSum)
            best = filter, bestSum = sum;
    }
    out.append(char(best));
    out.append(reinterpret_cast<const char *>(rest.data()) + std::size_t(best) * std::size_t(width),
               width);
}

// Undoes a row's filter in place: a loop of its own for each, since loading goes through every
// byte of the largest maps.
void unfilter(int filter, std::uint8_t *row, const std::uint8_t *above, int width) {
    switch (filter) {
    case kSub:
        for (int x = 1; x < width; ++x)
            row[x] = std::uint8_t(row[x] + row[x - 1]);
        break;
    case kUp:
        for (int x = 0; x < width; ++x)
            row[x] = std::uint8_t(row[x] + above[x]);
        break;
    case kAverage:
        // At x 0, left and aboveLeft are 0, as in appendFiltered: Average adds half of above, and
        // Paeth reduces to above.
        row[0] = std::uint8_t(row[0] + above[0] / 2);
        for (int x = 1; x < width; ++x)
            row[x] = std::uint8_t(row[x] + (row[x - 1] + above[x]) / 2);
        break;
    case kPaeth:
        row[0] = std::uint8_t(row[0] + above[0]);
        for (int x = 1; x < width; ++x)
            row[x] = std::uint8_t(row[x] + paeth(row[x - 1], above[x], above[x - 1]));
        break;
    default:
        break;
    }
}

} // namespace

QByteArray encodeMapFile(std::span<const std::uint32_t> texels, int width, int height,
                         const Deflate &deflate) {
    // Rounds up: a height of 100 in 64-row bands gives two bands, the second of 36 rows.
    const int bands = (height + kBandRows - 1) / kBandRows;
    std::vector<QByteArray> streams(std::size_t(bands) * kPlanes);
    // Bands run in parallel, each writing only its own slots, so the file order is fixed whatever
    // the threads.
    forEachRow(bands, [&](int band) {
        const int first = band * kBandRows, rows = std::min(kBandRows, height - first);
        // Each band's first row filters against zeros, not the band before, so bands decode
        // independently.
        const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width));
        std::vector<std::uint8_t> plane(std::size_t(rows) * std::size_t(width));
        for (int p = 0; p < kPlanes; ++p) {
            for (std::size_t i = 0; i < plane.size(); ++i)
                plane[i] = std::uint8_t(texels[std::size_t(first) * std::size_t(width) + i] >>
                                        kPlaneShifts[p]);
            QByteArray filtered;
            filtered.reserve(qsizetype(rows) * (width + 1));
            for (int r = 0; r < rows; ++r) {
                const std::uint8_t *row = plane.data() + std::size_t(r) * std::size_t(width);
                appendFiltered(filtered, row, r ? row - width : zeros.data(), width);
            }
            streams[std::size_t(band) * kPlanes + std::size_t(p)] = deflate(filtered);
        }
    });

    // The last header number is a placeholder for the total size, which is filled in below.
    QByteArray file(kMagic, sizeof kMagic);
    for (const std::uint32_t value : {kFileVersion, std::uint32_t(width), std::uint32_t(height),
                                      std::uint32_t(kPlanes), std::uint32_t(kBandRows), 0u})
        appendNumber(file, value);
    for (const QByteArray &stream : streams) {
        appendNumber(file, std::uint32_t(stream.size()));
        appendNumber(file, crc32(stream));
        file.append(stream);
    }
    QByteArray size;
    appendNumber(size, std::uint32_t(file.size()));
    file.replace(kHeaderBytes - 4, 4, size);
    return file;
}

MapFileReader::MapFileReader(const QString &path, int width, int height)
    : file_(path)
    , width_(width)
    , height_(height) {
    if (!file_.exists()) {
        fault_ = Fault::Missing;
        return;
    }
    char header[kHeaderBytes];
    if (!file_.open(QIODevice::ReadOnly) || file_.read(header, kHeaderBytes) != kHeaderBytes ||
        !std::equal(std::begin(kMagic), std::end(kMagic), header)) {
        damaged();
        return;
    }
    const std::uint32_t version = numberAt(header + 8), fileWidth = numberAt(header + 12);
    const std::uint32_t fileHeight = numberAt(header + 16), planes = numberAt(header + 20);
    const std::uint32_t bandRows = numberAt(header + 24), bytes = numberAt(header + 28);
    // The size must be the caller's, the band rows within 1..height, and the recorded length the
    // actual file size, catching truncation before any stream is read.
    if (version != kFileVersion || fileWidth != std::uint32_t(width) ||
        fileHeight != std::uint32_t(height) || planes != kPlanes || bandRows < 1 ||
        bandRows > std::uint32_t(height) || bytes != file_.size()) {
        damaged();
        return;
    }
    bandRows_ = int(bandRows);
    // Holds one band of every plane and is reused by each next().
    planes_.resize(std::size_t(kPlanes) * std::size_t(bandRows_) * std::size_t(width_));
    zeros_.resize(std::size_t(width_));
}

bool MapFileReader::next() {
    // Moves past the band held so far; after the last band or any fault it keeps returning false.
    if (fault_ != Fault::None || firstRow_ + rows_ >= height_)
        return false;
    firstRow_ += rows_;
    rows_ = std::min(bandRows_, height_ - firstRow_);
    for (int index = 0; index < kPlanes; ++index) {
        if (!readPlane(index))
            return false;
    }
    // Nothing may follow the last band.
    return firstRow_ + rows_ < height_ || file_.atEnd() || damaged();
}

bool MapFileReader::readPlane(int index) {
    char head[8];
    if (file_.read(head, sizeof head) != qint64(sizeof head))
        return damaged();
    const std::uint32_t length = numberAt(head), checksum = numberAt(head + 4);
    // Refuses a length beyond the rest of the file before reading it.
    if (length > file_.size() - file_.pos())
        return damaged();
    const QByteArray stream = file_.read(length);
    if (stream.size() != qsizetype(length) || crc32(stream) != checksum)
        return damaged();
    const QByteArray filtered = qUncompress(stream);
    const std::size_t rowBytes = std::size_t(width_) + 1;
    // Must be exactly rows_ rows, each a filter byte plus width_ bytes; the empty result
    // qUncompress gives on failure is refused here too.
    if (std::size_t(filtered.size()) != rowBytes * std::size_t(rows_))
        return damaged();
    std::uint8_t *const out = planeData(index);
    for (int r = 0; r < rows_; ++r) {
        const auto *from = reinterpret_cast<const std::uint8_t *>(filtered.constData()) +
                           std::size_t(r) * rowBytes;
        if (from[0] >= kFilters)
            return damaged();
        std::uint8_t *row = out + std::size_t(r) * std::size_t(width_);
        std::memcpy(row, from + 1, std::size_t(width_));
        // Rows are restored top down, each against the one above it, and the band's first row
        // against zeros_, as when encoding.
        unfilter(from[0], row, r ? row - width_ : zeros_.data(), width_);
    }
    return true;
}

// Marks the fault for good and returns false, so callers can return it directly.
bool MapFileReader::damaged() {
    fault_ = Fault::Damaged;
    return false;
}

} // namespace nerith::planet::maps
