/*
 * Pins the structure of a brand-new, empty text cell: a top line, one visible line and a bottom
 * line, checked as a short shape, as a full dump with its numbers masked, as text and through the
 * fixtures' invariant check.
 */
#include "common/TextFixtures.h"

#include "text/TokenPacket.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace varnel::testing {
namespace {

// Each run of digits becomes a single #, so ids, which need not be the same from run to run, drop
// out of the comparison: [12] and [345] both become [#].
QString withoutIds(QString dump)
{
    return dump.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("#"));
}

TEST(TextStructure, NewCellCanvasHasTopLineOneVisibleLineAndBottomLine)
{
    const auto cell = FakeTextCell::brandNew(100, 50, std::make_shared<FakeFontManager>());
    const TextCanvas& canvas = *cell->textCanvas();
    EXPECT_EQ(shapeOf(canvas), (QStringList{"TL: TP", "VL: LP FT RP", "BL: BP"}));
    EXPECT_EQ(withoutIds(canvas.toString()),
              QStringLiteral("[Canvas][#]\r"
                             "  [TL][#][NULL <- [* # *]-> #]\r"
                             "    [TP][#][NULL <- [* # *]-> #]\r"
                             "  [VL][#][# <-[* # *]-> #]\r"
                             "    [LP][#][# <-[* # *]-> #]\r"
                             "    [FT][#][# <-[* # *]-> #]\r"
                             "    [RP][#][# <-[* # *]-> #]\r"
                             "  [BL][#][# <-[* # *]-> NULL\r"
                             "    [BP][#][# <-[* # *]-> NULL\r"));
    EXPECT_EQ(canvas.string(), QString());
    EXPECT_TRUE(canvas.packetOutput()->tokens().isEmpty());
    EXPECT_TRUE(canvas.isEmptyWithFirst());
    EXPECT_TRUE(invariantFaults(Chain(1, 100, 50)).isEmpty());
}

} // namespace
} // namespace varnel::testing
