/*
 * Checks how file paths are split and rejoined, and how the Util helpers read numbers from text
 * and write values back. The path test runs a table through FileDesc::newDesc and compares the
 * single parts as well as the rebuilt path. The Util tests are pairs of input and expected answer,
 * with weight on empty, unreadable and out-of-range text. There is no fixture; each test builds
 * its own values.
 */
#include "base/FileDesc.h"
#include "base/Util.h"
#include "style/VnlColor.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(FileDescTest, SplitsAtTheLastDot)
{
    struct Case {
        const char* file;
        const char* dir;
        const char* base;
        const char* ext;
        const char* full;
    };
    // The last dot alone separates the extension, so "book.old.vnl" has the base "book.old". A
    // name without a dot takes "vnl", so its full path differs from the input, while a trailing
    // dot gives an empty extension and is kept. A file in the root has "/" as its folder, and
    // joining adds another slash: "//name.vnl".
    const Case cases[] = {
        {"/docs/book.vnl", "/docs", "book", "vnl", "/docs/book.vnl"},
        {"/docs/book.old.vnl", "/docs", "book.old", "vnl", "/docs/book.old.vnl"},
        {"/docs/notes", "/docs", "notes", "vnl", "/docs/notes.vnl"},
        {"/docs/name.", "/docs", "name", "", "/docs/name."},
        {"/docs/.hidden", "/docs", "", "hidden", "/docs/.hidden"},
        {"/name.vnl", "/", "name", "vnl", "//name.vnl"},
    };
    for (const auto& c : cases) {
        const auto d = FileDesc::newDesc(QString::fromUtf8(c.file));
        EXPECT_EQ(d->dir(), QString::fromUtf8(c.dir)) << c.file;
        EXPECT_EQ(d->baseName(), QString::fromUtf8(c.base)) << c.file;
        EXPECT_EQ(d->extension(), QString::fromUtf8(c.ext)) << c.file;
        EXPECT_EQ(d->fullPath(), QString::fromUtf8(c.full)) << c.file;
    }
    const auto book = FileDesc::newDesc(QStringLiteral("/docs/book.vnl"));
    EXPECT_EQ(book->toString(), QStringLiteral("/docs|book|vnl"));
    EXPECT_EQ(book->fileNameAndExtString(), QStringLiteral("book.vnl"));
    EXPECT_EQ(book->dirAndSlashString(), QStringLiteral("/docs/"));
    EXPECT_EQ(book->cloneVNL(), nullptr);
}

// a and c are separate objects with equal parts, so equality goes by value; b differs from a in
// case alone.
TEST(FileDescTest, ShallowEqualityIsCaseSensitive)
{
    const FileDesc a(QStringLiteral("/Docs"), QStringLiteral("A"), QStringLiteral("vnl"));
    const FileDesc b(QStringLiteral("/docs"), QStringLiteral("a"), QStringLiteral("vnl"));
    const FileDesc c(QStringLiteral("/Docs"), QStringLiteral("A"), QStringLiteral("vnl"));
    EXPECT_FALSE(a.equalsShallow(b));
    EXPECT_TRUE(a.equalsShallow(c));
}

TEST(UtilTest, ReadersAndPercent)
{
    EXPECT_EQ(Util::StringToDouble(QStringLiteral(" 12.5 ")), 12.5);
    EXPECT_EQ(Util::StringToDouble(QStringLiteral("1e3")), 1000.0);
    EXPECT_EQ(Util::StringToIntExcept(QStringLiteral("42 ")), 42);
    EXPECT_EQ(Util::StringToIntExcept(QStringLiteral("4.2")), std::nullopt);
    // One above the largest 32-bit value, 2147483647: the answer is empty, not a wrapped number.
    EXPECT_EQ(Util::StringToIntExcept(QStringLiteral("2147483648")), std::nullopt);
    EXPECT_FALSE(Util::isDoubleParseable(QStringLiteral("abc")));
    EXPECT_EQ(Util::stringPercentToDouble(QStringLiteral("150%")), 1.5);
    EXPECT_EQ(Util::stringPercentToDouble(QStringLiteral("150")), 1.5);
    EXPECT_EQ(Util::stringPercentToDouble(QStringLiteral("12.5 %")), 0.125);
    // This reader reports failure as -1.0, where the int reader above answers an empty optional.
    EXPECT_EQ(Util::stringPercentToDouble(QStringLiteral("")), -1.0);
}

TEST(UtilTest, WritersNamesAndColours)
{
    EXPECT_EQ(Util::doubleToString(612.0, -1), QStringLiteral("612.0"));
    EXPECT_EQ(Util::doubleToString(0.0001, -1), QStringLiteral("1.0E-4"));
    EXPECT_EQ(Util::doubleToString(1.0, 2), QStringLiteral("1.00"));
    EXPECT_EQ(Util::doubleToStringNoZeros(2.25), QStringLiteral("2.25"));
    // Zeros are stripped back to the point, which itself stays.
    EXPECT_EQ(Util::doubleToStringNoZeros(5.0), QStringLiteral("5."));
    EXPECT_EQ(Util::doubleToStringNoZeros(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(Util::removeTrailingZeros(QStringLiteral("000")), QString());
    EXPECT_EQ(Util::removeTrailingZeros(QStringLiteral("10.500")), QStringLiteral("10.5"));
    EXPECT_TRUE(Util::isValidName(QStringLiteral("Total_2-b")));
    EXPECT_TRUE(Util::isValidName(QString()));
    EXPECT_FALSE(Util::isValidName(QStringLiteral("Total 2-b")));
    EXPECT_FALSE(Util::isValidName(QStringLiteral("caf") + QChar(0xE9)));
    // Each space becomes its own underscore, so two spaces give two, and the tab at the end is
    // left alone.
    EXPECT_EQ(Util::underscored(QStringLiteral("My Font  Name\t")), QStringLiteral("My_Font__Name\t"));
    EXPECT_EQ(Util::colorToHex(VnlColor(255, 128, 0, 255)), QStringLiteral("#FF8000"));
    EXPECT_EQ(Util::colorToHex(VnlColor(10, 11, 12, 0)), QStringLiteral("#0A0B0C"));
    EXPECT_EQ(Util::colorToHex(std::optional<VnlColor>()), QStringLiteral("null"));
}

} // namespace
} // namespace varnel
