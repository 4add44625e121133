/*
 * Takes pictures through their conversions: encoded bytes to a decoded picture, the picture to a
 * flat array of ARGB values and back, and the picture to PNG bytes. Small helpers make the inputs,
 * from a six-pixel image to cut or oversized files, and results are compared as straight ARGB
 * values, so a change of storage format does not count as a difference. The flat array is empty
 * until preSerlialize() fills it, and postSerialize() then builds a fresh picture from it. The
 * size limits are tested last, where one test also changes an image reader setting shared by the
 * whole process.
 */
#include "FX_FontManager.h"
#include "PNGToolkitUtils.h"
#include "VnlFxFactory.h"
#include "VnlFxImage.h"

#include "PictureBounds.h"

#include "common/PngCheck.h"
#include "common/RecordCodes.h"
#include "file/PNGWriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>
#include <zlib.h>

namespace varnel::testing {
namespace {

// 3 × 2 with opaque, half-transparent and fully transparent pixels.
QImage smallPicture()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    // Two values catch a detour through premultiplied alpha: 0x000000ff has a colour at zero alpha
    // and 0x01abcdef at alpha 1, and premultiplying would lose both colours.
    const quint32 values[2][3] = {{0xffff0000u, 0x8000ff00u, 0x000000ffu}, {0xff123456u, 0x01abcdefu, 0xfffffffFu}};
    // Three columns by two rows, so swapping x and y somewhere in a conversion shows up.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, values[y][x]);
    return image;
}

// Every pixel as straight ARGB, whatever the format.
std::vector<quint32> argbOf(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<quint32> values;
    // Row by row, without the dimensions: a 3 x 2 and a 2 x 3 picture can give equal lists, so
    // check the size separately where it matters.
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            values.push_back(argb.pixel(x, y));
    return values;
}

// Encodes with Qt's own writers, so these bytes do not depend on PNGWriter. A quality of -1 leaves
// the setting to the format's default.
QByteArray encodedBy(const QImage& image, const char* format, int quality = -1)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    image.save(&out, format, quality);
    return out.data();
}

TEST(PixelImage, FlattensColumnByColumnAndRebuildsAPictureOfItsOwn)
{
    const QImage source = smallPicture();
    VnlFxImage image(source);
    // The size belongs to the flattened form and stays 0 until that exists, while pixelCount()
    // already answers from the picture.
    EXPECT_EQ(image.width(), 0);
    EXPECT_TRUE(image.argbMatrix().empty());
    EXPECT_EQ(image.pixelCount(), 6); // what opening a file counts against its limit

    image.preSerlialize();
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    ASSERT_EQ(image.argbMatrix().size(), 6u);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            EXPECT_EQ(image.argbAt(x, y), source.pixel(x, y)) << x << "," << y;
            // The index is x * height + y: pixel (2, 0) lands at 4, where a row-by-row layout
            // would put it at 2.
            EXPECT_EQ(image.argbMatrix()[static_cast<size_t>(x * 2 + y)], source.pixel(x, y));
        }
    EXPECT_EQ(image.image().cacheKey(), source.cacheKey()); // the live picture goes on drawing

    image.postSerialize();
    EXPECT_EQ(argbOf(image.image()), argbOf(source));
    // constBits() does not detach, so different addresses mean separate buffers. bits() could copy
    // the data first and make them differ anyway.
    EXPECT_NE(image.image().constBits(), source.constBits());
    QImage rebuilt = image.image();
    rebuilt.setPixel(0, 0, 0xff000000u);
    EXPECT_EQ(source.pixel(0, 0), 0xffff0000u); // sharing nothing with the source
    EXPECT_EQ(image.width(), 3);                // the flattened form stays
}

TEST(PixelImage, HoldsStraightAlphaWhateverItWasGiven)
{
    QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
    premultiplied.setPixel(0, 0, qPremultiply(0x80ff0000u));
    const VnlFxImage image(premultiplied);
    EXPECT_EQ(image.image().format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.image().pixel(0, 0)), 0x80);
    // Red 0xff at alpha 0x80 is stored as 0x80 when premultiplied, and dividing it out again may
    // round, so one step below 0xff is accepted.
    EXPECT_GE(qRed(image.image().pixel(0, 0)), 0xfe);
}

TEST(PixelImage, WritesPngsThatDecodeToTheSamePixelsAtEveryLevel)
{
    const QImage source = smallPicture();
    const auto view = PNGToolkitUtils::asArgbImage(source);
    ASSERT_TRUE(view);
    // For zlib, 0 stores without compressing, 9 compresses hardest and -1 takes the default level.
    for (const int level : {0, 9, -1}) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(PNGWriter::create(out, PNGType::RGBA, level)->write(*view));
        EXPECT_EQ(argbOf(QImage::fromData(out.data(), "PNG")), argbOf(source)) << level;
        EXPECT_EQ(pngcheckComplaints(out.data()), QString()) << level;
    }

    RecordCodes log;
    // The constructor leaves the pixels uninitialised, so only the size and the structure of the
    // PNG are checked here, not its colours.
    VnlFxImage image(QImage(40, 30, QImage::Format_RGB32));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.writePNG(out));
    EXPECT_EQ(QImage::fromData(out.data(), "PNG").size(), QSize(40, 30));
    EXPECT_EQ(pngcheckComplaints(out.data()), QString());
    EXPECT_TRUE(log.codes().isEmpty());
}

TEST(PixelImage, AnEmptyPictureWritesNothingAndLogsE051)
{
    RecordCodes log;
    // Copied by value because the elements of an initializer list are const. QImage treats both a
    // default picture and one of width 0 as null.
    for (VnlFxImage image : {VnlFxImage(QImage()), VnlFxImage(QImage(0, 5, QImage::Format_ARGB32))}) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_FALSE(image.writePNG(out));
        EXPECT_EQ(out.size(), 0);
        image.preSerlialize();
        image.postSerialize();
        EXPECT_TRUE(image.image().isNull());
    }
    // One code for each picture, both from writePNG(): flattening and rebuilding an empty picture
    // add none.
    EXPECT_EQ(log.codes(), QStringList({"E051", "E051"}));
}

// --- decoding outside bytes ---

QByteArray chunk(const char* type, const QByteArray& data)
{
    // Builds a PNG chunk: length, type, data, checksum. With no data, as for IEND, it comes to 12
    // bytes.
    QByteArray out;
    const auto put = [&](quint32 v) {
        // Shifts of 24, 16, 8 and 0 put the most significant byte first, as PNG requires on any
        // host.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char(v >> shift));
    };
    // The length counts the data alone, but the checksum below covers the type as well.
    put(static_cast<quint32>(data.size()));
    const QByteArray covered = QByteArray(type, 4) + data;
    out += covered;
    put(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(covered.constData()), covered.size())));
    return out;
}

// A well-formed PNG header claiming a picture far beyond the allocation limit.
QByteArray hugeClaim()
{
    const QByteArray header = QByteArray::fromHex("000186A0000186A00806000000");
    // chunk() gives each part a matching checksum, so the header is not turned down as damaged
    // before its claimed size matters.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", QByteArray::fromHex("789C63000000010001")) + chunk("IEND", {});
}

// A picture that compresses badly, so a cut lands inside its data.
QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A fixed seed gives the same pixels on every run, and so the same cut position. The unsigned
    // arithmetic wraps at 32 bits by definition.
    quint32 v = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, v = v * 1103515245u + 12345u);
    return image;
}

// Keeps the start of the file, so a decoder recognises the format and begins reading before the
// bytes run out.
QByteArray halfOf(const QByteArray& bytes) { return bytes.left(bytes.size() / 2); }

struct BytesCase {
    const char* what;
    QByteArray bytes;
    QSize size; // empty: no picture
};

class DecodedBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(DecodedBytes, GiveAPictureOrNoneNeverACrash)
{
    const auto& c = GetParam();
    const auto image = VnlFxFactory().newImage(c.bytes);
    // The {} in the table is a default QSize, -1 x -1, which isEmpty() accepts. Returning here
    // keeps the checks below from using a null picture.
    if (c.size.isEmpty()) {
        EXPECT_FALSE(image) << c.what;
        return;
    }
    ASSERT_TRUE(image) << c.what;
    // Casting to a reference throws if the factory returns another image type, which fails the
    // test.
    const auto& fx = dynamic_cast<const VnlFxImage&>(*image);
    EXPECT_EQ(fx.image().size(), c.size) << c.what;
    EXPECT_EQ(fx.image().format(), QImage::Format_ARGB32) << c.what;
}

// A 1 × 1 red GIF89a.
const QByteArray gif = QByteArray::fromHex("47494638396101000100800000FF000000000021F90400000000002C00000000010001000002024401003B");

// The fixed cuts are chosen by file layout. Twenty bytes of a PNG hold its 8-byte signature, 8
// bytes of chunk length and type, and 4 of the 13 header bytes, so the height is missing. Where
// the cut must fall inside pixel data, noise() keeps the file long enough for half of it to get
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodedBytes,
    ::testing::Values(BytesCase{"png", encodedBy(smallPicture(), "PNG"), QSize(3, 2)},
                      BytesCase{"jpeg", encodedBy(QImage(16, 8, QImage::Format_RGB32), "JPEG"), QSize(16, 8)},
                      BytesCase{"gif", gif, QSize(1, 1)},
                      BytesCase{"empty", QByteArray(), {}},
                      BytesCase{"text", QByteArray("not a picture at all"), {}},
                      BytesCase{"bmp is not accepted", encodedBy(smallPicture(), "BMP"), {}},
                      BytesCase{"png cut in its header", encodedBy(smallPicture(), "PNG").left(20), {}},
                      BytesCase{"png without its data", encodedBy(smallPicture(), "PNG").left(45), {}},
                      BytesCase{"jpeg cut short", encodedBy(QImage(64, 64, QImage::Format_RGB32), "JPEG").left(100), {}},
                      BytesCase{"gif cut short", gif.left(20), {}},
                      BytesCase{"png cut inside its data", halfOf(encodedBy(noise(64, 64), "PNG")), {}},
                      BytesCase{"jpeg cut inside its scan", halfOf(encodedBy(noise(64, 64), "JPEG", 95)), {}},
                      BytesCase{"a header claiming 100000 x 100000", hugeClaim(), {}},
                      BytesCase{"a GIF of 32 bytes declaring an 11272 x 12800 canvas", hugeCanvasGif(), {}}));

struct BoundCase {
    qint64 width;
    qint64 height;
    qint64 bytes; // -1: a picture already decoded
    bool within;
};

TEST(PictureBound, RefusesMoreThanAHundredMegapixelsOrFarMoreThanTheBytesCanHold)
{
    // Two rules meet here. 11272 x 12800 is 144,281,600 pixels, over the hundred million whatever
    // the byte count. 3000 x 3000 passes that bound, but is refused at 90,000 pixels a byte and
    // accepted at 45,000. 2000 x 2000 in one byte shows that the ratio is not applied to small
    // pictures.
    const BoundCase cases[] = {
        {3000, 2000, 2'000'000, true},   // a photograph
        {10000, 10000, -1, true},        // exactly the bound, decoded elsewhere
        {10000, 10001, -1, false},
        {11272, 12800, 32, false},
        {100'000'001, 1, -1, false},     // no overflow on the way
        {2000, 2000, 1, true},           // small pictures are taken whatever their bytes
        {3000, 3000, 100, false},        // 9 million pixels in 100 bytes: a canvas it does not hold
        {3000, 3000, 200, true},
        {0, 5, 1000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VnlFxImage::withinBound(c.width, c.height, c.bytes), c.within) << c.width << " x " << c.height << " in " << c.bytes;
}

TEST(PictureBound, AHugeCanvasIsRefusedBeforeDecodingAndAPhotographStillDecodes)
{
    const auto refused = VnlFxImage::decode(hugeCanvasGif(), false);
    // A null image alone does not say why; the flag marks the refusal as one of size.
    EXPECT_TRUE(refused.tooLarge);
    EXPECT_TRUE(refused.image.isNull());
    // The toolkit's own limit, left low by whatever ran before, no longer refuses a photograph.
    QImageReader::setAllocationLimit(1);
    const auto photo = VnlFxImage::fromBytes(photograph());
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->image().size(), QSize(3000, 2000));
    // The limit is static in QImageReader and counted in MiB, so the value left here also holds
    // for tests that run later in this process.
    EXPECT_EQ(QImageReader::allocationLimit(), VnlFxImage::allocationLimitMiB);
}

TEST(PlatformFactory, MakesQtFontManagersAndPictures)
{
    VnlFxFactory factory;
    EXPECT_TRUE(std::dynamic_pointer_cast<FX_FontManager>(factory.newFontManager()));
    // Both temporaries live until the comparison is done, so the second manager cannot reuse the
    // first one's address.
    EXPECT_NE(factory.newFontManager(), factory.newFontManager());
    EXPECT_TRUE(std::dynamic_pointer_cast<VnlFxImage>(factory.newImage(gif)));
}

} // namespace
} // namespace varnel::testing
