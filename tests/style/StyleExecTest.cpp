/*
 * Checks the small operation objects that derive a style, read a style value from a document
 * element, or answer a yes/no question. They share one base with three forms of exec: style plus
 * value, element, and no arguments. A table pairs each property's deriver with its reader and runs
 * the round trip from start style to derived style to element and back to a value. Further tests
 * feed the wrong kinds of style, value or element and expect null or an empty optional. The last
 * ones check that the combined predicate stops early.
 */
#include "style/StyleExec.h"

#include "doc/CorePage.h"
#include "doc/DocElement.h"
#include "doc/TwoPoint.h"
#include "expr/Value.h"
#include "style/GraphStyle.h"
#include "style/ParagStyle.h"
#include "style/TextStyle.h"
#include "ui/AbsAppMainWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel {
namespace {

// An element at the cell level of the text cascade: it answers the text queries from the cell
// style it holds, as a cell does.
class CellLevelElement final : public DocElement {
public:
    // It must not be null, since the overrides below dereference it unchecked. It starts as the
    // all-inherit cell style, and a test swaps in the style it wants read.
    std::shared_ptr<CellStyle> style = CellStyle::nullCellStyle();

    StyleValuesSet alignmentHorzSet() const override { return style->alignmentHorzSet(); }
    StyleValuesSet alignmentVertSet() const override { return style->alignmentVertSet(); }
    StyleValuesSet charSpaceSet() const override { return style->charSpaceSet(); }
    StyleValuesSet fontColorSet() const override { return style->fontColorSet(); }
    StyleValuesSet fontNameSet() const override { return style->fontNameSet(); }
    StyleValuesSet fontSizeSet() const override { return style->fontSizeSet(); }
    StyleValuesSet lineSpaceSet() const override { return style->lineSpaceSet(); }
    StyleValuesSet wordSpaceSet() const override { return style->wordSpaceSet(); }

    QString shortName() const override { return QStringLiteral("CellLevelElement"); }
    // Answers null, so this element cannot take part in anything that needs a clone.
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
};

// Decides both the style a case starts from and the element that holds the result. Part and Page
// share the graphic start style and differ in the element.
enum class Holder { Cell, Part, Page };

VnlColor red() { return VnlColor(255, 0, 0, 255); }
VnlColor teal() { return VnlColor(0, 128, 128, 255); }

// Builds the interned cell style that has inherit markers everywhere except where the callback
// writes. The callback gets references in the order name, colour, size, word space, character
// space, horizontal alignment, line space, vertical alignment. Several neighbours share a type, so
// swapping two of them would still compile and would set the wrong property.
std::shared_ptr<CellStyle> cellWith(std::function<void(QString&, OptColor&, double&, double&, double&, int32_t&,
                                                        double&, int32_t&)> set)
{
    QString name = Inherit::fontName;
    OptColor color;
    double size = Inherit::fontSize, word = Inherit::wordSpace, chars = Inherit::charSpace;
    double line = Inherit::lineSpace;
    int32_t horz = Inherit::alignmentHorz, vert = Inherit::alignmentVert;
    set(name, color, size, word, chars, horz, line, vert);
    // Underline goes in as its marker and is not offered to the callback, so no case here can vary
    // it.
    return CellStyle::newCellStyle(name, color, size, word, chars, Inherit::underline, horz, line, vert);
}

// One row of the round trip. Operations, expected styles and read-back values are stored as
// functions, so each is made while its row runs and not when the table is built.
struct PropertyCase {
    const char* property;
    std::function<std::shared_ptr<AbsExec>()> deriver;
    std::function<std::shared_ptr<AbsExec>()> reader;
    Holder holder;
    ExecValue value;
    // Called while the derived style is still held, so the factory can find that object and the
    // test can compare addresses.
    std::function<std::shared_ptr<Style>()> expected; // made by the kind's factory
    std::function<std::shared_ptr<DataType>()> readBack;
    ExecValue marker; // derives the start style back
};

// Gives a maker rather than an object, so each call yields a new operation and rows share no
// instance.
template <class T>
std::function<std::shared_ptr<AbsExec>()> make()
{
    return [] { return std::make_shared<T>(); };
}

std::vector<PropertyCase> propertyCases()
{
    // The inner lambda captures by value because it runs long after these parameters have gone out
    // of scope.
    const auto graph = [](OptColor fill, OptColor line, double thickness, double opacity) {
        return [=] { return std::shared_ptr<Style>(GraphStyle::newGraphStyle(fill, line, thickness, opacity)); };
    };
    const auto cell = [](auto set) { return [=] { return std::shared_ptr<Style>(cellWith(set)); }; };
    // The alignments are passed in as integers but read back as Double, so an expected 83 is
    // written as number(83).
    const auto number = [](double v) { return [=] { return std::shared_ptr<DataType>(Double::make(v)); }; };
    const auto color = [](VnlColor c) {
        return [=] { return std::shared_ptr<DataType>(std::make_shared<ObjectType>(c)); };
    };
    // Inheritance of a colour is marked by an empty optional rather than by a special colour, so
    // this serves as the marker in every colour row.
    const OptColor none;
    const double noThickness = Inherit::lineThickness, noOpacity = Inherit::opacity;
    // Some rows pass a named constant to the deriver and a literal to the factory, which also pins
    // the constant: alignRight must be 83 and alignBottom 13. The part and page rows for fill and
    // opacity use the same deriver and differ in the reader and the holder.
    return {
        {"horizontal alignment", make<AlignTextHorzExec>(), make<AlignmentHorzBasicExec>(), Holder::Cell,
         ParagStyle::alignRight, cell([](auto&, auto&, auto&, auto&, auto&, auto& h, auto&, auto&) { h = 83; }),
         number(83), Inherit::alignmentHorz},
        {"vertical alignment", make<AlignTextVertExec>(), make<AlignmentVertBasicExec>(), Holder::Cell,
         CellStyle::alignBottom, cell([](auto&, auto&, auto&, auto&, auto&, auto&, auto&, auto& v) { v = 13; }),
         number(13), Inherit::alignmentVert},
        {"character space", make<CharSpaceStyleExec>(), make<CharSpaceBasicExec>(), Holder::Cell, 2.5,
         cell([](auto&, auto&, auto&, auto&, auto& c, auto&, auto&, auto&) { c = 2.5; }), number(2.5),
         Inherit::charSpace},
        {"font colour", make<FontColorStyleExec>(), make<FontColorBasicExec>(), Holder::Cell, OptColor(red()),
         cell([](auto&, auto& c, auto&, auto&, auto&, auto&, auto&, auto&) { c = red(); }), color(red()), none},
        {"font name", make<FontNameStyleExec>(), make<FontNameBasicExec>(), Holder::Cell,
         QStringLiteral("DejaVu Sans"),
         cell([](auto& n, auto&, auto&, auto&, auto&, auto&, auto&, auto&) { n = QStringLiteral("DejaVu Sans"); }),
         [] { return std::shared_ptr<DataType>(Text::make(QStringLiteral("DejaVu Sans"))); },
         QString(Inherit::fontName)},
        {"font size", make<FontSizeStyleExec>(), make<FontSizeBasicExec>(), Holder::Cell, 14.0,
         cell([](auto&, auto&, auto& s, auto&, auto&, auto&, auto&, auto&) { s = 14.0; }), number(14.0),
         Inherit::fontSize},
        {"line space", make<LineSpaceStyleExec>(), make<LineSpaceBasicExec>(), Holder::Cell, 3.0,
         cell([](auto&, auto&, auto&, auto&, auto&, auto&, auto& l, auto&) { l = 3.0; }), number(3.0),
         Inherit::lineSpace},
        {"word space", make<WordSpaceStyleExec>(), make<WordSpaceBasicExec>(), Holder::Cell, 1.5,
         cell([](auto&, auto&, auto&, auto& w, auto&, auto&, auto&, auto&) { w = 1.5; }), number(1.5),
         Inherit::wordSpace},
        {"part fill colour", make<DeriveFillColorPartExec>(), make<FillColorPartBasicExec>(), Holder::Part,
         OptColor(teal()), graph(teal(), none, noThickness, noOpacity), color(teal()), none},
        {"page fill colour", make<DeriveFillColorPartExec>(), make<FillColorPageBasicExec>(), Holder::Page,
         OptColor(teal()), graph(teal(), none, noThickness, noOpacity), color(teal()), none},
        {"line colour", make<DeriveLineColorExec>(), make<LineColorBasicExec>(), Holder::Part, OptColor(red()),
         graph(none, red(), noThickness, noOpacity), color(red()), none},
        {"line thickness", make<DeriveLineThicknessExec>(), make<LineThicknessBasicExec>(), Holder::Part, 1.0,
         graph(none, none, 1.0, noOpacity), number(1.0), noThickness},
        {"part opacity", make<DeriveOpacityPartExec>(), make<OpacityPartBasicExec>(), Holder::Part, 0.5,
         graph(none, none, noThickness, 0.5), number(0.5), noOpacity},
        {"page opacity", make<DeriveOpacityPartExec>(), make<OpacityPageBasicExec>(), Holder::Page, 0.5,
         graph(none, none, noThickness, 0.5), number(0.5), noOpacity},
    };
}

// For each property: the deriver gives the interned style with the one value changed, deriving
// the same value again gives that very object, the marker gives the all-inherit start back, and
// the reader gives the element's set once the element holds the derived style.
TEST(StyleExecTest, DeriversAndReadersOverEveryProperty)
{
    for (const auto& c : propertyCases()) {
        SCOPED_TRACE(c.property);
        // Both branches are converted to the base pointer because the conditional operator needs
        // one common type.
        const std::shared_ptr<Style> start = c.holder == Holder::Cell
                                                 ? std::shared_ptr<Style>(CellStyle::nullCellStyle())
                                                 : std::shared_ptr<Style>(GraphStyle::inheritGraphStyle());
        const auto deriver = c.deriver();
        // This variable keeps the derived style alive for the rest of the pass. The identity
        // checks below rely on that, as the registry does not keep a style that nobody holds.
        const auto derived = deriver->exec(start.get(), c.value);
        ASSERT_NE(derived, nullptr);
        EXPECT_EQ(derived, c.expected());
        // Deriving the value that the style already has must not lead to a second object.
        EXPECT_EQ(deriver->exec(derived.get(), c.value), derived);
        // With one value changed and then set to its marker, all values are inherited again.
        // Opacity, for example, goes from the marker to 0.5 and back, and the result must be the
        // start object itself.
        EXPECT_EQ(deriver->exec(derived.get(), c.marker), start);

        std::shared_ptr<DocElement> element;
        if (c.holder == Holder::Cell) {
            auto e = std::make_shared<CellLevelElement>();
            // The cast gives null if the deriver answered another kind. The assertion below then
            // stops the test before the element would dereference a null style.
            e->style = std::dynamic_pointer_cast<CellStyle>(derived);
            ASSERT_NE(e->style, nullptr);
            element = e;
        } else {
            auto graphStyle = std::dynamic_pointer_cast<GraphStyle>(derived);
            ASSERT_NE(graphStyle, nullptr);
            if (c.holder == Holder::Part) {
                // The position and size are arbitrary, as no reader in the table looks at them.
                auto part = RectPart::brandNew(0, 0, 10, 10);
                part->graphStyle(graphStyle);
                element = part;
            } else {
                auto page = CorePage::brandNew();
                page->graphStyle(graphStyle);
                element = page;
            }
        }
        const auto values = c.reader()->exec(element.get());
        // The two checks differ in meaning: an empty optional says the reader does not handle this
        // element, while an empty set says the element has no such value.
        ASSERT_TRUE(values.has_value());
        ASSERT_EQ(values->size(), 1u);
        // Values are compared by content, since a query makes a new value object each time and the
        // addresses would differ.
        EXPECT_TRUE(DataTypeEqual()(values->singleValue(), c.readBack()));
    }
}

TEST(StyleExecTest, GraphDeriversKeepTheOtherValues)
{
    // All four values differ from the inherit markers, so a deriver that dropped one of them would
    // show. Each call below starts from this style, not from the previous result.
    const auto styled = GraphStyle::newGraphStyle(red(), teal(), 2.0, 0.75);
    // An empty colour is a real value to derive: it clears the fill and leaves the teal line, 2.0
    // and 0.75 in place.
    EXPECT_EQ(DeriveFillColorPartExec().exec(styled.get(), OptColor()),
              GraphStyle::newGraphStyle(std::nullopt, teal(), 2.0, 0.75));
    EXPECT_EQ(DeriveLineColorExec().exec(styled.get(), OptColor(red())),
              GraphStyle::newGraphStyle(red(), red(), 2.0, 0.75));
    EXPECT_EQ(DeriveLineThicknessExec().exec(styled.get(), 0.25), GraphStyle::newGraphStyle(red(), teal(), 0.25, 0.75));
    EXPECT_EQ(DeriveOpacityPartExec().exec(styled.get(), 1.0), GraphStyle::newGraphStyle(red(), teal(), 2.0, 1.0));
}

TEST(StyleExecTest, DeriversKeepTheKindOfTheStyle)
{
    const auto& parag = ParagStyle::nullParagStyle();
    const auto horz = AlignTextHorzExec().exec(parag.get(), ParagStyle::alignCenter);
    ASSERT_NE(horz, nullptr);
    // The result must not have been widened to a cell style, which would bring a vertical
    // alignment that the paragraph does not have.
    EXPECT_EQ(dynamic_cast<CellStyle*>(horz.get()), nullptr);
    // The operation must lead to the same interned object as calling the style's own derive
    // method.
    EXPECT_EQ(horz, parag->deriveAlignmentHorz(ParagStyle::alignCenter));

    const auto& fragment = FragmentStyle::nullFragmentStyle();
    const auto size = FontSizeStyleExec().exec(fragment.get(), 9.0);
    ASSERT_NE(size, nullptr);
    EXPECT_NE(dynamic_cast<FragmentStyle*>(size.get()), nullptr);
    EXPECT_DOUBLE_EQ(dynamic_cast<FragmentStyle*>(size.get())->fontSize(), 9.0);
}

TEST(StyleExecTest, WrongStyleOrValueKindAnswersNone)
{
    // Each row breaks one condition: the kind of the value, the kind of the style, the presence of
    // a style, or the use of an operation that does not derive at all.
    struct Case {
        const char* what;
        std::shared_ptr<AbsExec> exec;
        std::shared_ptr<Style> style;
        ExecValue value;
    };
    // The null styles are held as base pointers here so that one table column can take every kind.
    const std::shared_ptr<Style> fragment = FragmentStyle::nullFragmentStyle();
    const std::shared_ptr<Style> parag = ParagStyle::nullParagStyle();
    const std::shared_ptr<Style> cell = CellStyle::nullCellStyle();
    const std::shared_ptr<Style> graph = GraphStyle::inheritGraphStyle();
    const std::shared_ptr<Style> nullStyle = NullStyle::instance();
    // Value kinds must match exactly, with no conversion between numbers: a font size given as the
    // integer 12 is refused although 12.0 is accepted, and an alignment of 83.0 is refused
    // although the integer 83 is accepted.
    const Case cases[] = {
        {"size as an integer", std::make_shared<FontSizeStyleExec>(), fragment, int32_t(12)},
        {"name as a number", std::make_shared<FontNameStyleExec>(), fragment, 1.0},
        {"colour as a text", std::make_shared<FontColorStyleExec>(), fragment, QStringLiteral("#FF0000")},
        {"alignment as a number", std::make_shared<AlignTextHorzExec>(), cell, 83.0},
        {"horizontal alignment of a fragment", std::make_shared<AlignTextHorzExec>(), fragment, int32_t(83)},
        {"line space of a fragment", std::make_shared<LineSpaceStyleExec>(), fragment, 2.0},
        {"vertical alignment of a paragraph", std::make_shared<AlignTextVertExec>(), parag, int32_t(13)},
        {"vertical alignment of a fragment", std::make_shared<AlignTextVertExec>(), fragment, int32_t(13)},
        {"text property of a graphic style", std::make_shared<FontSizeStyleExec>(), graph, 12.0},
        {"text property of the null style", std::make_shared<WordSpaceStyleExec>(), nullStyle, 1.0},
        {"graphic property of a cell style", std::make_shared<DeriveLineThicknessExec>(), cell, 1.0},
        {"graphic property of the null style", std::make_shared<DeriveOpacityPartExec>(), nullStyle, 1.0},
        {"fill colour as a number", std::make_shared<DeriveFillColorPartExec>(), graph, 1.0},
        {"thickness as a colour", std::make_shared<DeriveLineThicknessExec>(), graph, OptColor(red())},
        {"no style", std::make_shared<FontSizeStyleExec>(), nullptr, 12.0},
        {"no graphic style", std::make_shared<DeriveOpacityPartExec>(), nullptr, 1.0},
        {"a reader asked to derive", std::make_shared<FontSizeBasicExec>(), fragment, 12.0},
        {"a predicate asked to derive", std::make_shared<BookOpenExec>(nullptr), graph, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A refusal answers null, not the unchanged style, so a caller can tell it from a
        // derivation that changed nothing. Rows without a style pass a null pointer, which the
        // operations must accept.
        EXPECT_EQ(c.exec->exec(c.style.get(), c.value), nullptr);
    }
}

TEST(StyleExecTest, ReadersAnswerNoneForElementsOfAnotherKind)
{
    // The rectangle has a red fill, so the empty page fill expected below cannot be explained by a
    // missing colour.
    const auto rect = RectPart::brandNew(0, 0, 10, 10);
    rect->graphStyle(GraphStyle::newGraphStyle(red(), std::nullopt, 1.0, 0.5));
    const auto page = CorePage::brandNew();
    page->graphStyle(GraphStyle::newGraphStyle(teal(), std::nullopt, Inherit::lineThickness, 0.25));
    const auto textOnly = std::make_shared<CellLevelElement>();

    // A rectangle has no page values; a page gives its own fill.
    const auto rectPageFill = FillColorPageBasicExec().exec(rect.get());
    ASSERT_TRUE(rectPageFill.has_value());
    EXPECT_TRUE(rectPageFill->isEmpty());
    const auto pageFill = FillColorPageBasicExec().exec(page.get());
    ASSERT_TRUE(pageFill.has_value());
    EXPECT_TRUE(DataTypeEqual()(pageFill->singleValue(), std::make_shared<ObjectType>(teal())));

    // This element offers text queries only, so the graphic readers answer no set at all. The
    // rectangle above, asked for a page value, gives an empty set instead.
    EXPECT_EQ(FillColorPartBasicExec().exec(textOnly.get()), std::nullopt);
    EXPECT_EQ(OpacityPageBasicExec().exec(textOnly.get()), std::nullopt);
    // A null element is allowed and counts as one the reader does not handle.
    EXPECT_EQ(FillColorPartBasicExec().exec(nullptr), std::nullopt);
    EXPECT_EQ(FontSizeBasicExec().exec(nullptr), std::nullopt);
    // Elements without text answer empty text sets.
    const auto rectSize = FontSizeBasicExec().exec(rect.get());
    ASSERT_TRUE(rectSize.has_value());
    EXPECT_TRUE(rectSize->isEmpty());
    // Members answer only their own operation.
    EXPECT_EQ(FontSizeStyleExec().exec(textOnly.get()), std::nullopt);
    // The form without arguments belongs to predicates; a reader answers null to it.
    EXPECT_EQ(FontSizeBasicExec().exec(), nullptr);
}

// Stands in for the application window, with a flag the test sets directly. The interface update
// does nothing.
class FakeMainWindow final : public AbsAppMainWindow {
public:
    bool open = false;
    bool bookOpen() const override { return open; }
    void updateUI() override {}
};

// A selection predicate that notes whether it was asked.
class RecordingPredicate final : public AbsExec {
public:
    // The answer may be null; the test of the first operand relies on that.
    explicit RecordingPredicate(std::shared_ptr<DataType> answer)
        : answer_(std::move(answer))
    {
    }
    using AbsExec::exec;
    // Declaring this override would by itself hide the other exec overloads of the base, which is
    // why the using-declaration above is needed.
    std::shared_ptr<DataType> exec() override
    {
        // Set before answering and not cleared again, so each check needs a new predicate.
        asked = true;
        return answer_;
    }
    QString shortName() const override { return QStringLiteral("RecordingPredicate"); }
    bool asked = false;

private:
    std::shared_ptr<DataType> answer_;
};

// The first operand decides whether the second runs. In the first row the selection would say
// true, but with no book open the answer is false and the selection is not asked.
TEST(StyleExecTest, ExecAndAsksTheSecondOnlyWithABookOpen)
{
    struct Case {
        bool bookOpen;
        bool selected;
        bool expected;
        bool secondAsked;
    };
    const Case cases[] = {
        {false, true, false, false},
        {false, false, false, false},
        {true, false, false, true},
        {true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "open " << c.bookOpen << " selected " << c.selected);
        // Declared before the rule, so the window outlives the predicate that was given its
        // address.
        FakeMainWindow window;
        window.open = c.bookOpen;
        // Kept in a variable as well as in the rule, so that the flag can be read after the rule
        // has run.
        const auto second = std::make_shared<RecordingPredicate>(Bool::of(c.selected));
        ExecAnd rule(std::make_shared<BookOpenExec>(&window), second);
        const auto answer = rule.exec();
        EXPECT_EQ(answer, Bool::of(c.expected)); // the shared truth values
        EXPECT_EQ(second->asked, c.secondAsked);
    }
}

TEST(StyleExecTest, ExecAndReadsAnythingButTrueFromTheFirstAsFalse)
{
    // A null answer, the undefined value and a number each count as not true. The 1.0 shows that a
    // non-zero number is not converted to a truth value.
    const std::shared_ptr<DataType> firsts[] = {nullptr, Undefined::instance(), Double::make(1.0)};
    for (const auto& first : firsts) {
        // The second operand would answer true, so a false result can come only from the first.
        const auto second = std::make_shared<RecordingPredicate>(Bool::TRUE());
        ExecAnd rule(std::make_shared<RecordingPredicate>(first), second);
        EXPECT_EQ(rule.exec(), Bool::FALSE());
        EXPECT_FALSE(second->asked);
    }
    // Without a main window the predicate answers false, as if no book were open.
    EXPECT_EQ(BookOpenExec(nullptr).exec(), Bool::FALSE());
}

} // namespace
} // namespace varnel
