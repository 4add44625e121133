/*
 * Checks the rule that styles with equal values are one shared object, for text, graphic and fill
 * styles and for the registry beneath them. Because of that rule most checks compare pointers, and
 * a result must be held for as long as its identity matters, since the registry does not keep
 * unused styles alive. The tests cover the factories, the derive methods that go from one interned
 * style to another, and the inherit markers that make a style null. They also pin how kinds differ
 * in comparing alpha, and the purge of dead registry entries.
 */
#include "style/BookStyle.h"
#include "style/GraphStyle.h"
#include "style/ParagStyle.h"
#include "style/StyleRegistry.h"
#include "style/TextStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace varnel {
namespace {

const VnlColor black(0, 0, 0, 255);
const VnlColor red(255, 0, 0, 255);

// Fixes both spacings at zero and the underline at off, leaving name, size and colour to vary.
// Tests pass font names of their own, which keeps their styles apart from each other's.
std::shared_ptr<FragmentStyle> fragment(const QString& name, double size, OptColor color = black)
{
    return FragmentStyle::newFragmentStyle(name, color, size, 0.0, 0.0, TextStyle::notUnderlined);
}

// Goes through the factory with all six inherit markers. The result has the values of the null
// style but is a separate object, as a test below shows.
std::shared_ptr<FragmentStyle> nullValuedFragment()
{
    return FragmentStyle::newFragmentStyle(QString(Inherit::fontName), std::nullopt, Inherit::fontSize,
                                           Inherit::wordSpace, Inherit::charSpace, Inherit::underline);
}

TEST(StyleInterning, EqualValuesAreOneObjectAndTheCandidateStillTakesAnId)
{
    const auto first = fragment(QStringLiteral("Interned A"), 11.0);
    // Peeking does not use up an id, so the difference measured below comes from the factory call
    // alone.
    const int32_t before = CoreComponent::peekNextOid();
    const auto second = fragment(QStringLiteral("Interned A"), 11.0);
    EXPECT_EQ(second, first);
    // The factory builds a candidate, which takes an id, before it looks for an equal style. The
    // id is spent even though the candidate is dropped, so ids have gaps.
    EXPECT_EQ(CoreComponent::peekNextOid(), before + 1);
    EXPECT_NE(fragment(QStringLiteral("Interned A"), 11.5), first);

    const auto graph = GraphStyle::newGraphStyle(red, black, 3.0, 0.5);
    const int32_t beforeGraph = CoreComponent::peekNextOid();
    EXPECT_EQ(GraphStyle::newGraphStyle(red, black, 3.0, 0.5), graph);
    EXPECT_EQ(CoreComponent::peekNextOid(), beforeGraph + 1);
}

TEST(StyleInterning, AStyleNothingHoldsIsReleasedAndBuiltAnew)
{
    auto style = fragment(QStringLiteral("Released"), 9.0);
    // The id has to be copied now, because the object is gone after the reset.
    const int32_t oldId = style->oid();
    std::weak_ptr<FragmentStyle> watch = style;
    style.reset();
    // Expiry at this point proves that the registry holds no owning pointer of its own.
    EXPECT_TRUE(watch.expired());
    const auto again = fragment(QStringLiteral("Released"), 9.0);
    // The check uses ids and not addresses, because a new object may be placed at the freed
    // address.
    EXPECT_NE(again->oid(), oldId);
    EXPECT_EQ(fragment(QStringLiteral("Released"), 9.0), again);
}

TEST(StyleInterning, TextColoursCompareWithAlphaButHashWithout)
{
    const auto opaque = fragment(QStringLiteral("Alpha"), 10.0, VnlColor(10, 20, 30, 255));
    const auto faint = fragment(QStringLiteral("Alpha"), 10.0, VnlColor(10, 20, 30, 128));
    EXPECT_NE(opaque, faint);
    // Equal hashes for unequal styles are allowed, as equality makes the final decision. The
    // alphas 255 and 128 therefore share a hash but remain two styles.
    EXPECT_EQ(opaque->hashCode(), faint->hashCode());
    EXPECT_NE(fragment(QStringLiteral("Alpha"), 10.0, std::nullopt), opaque);
}

TEST(StyleInterning, NullStylesOfTheTextKinds)
{
    // Fragment: the factory answers a registered instance, not the class's null
    // style; exchanging it gives the null style. Both are null.
    const auto registered = nullValuedFragment();
    const auto& null = FragmentStyle::nullFragmentStyle();
    EXPECT_NE(registered, null);
    EXPECT_TRUE(registered->isNull());
    EXPECT_TRUE(null->isNull());
    // Exchanging leads from the registered look-alike to the class's null style, so callers who
    // need that one object must exchange first.
    EXPECT_EQ(registered->getExistingStyle(), null);
    EXPECT_FALSE(fragment(QStringLiteral("X"), 12.0)->isNull());

    const auto parag = ParagStyle::newParagStyle(QString(Inherit::fontName), std::nullopt, Inherit::fontSize,
                                                 Inherit::wordSpace, Inherit::charSpace, Inherit::underline,
                                                 Inherit::alignmentHorz, Inherit::lineSpace);
    // Unlike the fragment factory, the paragraph and cell factories answer the null style itself
    // when given all markers.
    EXPECT_EQ(parag, ParagStyle::nullParagStyle());
    EXPECT_TRUE(parag->isNull());
    const auto cell = CellStyle::newCellStyle(QString(Inherit::fontName), std::nullopt, Inherit::fontSize,
                                              Inherit::wordSpace, Inherit::charSpace, Inherit::underline,
                                              Inherit::alignmentHorz, Inherit::lineSpace, Inherit::alignmentVert);
    EXPECT_EQ(cell, CellStyle::nullCellStyle());
    EXPECT_TRUE(cell->isNull());
    EXPECT_FALSE(CellStyle::defaultCellStyle()->isNull());
    // Both are cast to the base so that the pointers have one type. The null styles of two kinds
    // must stay separate objects.
    EXPECT_NE(std::static_pointer_cast<Style>(CellStyle::nullCellStyle()),
              std::static_pointer_cast<Style>(ParagStyle::nullParagStyle()));
}

TEST(StyleInterning, DefaultCellStyle)
{
    const auto& standard = CellStyle::defaultCellStyle();
    // The four numbers before and after the line space pair with the text below: 79 is the
    // underline, 81 is horizontal left and 11 is vertical top.
    EXPECT_EQ(CellStyle::newCellStyle(QStringLiteral("Tinos Regular"), black, 12.0, 0.0, 0.0, 79, 81, 0.0, 11),
              standard);
    EXPECT_EQ(standard->toString(),
              QStringLiteral("Tinos Regular, size 12.0, underlined 79, color #000000, OID %1, horz left, vert top")
                  .arg(standard->oid()));
    // The same values without a vertical alignment make a paragraph style, which is a different
    // object and whose text ends after the horizontal part.
    const auto parag = ParagStyle::newParagStyle(QStringLiteral("Tinos Regular"), black, 12.0, 0.0, 0.0, 79, 81, 0.0);
    EXPECT_NE(std::static_pointer_cast<Style>(parag), std::static_pointer_cast<Style>(standard));
    EXPECT_EQ(parag->toString(),
              QStringLiteral("Tinos Regular, size 12.0, underlined 79, color #000000, OID %1, horz left")
                  .arg(parag->oid()));
    // Both calls are in one full expression, so the style from whichever runs first is still held
    // when the other runs, and the ids agree. Split into two statements, the style could be
    // released in between and the ids would differ.
    EXPECT_EQ(nullValuedFragment()->toString(),
              QStringLiteral("X, size -1.0, underlined 77, color null, OID %1").arg(nullValuedFragment()->oid()));
}

TEST(StyleDerive, ReplacesOnePropertyKeepingTheKind)
{
    const auto& standard = CellStyle::defaultCellStyle();
    // The derive methods answer a base pointer, so the cast also checks that a cell style stayed a
    // cell style.
    const auto centred = std::dynamic_pointer_cast<CellStyle>(standard->deriveAlignmentVert(CellStyle::alignMiddle));
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->alignmentVert(), 12);
    EXPECT_EQ(centred->fontName(), standard->fontName());
    EXPECT_EQ(centred->fontSize(), 12.0);
    EXPECT_EQ(centred->alignmentHorz(), 81);
    // Undoing the one change must lead back to the default object, which shows that no other value
    // was altered on the way.
    EXPECT_EQ(centred->deriveAlignmentVert(CellStyle::alignTop), standard);

    const auto bigger = std::dynamic_pointer_cast<CellStyle>(standard->deriveFontSize(14.0));
    ASSERT_TRUE(bigger);
    EXPECT_EQ(bigger->fontSize(), 14.0);
    EXPECT_TRUE(std::dynamic_pointer_cast<CellStyle>(standard->deriveLineSpace(2.0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<CellStyle>(standard->deriveAlignmentHorz(84)));
    EXPECT_EQ(standard->deriveFontSize(12.0), standard);

    const auto parag = ParagStyle::nullParagStyle()->deriveAlignmentHorz(83);
    // Comparing type ids demands exactly this class; a dynamic cast would also accept a subclass.
    EXPECT_EQ(typeid(*parag), typeid(ParagStyle));
    EXPECT_EQ(parag->alignmentHorz(), 83);
    EXPECT_EQ(parag->deriveAlignmentHorz(Inherit::alignmentHorz), ParagStyle::nullParagStyle());
    // A kind without the property answers null instead of an unchanged style, so callers must
    // check before using the result.
    EXPECT_EQ(ParagStyle::nullParagStyle()->deriveAlignmentVert(12), nullptr);

    const auto frag = fragment(QStringLiteral("Derive"), 10.0);
    EXPECT_EQ(frag->deriveAlignmentVert(12), nullptr);
    const auto named = frag->deriveFontName(QStringLiteral("Other"));
    EXPECT_EQ(typeid(*named), typeid(FragmentStyle));
    EXPECT_EQ(named->fontSize(), 10.0);
    EXPECT_EQ(frag->deriveFontColor(std::nullopt)->fontColor(), std::nullopt);
    EXPECT_EQ(frag->deriveWordSpace(2.0)->wordSpace(), 2.0);
    EXPECT_EQ(frag->deriveCharSpace(3.0)->charSpace(), 3.0);

    // All markers but the size; deriving the size marker gives a null style.
    const auto almost = nullValuedFragment()->deriveFontSize(20.0);
    EXPECT_FALSE(almost->isNull());
    // The last real value is replaced by its marker. Being null is judged by the values, so this
    // holds although the style was not taken from the null style accessor.
    EXPECT_TRUE(almost->deriveFontSize(Inherit::fontSize)->isNull());
}

TEST(StyleDerive, GraphStylesThroughTheFactory)
{
    const auto& inherit = GraphStyle::inheritGraphStyle();
    // The numbers -88.0 and -55.0 are the inherit markers for thickness and opacity, while the two
    // colours use an empty optional.
    EXPECT_EQ(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, -88.0, -55.0), inherit);
    // One value is changed by reading the other three back and calling the factory. Putting -88.0
    // in place of the 1.0 then gives the inherit object again.
    const auto thick = GraphStyle::newGraphStyle(inherit->fillColor(), inherit->lineColor(), 1.0, inherit->opacity());
    EXPECT_EQ(GraphStyle::newGraphStyle(thick->fillColor(), thick->lineColor(), -88.0, thick->opacity()), inherit);
}

TEST(GraphStyleTest, PredefinedStyles)
{
    struct Case {
        std::shared_ptr<GraphStyle> style;
        const char* fill;
        const char* line;
        double thickness;
        double opacity;
    };
    const Case cases[] = {
        {GraphStyle::inheritGraphStyle(), "null", "null", -88.0, -55.0},
        {GraphStyle::pageFrameGraphStyle(), "#FFFFFF", "#000000", 1.0, 0.0},
        {GraphStyle::clipGraphStyle(), "#FFFFFF", "#000000", 0.0, 0.0},
        {GraphStyle::newBookGraphStyle(), "#FFFFFF", "#000000", 2.0, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Style::colorToVNL(c.style->fillColor()), QLatin1String(c.fill));
        EXPECT_EQ(Style::colorToVNL(c.style->lineColor()), QLatin1String(c.line));
        EXPECT_EQ(c.style->lineThickness(), c.thickness);
        EXPECT_EQ(c.style->opacity(), c.opacity);
        // The predefined styles are registered too: building one from its own values must find it
        // instead of making a twin.
        EXPECT_EQ(GraphStyle::newGraphStyle(c.style->fillColor(), c.style->lineColor(), c.thickness, c.opacity),
                  c.style);
    }
    // The six-digit colour text has no room for alpha, so that is checked separately.
    EXPECT_EQ(GraphStyle::newBookGraphStyle()->fillColor()->alpha(), 255);
    EXPECT_EQ(GraphStyle::newGraphStyle(VnlColor(255, 255, 255, 255), VnlColor(0, 0, 0, 255), 2.0, 1.0),
              GraphStyle::newBookGraphStyle());
}

TEST(GraphStyleTest, ColoursCompareWithoutAlphaAndNaNNeverMatches)
{
    const auto first = GraphStyle::newGraphStyle(VnlColor(255, 0, 0, 255), std::nullopt, 4.5, 1.0);
    const auto second = GraphStyle::newGraphStyle(VnlColor(255, 0, 0, 128), std::nullopt, 4.5, 1.0);
    // Graphic styles ignore alpha when compared, unlike the text styles above. The request for
    // alpha 128 gets the style already held with 255, so the alpha a caller receives depends on
    // which style was registered first.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->fillColor()->alpha(), 255);

    const double nan = std::nan("");
    // NaN is not equal to itself, so such a style matches no entry and each call makes a new
    // object.
    EXPECT_NE(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 1.0, nan),
              GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 1.0, nan));
}

TEST(GraphStyleTest, BlankCloneIsUnregisteredUntilExchanged)
{
    // No factory has built (none, none, 0.0, 0.0): the blank clone is that value.
    const auto blank = cloneAs(*GraphStyle::newBookGraphStyle());
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->fillColor());
    EXPECT_EQ(blank->lineThickness(), 0.0);
    // No equal style is registered, so the exchange registers the clone itself and answers it. The
    // order matters: had an equal style been registered and held before this, that one would come
    // back instead.
    EXPECT_EQ(blank->getExistingStyle(), blank);
    EXPECT_EQ(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 0.0), blank);
    // The null style stands for itself in an exchange and has no clone.
    EXPECT_EQ(NullStyle::instance()->getExistingStyle(), NullStyle::instance());
    EXPECT_EQ(NullStyle::instance()->cloneVNL(), nullptr);
}

TEST(GraphStyleTest, FillStyles)
{
    const auto& predefined = FillStyle::predefinedFillStyles();
    EXPECT_EQ(FillStyle::newFillStyle(VnlColor(250, 235, 215, 255), 1.0), predefined[1]);
    // Alpha is ignored here as well: asking with alpha 3 finds the predefined style, which keeps
    // its own 255. The next check shows this as 0xFF in front of 250, 235, 215, or FA, EB, D7.
    EXPECT_EQ(FillStyle::newFillStyle(VnlColor(250, 235, 215, 3), 1.0), predefined[1]);
    EXPECT_EQ(uint32_t(predefined[1]->fillColor()->argb()), 0xFFFAEBD7u);
    // An empty colour with the opacity marker -55.0 finds the all-inherit entry at index 2.
    EXPECT_EQ(FillStyle::newFillStyle(std::nullopt, -55.0), predefined[2]);
    EXPECT_NE(FillStyle::newFillStyle(VnlColor(255, 255, 255, 255), 0.5), predefined[0]);
    EXPECT_EQ(FillStyle::newFillStyle(VnlColor(255, 255, 255, 255), 1.0), predefined[3]);
}

TEST(StyleValueQueries, MarkersGiveUndefined)
{
    const auto& null = CellStyle::nullCellStyle();
    for (const StyleValuesSet& set : {null->fontNameSet(), null->fontColorSet(), null->fontSizeSet(),
                                      null->wordSpaceSet(), null->charSpaceSet(), null->alignmentHorzSet(),
                                      null->lineSpaceSet(), null->alignmentVertSet()}) {
        // An inherited value still gives a set of one element, the undefined value. An empty set
        // would mean something else, namely that there is no such property.
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set.singleValue(), Undefined::instance());
    }
    const auto& standard = CellStyle::defaultCellStyle();
    EXPECT_EQ(standard->fontNameSet().singleValue()->string(), QStringLiteral("Tinos Regular"));
    EXPECT_EQ(standard->fontSizeSet().singleValue()->number(), 12.0);
    EXPECT_EQ(standard->alignmentHorzSet().singleValue()->number(), 81.0);
    EXPECT_EQ(standard->alignmentVertSet().singleValue()->number(), 11.0);
    EXPECT_EQ(standard->lineSpaceSet().singleValue()->number(), 0.0);
    // A colour is wrapped in an object value, so it has to be cast before it can be read; the
    // numbers and the name are read directly.
    const auto color = std::dynamic_pointer_cast<ObjectType>(standard->fontColorSet().singleValue());
    ASSERT_TRUE(color);
    EXPECT_EQ(color->color(), black);
    // The marker for one property is not the marker for another. Here -1 is an ordinary number for
    // the horizontal alignment and is reported as -1.0.
    EXPECT_EQ(ParagStyle::nullParagStyle()->deriveAlignmentHorz(-1)->alignmentHorzSet().singleValue()->number(), -1.0);

    const auto& inherit = GraphStyle::inheritGraphStyle();
    for (const StyleValuesSet& set :
         {inherit->fillColorSet(), inherit->lineColorSet(), inherit->opacitySet(), inherit->lineThicknessSet()})
        EXPECT_EQ(set.singleValue(), Undefined::instance());
    // Zero opacity and zero thickness are real values and must not be reported as undefined.
    const auto clear = GraphStyle::newGraphStyle(red, std::nullopt, 0.0, 0.0);
    EXPECT_EQ(clear->opacitySet().singleValue()->number(), 0.0);
    EXPECT_EQ(clear->lineThicknessSet().singleValue()->number(), 0.0);
    // Every query makes a fresh value.
    EXPECT_NE(clear->opacitySet().singleValue(), clear->opacitySet().singleValue());
}

// A minimal kind to watch the registry itself.
struct Probe {
    double key;
    // With the same hash for all probes, only equals can tell them apart, so the registry must get
    // by with nothing but collisions.
    int32_t hashCode() const { return 7; }
    // A NaN key makes a probe unequal even to itself, so a lookup cannot find its entry, alive or
    // dead.
    bool equals(const Probe& other) const { return key == other.key; }
};

TEST(StyleRegistryTest, KeepsLiveEntriesAndPurgesDeadOnesThatLookupCannotFind)
{
    StyleRegistry<Probe> registry;
    std::vector<std::shared_ptr<Probe>> held;
    for (int i = 0; i < 40; ++i)
        held.push_back(registry.intern(std::make_shared<Probe>(Probe{std::nan("")})));
    // All 40 probes are held, so none of their entries may be purged, however many were added.
    EXPECT_EQ(registry.entryCount(), 40u);
    EXPECT_NE(held[0], held[1]);

    // Held to the end of the test as the one live entry that a lookup can find.
    const auto one = registry.intern(std::make_shared<Probe>(Probe{1.0}));
    EXPECT_EQ(registry.intern(std::make_shared<Probe>(Probe{1.0})), one);
    // This releases the 40 probes. Their entries are now dead, and since no lookup can match them,
    // they can disappear only through a sweep of the whole table.
    held.clear();
    // Each result is dropped at once, so this adds a thousand more dead entries.
    for (int i = 0; i < 1000; ++i)
        registry.intern(std::make_shared<Probe>(Probe{std::nan("")}));
    // Without purging there would be more than a thousand entries by now. Only an upper bound is
    // checked, because the exact count depends on when the last sweep ran.
    EXPECT_LT(registry.entryCount(), 40u);
    // The sweeps must have spared the live entry, which an equal key still finds.
    EXPECT_EQ(registry.intern(std::make_shared<Probe>(Probe{1.0})), one);
}

} // namespace
} // namespace varnel
