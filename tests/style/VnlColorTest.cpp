/*
 * Checks the colour value: how four channels pack into one integer, how bad channels are reported,
 * and how integer text becomes a colour. Construction and the create function enforce the same 0
 * to 255 range, one by throwing and the other by returning nothing and filling an error string.
 * Decoding keeps 24 bits and sets alpha itself.
 */
#include "style/VnlColor.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace varnel {
namespace {

TEST(VnlColorTest, PacksChannelsAndComparesWithAlpha)
{
    const VnlColor black(0, 0, 0, 255);
    // Opaque black is 0xFF000000, which as a signed 32-bit integer is -16777216.
    EXPECT_EQ(black.argb(), -16777216);
    EXPECT_EQ(black.hashCode(), -16777216);
    EXPECT_FALSE(VnlColor(1, 2, 3, 255) == VnlColor(1, 2, 3, 254));
    EXPECT_TRUE(VnlColor(1, 2, 3, 255) == VnlColor(1, 2, 3, 255));
    const VnlColor clear(255, 255, 255, 0);
    EXPECT_EQ(clear.alpha(), 0);
    EXPECT_EQ(clear.red(), 255);
}

TEST(VnlColorTest, RangeMessagesNameEveryBadChannelInOrder)
{
    struct Case {
        int r, g, b, a;
        const char* labels;
    };
    // Labels follow the order alpha, red, green, blue, not the argument order. With -1, 0, 300, -5
    // the alpha, red and blue channels are bad and green is not, giving " Alpha Red Blue".
    const Case cases[] = {
        {256, 0, 0, 255, " Red"},
        {-1, 0, 300, -5, " Alpha Red Blue"},
        {0, 0, 256, -1, " Alpha Blue"},
        {0, 999, 0, 0, " Green"},
    };
    for (const auto& c : cases) {
        const QString expected = QStringLiteral("Color parameter outside of expected range:") + QLatin1String(c.labels);
        QString error;
        EXPECT_FALSE(VnlColor::create(c.r, c.g, c.b, c.a, &error));
        EXPECT_EQ(error, expected);
        try {
            VnlColor(c.r, c.g, c.b, c.a);
            ADD_FAILURE() << "constructed an out-of-range colour";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), expected);
        }
    }
    // The string starts out filled so that the test can see a successful create clear an earlier
    // error.
    QString error = QStringLiteral("stale");
    EXPECT_TRUE(VnlColor::create(255, 255, 255, 0, &error));
    EXPECT_TRUE(error.isEmpty());
}

TEST(VnlColorTest, DecodeTakesTheLow24BitsOpaque)
{
    struct Case {
        const char* text;
        int r, g, b;
    };
    // Bits above the low 24 are dropped: 0x7F123456 keeps 12, 34 and 56, and -1 has all bits set,
    // so each channel is 255.
    const Case good[] = {
        {"#FAEBD7", 250, 235, 215},
        {"0xff8000", 255, 128, 0},
        {"0X10", 0, 0, 16},
        {"010", 0, 0, 8},
        {"255", 0, 0, 255},
        {"0", 0, 0, 0},
        {"0x7F123456", 0x12, 0x34, 0x56},
        {"-1", 255, 255, 255},
    };
    for (const auto& c : good) {
        const auto color = VnlColor::decode(QString::fromLatin1(c.text));
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(color->red(), c.r) << c.text;
        EXPECT_EQ(color->green(), c.g) << c.text;
        EXPECT_EQ(color->blue(), c.b) << c.text;
        EXPECT_EQ(color->alpha(), 255) << c.text;
    }
    for (const char* bad : {"", "#", "0xFFFFFFFF", "#GG0000", "08", " 12", "12 ", "--1", "#+1"})
        EXPECT_FALSE(VnlColor::decode(QString::fromLatin1(bad))) << bad;
    // The printed form leaves out alpha, so colours that differ only there print alike.
    EXPECT_EQ(VnlColor::decode(QStringLiteral("#FAEBD7"))->toString(),
              QStringLiteral("varnel.doc.supp.VnlColor[r=250,g=235,b=215]"));
}

} // namespace
} // namespace varnel
