/*
 * Encodes small ARGB pixel buffers in memory and checks the PNG that comes out byte by byte.
 * encoded() runs the writer into a buffer, chunksOf() splits the result into chunks, and
 * inflated() unpacks the IDAT data, so the tests compare raw filter and pixel bytes instead of a
 * decoded picture. pngcheckComplaints() judges the same bytes separately and is expected to return
 * nothing. The later tests turn to refusals: levels, colour types and sizes that must fail without
 * output, and the code logged for each failed picture.
 */
#include "common/FailingDevice.h"
#include "common/FakePlatformImage.h"
#include "common/PngCheck.h"
#include "common/RecordCodes.h"
#include "file/ArgbImage.h"
#include "file/PNGWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <zlib.h>

namespace varnel::testing {
namespace {

// crc is the value stored in the file, so a test can compare it with one computed from type and
// data.
struct Chunk {
    QByteArray type;
    QByteArray data;
    quint32 crc;
};

// The caller must make sure four bytes exist at that position. Going through quint8 matters where
// char is signed: 0x89 would otherwise widen to 0xFFFFFF89 and spoil the higher bytes.
quint32 be32(const QByteArray& b, qsizetype at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8) |
           quint32(quint8(b[at + 3]));
}

// The chunks after the signature; empty when the layout is broken.
std::vector<Chunk> chunksOf(const QByteArray& png)
{
    std::vector<Chunk> chunks;
    if (!png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return {};
    for (qsizetype at = 8; at < png.size();) {
        // Length, type and CRC take four bytes each, so even an empty chunk needs 12; this also
        // keeps the be32 call below in range.
        if (png.size() - at < 12)
            return {};
        const qsizetype length = be32(png, at);
        if (png.size() - at - 12 < length)
            return {};
        chunks.push_back({png.mid(at + 4, 4), png.mid(at + 8, length), be32(png, at + 8 + length)});
        // An IHDR with 13 data bytes moves on by 25, from offset 8 to 33.
        at += 12 + length;
    }
    return chunks;
}

QByteArray inflated(const QByteArray& data, qsizetype expected)
{
    // The 16 spare bytes let slightly too much output show up as a longer array; with an exact
    // buffer it would look like a failed inflate.
    QByteArray out(expected + 16, '\0');
    // Goes in as the capacity and comes back as the number of bytes written, which the truncate
    // below relies on.
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                   static_cast<uLong>(data.size())) != Z_OK)
        return {};
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

// Gives nullopt when the level or type is refused, when the pixels give no view, or when the write
// fails.
std::optional<QByteArray> encoded(const ArgbPixels& pixels, int level, PNGType type = PNGType::RGBA)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const auto writer = PNGWriter::create(out, type, level);
    const auto view = ArgbPixelsImage::of(pixels);
    if (!writer || !view || !writer->write(*view))
        return std::nullopt;
    return out.data();
}

TEST(PNGType, TableGivesColourTypeAndBytesPerPixel)
{
    const auto values = pngTypeValues();
    // Both arrays follow the order of pngTypeValues() and need an entry for each of its values,
    // since the loop runs to its size.
    const int colour[] = {0, 2, 3, 4, 6};
    const int bytes[] = {1, 3, 1, 2, 4};
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(colorType(values[i]), colour[i]);
        EXPECT_EQ(bytesPerPixel(values[i]), bytes[i]);
    }
}

TEST(PNGWriter, OneOpaqueRedPixelIsExactlyTheKnownFile)
{
    const auto png = encoded(ArgbPixels::filled(1, 1, 0xffff0000u), -1);
    ASSERT_TRUE(png);
    // This pins the compressed bytes too, so a deflate library that packs the same row differently
    // fails here even if the picture is right.
    const QByteArray expected = QByteArray::fromHex("89504E470D0A1A0A0000000D4948445200000001000000010806000000"
                                                    "1F15C4890000000D49444154789C63F8CFC0F01F00050001FF89993D1D"
                                                    "0000000049454E44AE426082");
    EXPECT_EQ(png->toHex(' ').toUpper().toStdString(), expected.toHex(' ').toUpper().toStdString());
    EXPECT_EQ(pngcheckComplaints(*png), QString());
}

TEST(PNGWriter, EveryLevelKeepsTheRowsAndEveryChunkChecksOut)
{
    // 2 × 2: two rows of a filter byte and eight pixel bytes; alpha 128 red is FF 00 00 80.
    ArgbPixels pixels = ArgbPixels::filled(2, 2, 0x80ff0000u);
    pixels.at(1, 0) = 0xff00ff00u;
    // Fully transparent blue must keep its colour, coming out as 00 00 FF 00.
    pixels.at(0, 1) = 0x000000ffu;
    pixels.at(1, 1) = 0x12345678u;
    const QByteArray rows = QByteArray::fromHex("00" "FF000080" "00FF00FF" "00" "0000FF00" "34567812");
    for (const int level : {-1, 0, 1, 6, 9}) {
        const auto png = encoded(pixels, level);
        ASSERT_TRUE(png) << level;
        const auto chunks = chunksOf(*png);
        ASSERT_EQ(chunks.size(), 3u) << level;
        EXPECT_EQ(chunks[0].type, "IHDR");
        // Width 2, height 2, 8 bits per sample, colour type 6, then zero for compression, filter
        // and interlace.
        EXPECT_EQ(chunks[0].data, QByteArray::fromHex("00000002000000020806000000"));
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(inflated(chunks[1].data, rows.size()), rows) << level;
        EXPECT_EQ(chunks[2].type, "IEND");
        EXPECT_TRUE(chunks[2].data.isEmpty());
        for (const auto& c : chunks) {
            // A PNG CRC covers the type and the data but not the length.
            const QByteArray covered = c.type + c.data;
            EXPECT_EQ(c.crc, crc32(0, reinterpret_cast<const Bytef*>(covered.constData()), covered.size()));
        }
        EXPECT_TRUE(png->endsWith(QByteArray::fromHex("0000000049454E44AE426082")));
        EXPECT_EQ(pngcheckComplaints(*png), QString()) << level;
    }
}

TEST(PNGWriter, LevelZeroStoresTheRowsUncompressed)
{
    const auto png = encoded(ArgbPixels::filled(3, 1, 0xff102030u), 0);
    ASSERT_TRUE(png);
    // Stored deflate blocks hold their input verbatim, so the filter byte and the three RGBA
    // pixels appear as one run.
    EXPECT_TRUE(png->contains(QByteArray::fromHex("00102030FF102030FF102030FF")));
}

TEST(PNGWriter, RgbLeavesAlphaOut)
{
    const auto png = encoded(ArgbPixels::filled(1, 2, 0x80ff8000u), 9, PNGType::RGB);
    ASSERT_TRUE(png);
    const auto chunks = chunksOf(*png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].data, QByteArray::fromHex("00000001000000020802000000"));
    // Each row is a filter byte and three colour bytes, so two rows make 8. The colour is not
    // scaled by the dropped alpha of 0x80.
    EXPECT_EQ(inflated(chunks[1].data, 8), QByteArray::fromHex("00FF8000" "00FF8000"));
    EXPECT_EQ(pngcheckComplaints(*png), QString());
}

TEST(PNGWriter, RefusesLevelsAndTypesItCannotWrite)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    for (const int level : {-2, 10, 100, -100})
        EXPECT_FALSE(PNGWriter::create(out, PNGType::RGBA, level)) << level;
    for (int level = -1; level <= 9; ++level)
        EXPECT_TRUE(PNGWriter::create(out, PNGType::RGBA, level)) << level;
    for (const auto type : {PNGType::GRAYSCALE, PNGType::PALETTE, PNGType::GRAYSCALE_ALPHA})
        EXPECT_FALSE(PNGWriter::create(out, type, -1));
}

// A source that claims a size and counts the pixels it was asked for.
class ClaimedSize final : public ArgbImage {
public:
    ClaimedSize(qint32 w, qint32 h)
        : w_(w)
        , h_(h)
    {
    }
    // Mutable because getArgb is const.
    mutable qint64 asked = 0;
    qint32 width() const override { return w_; }
    qint32 height() const override { return h_; }
    quint32 getArgb(qint32, qint32) const override
    {
        ++asked;
        return 0;
    }

private:
    qint32 w_, h_;
};

TEST(PNGWriter, ImagesWithoutPixelsOrBeyondTheLimitWriteNothing)
{
    // No pixels are stored behind these sizes, so even the ten thousand million of 100000 x 100000
    // cost no memory.
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, -1}, std::pair{100000, 100000},
                               std::pair{0x7fffffff, 2}}) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        const ClaimedSize image(w, h);
        // The writer itself must be created, as it is dereferenced unchecked; the refusal has to
        // come from write, before the signature and before any pixel is read.
        EXPECT_FALSE(PNGWriter::create(out, PNGType::RGBA, -1)->write(image)) << w << " x " << h;
        EXPECT_EQ(out.size(), 0);
        EXPECT_EQ(image.asked, 0);
    }
}

TEST(StoredPicture, LogsE051AndWritesNothingOnFailure)
{
    // Collects codes across all the steps below, so the count rises by one per failure and stays
    // at 3 after the success.
    RecordCodes log;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_FALSE(PNGWriter::writeStoredPicture(out, nullptr));
    EXPECT_EQ(out.size(), 0);
    EXPECT_EQ(log.codes(), QStringList{QStringLiteral("E051")});

    FakePlatformImage empty(ArgbPixels{});
    EXPECT_FALSE(empty.writePNG(out));
    EXPECT_EQ(out.size(), 0);

    FailingDevice refusing(10);
    FakePlatformImage image;
    EXPECT_FALSE(image.writePNG(refusing));
    EXPECT_EQ(log.codes().size(), 3);

    // Both failures left this buffer empty, so it now holds just this one picture.
    EXPECT_TRUE(image.writePNG(out));
    EXPECT_EQ(log.codes().size(), 3);
    EXPECT_TRUE(out.isOpen()); // the stream is the caller's
    EXPECT_EQ(pngcheckComplaints(out.data()), QString());
}

} // namespace
} // namespace varnel::testing
