/*
 * Checks how image parts, groups and radio groups keep geometry, clones, file names and written
 * output consistent. ShownPage supplies a page with an adapter and a panel for the tests that need
 * display coordinates, inherited page style or repaints, while the other tests build parts with no
 * page around them. Drawing goes into RecordingGraphicContext and writing into RecordingWriter, so
 * order is checked by comparing lists of call names. Parts on a page must be added before display
 * rectangles are read, because those depend on the parents' origins. Parameterized suites hold the
 * naming, line thickness and radio click tables.
 */
#include "doc/PartFixtures.h"

#include "common/NestedGroups.h"
#include "common/RecordingGraphicContext.h"
#include "common/RecordingWriter.h"

#include "doc/CoreImage.h"
#include "doc/Group.h"
#include "doc/TwoPoint.h"
#include "draw/AbsPlatformImage.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using testing::checkBox;
using testing::RecordingGraphicContext;
using testing::RecordingWriter;
using testing::ShownPage;

// Pixels the way the clipboard sees them: flattened and rebuilt on request.
class FakeImage final : public AbsPlatformImage {
public:
    // Hook calls in the order they arrive; a test keeps its own shared_ptr to the picture so it
    // can read this list while the image part uses the same object.
    QStringList calls;
    void preSerlialize() override { calls << QStringLiteral("flatten"); }
    void postSerialize() override { calls << QStringLiteral("rebuild"); }
    bool writePNG(QIODevice&) override { return false; }
    qint64 pixelCount() const override { return 1; }
    qint32 width() const override { return 0; }
    qint32 height() const override { return 0; }
    const std::vector<quint32>& argbMatrix() const override { return none_; }

private:
    // argbMatrix() returns a reference, so the empty matrix has to be a member that outlives the
    // call.
    std::vector<quint32> none_;
};

// --- image parts ---

TEST(ImagePart, BrandNewPlacesThePictureWithAFreshIdentifier)
{
    // The last two arguments are width and height, so the far corner is 10 + 100 = 110 and 20 + 50
    // = 70. RectPart::brandNew differs: it takes the far corner itself.
    const auto image = CoreImage::brandNew(std::make_shared<FakeImage>(), 10, 20, 100, 50);
    EXPECT_EQ(image->boundary()->rect()->rectString(), RectDouble(10, 20, 110, 70).rectString());
    // The pattern is anchored at both ends, so the identifier must be the prefix plus one UUID and
    // nothing more.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^image-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                                                  "[0-9a-f]{12}$"))
                    .match(image->identifier())
                    .hasMatch())
        << image->identifier().toStdString();
    EXPECT_TRUE(image->shouldPreserveAspect());
}

// One identifier with the two paths expected from it.
struct NameCase {
    const char* identifier;
    const char* png;
    const char* jpg;
};

class ImageNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ImageNames, AreTheIdentifierInTheImagesFolder)
{
    const auto& c = GetParam();
    // The picture may be null here because the names are built from the identifier alone.
    const auto image = CoreImage::vnlNew(nullptr, QString::fromUtf8(c.identifier));
    EXPECT_EQ(image->fileName(), QString::fromUtf8(c.png));
    EXPECT_EQ(image->fileNamePNG(), QString::fromUtf8(c.png));
    // The flag chooses the extension: false gives .png, true gives .jpg.
    EXPECT_EQ(image->fileNameJpgOrPng(false), QString::fromUtf8(c.png));
    EXPECT_EQ(image->fileNameJpgOrPng(true), QString::fromUtf8(c.jpg));
    EXPECT_EQ(image->fileNameJPG(), QString::fromUtf8(c.jpg));
    // The static form needs no image object and, despite its name, yields the same forward-slash
    // path as fileName().
    EXPECT_EQ(CoreImage::fileNameBackslash(QString::fromUtf8(c.identifier)), image->fileName());
}

// An empty identifier has no fallback and leaves just the extension after the folder,
// "images/.png". Spaces and non-ASCII letters pass through unescaped; fromUtf8 on both input and
// expectation keeps the umlaut intact.
INSTANTIATE_TEST_SUITE_P(Identifiers, ImageNames, ::testing::Values(
    NameCase{"image-1", "images/image-1.png", "images/image-1.jpg"},
    NameCase{"", "images/.png", "images/.jpg"},
    NameCase{"bild ä", "images/bild ä.png", "images/bild ä.jpg"}));

// Paints the same image twice, first without a clip as a baseline and then with one, so the clip's
// effect is the only difference between the two recordings.
TEST(ImagePart, ARectangleClipIsPushedAroundThePictureAndPoppedAgain)
{
    ShownPage shown;
    const auto image = CoreImage::brandNew(std::make_shared<FakeImage>(), 10, 20, 110, 70);
    shown.page->add(image);
    RecordingGraphicContext plain;
    image->paintSelf(plain, RectDouble(0, 0, 1000, 1000));
    // An assertion that stops the test, since calls[0] is read further down and must exist.
    ASSERT_EQ(plain.ops(), QStringList{QStringLiteral("drawImage")});

    // These are corners, (20, 30)-(60, 50), which lie inside the picture's (10, 20)-(120, 90).
    auto clip = RectPart::brandNew(20, 30, 60, 50);
    clip->graphStyle(GraphStyle::clipGraphStyle());
    image->clip(clip);
    RecordingGraphicContext clipped;
    image->paintSelf(clipped, RectDouble(0, 0, 1000, 1000));
    ASSERT_EQ(clipped.ops(), (QStringList{QStringLiteral("pushClip Image"), QStringLiteral("drawImage"),
                                          QStringLiteral("popClip")}));
    // Index 1 is the drawImage call, after pushClip at 0. Equal values mean the clip limits what
    // shows and neither moves nor scales the picture.
    EXPECT_EQ(clipped.calls[1].values, plain.calls[0].values);
    ASSERT_EQ(clipped.calls[1].clips.size(), 1u);
    // The expected clip comes from the clip part's own boundary under the context's transform and
    // stack. They are read after painting, so this also relies on paintSelf leaving both as they
    // were when the clip was pushed.
    const auto inner = clip->boundary()->rectInnerNormDispStacked(clipped.tran(), clipped.stack());
    EXPECT_EQ(clipped.calls[1].clips[0].x, inner->x());
    EXPECT_EQ(clipped.calls[1].clips[0].y2, inner->y2());
    // Pushes and pops must balance, otherwise the clip would also cut whatever is painted next.
    EXPECT_EQ(clipped.clipDepth(), 0);
}

// A clone points at the same picture and clip, so changing either object shows in both images. The
// boundary must be separate because it is made for one owning part and moving the copy must not
// move the source.
TEST(ImagePart, AClonesSharesIdentifierPictureAndClip)
{
    auto source = CoreImage::brandNew(std::make_shared<FakeImage>(), 0, 0, 10, 10);
    source->clip(RectPart::brandNew(0, 0, 5, 5));
    const auto copy = cloneAs<CoreImage>(*source);
    EXPECT_EQ(copy->identifier(), source->identifier());
    EXPECT_EQ(copy->image(), source->image());
    EXPECT_EQ(copy->clip(), source->clip());
    EXPECT_NE(copy->boundary(), source->boundary());
}

// preSerlialize and postSerialize are forwarded to the picture in that order. The second also
// replaces the identifier; as file names derive from it, an image that kept its old one would map
// to the same path under images/.
TEST(ImagePart, TheClipboardFlattensAndRebuildsThePictureUnderANewName)
{
    const auto pixels = std::make_shared<FakeImage>();
    auto image = CoreImage::brandNew(pixels, 0, 0, 10, 10);
    // Copied before the round trip, because postSerialize changes what fileName() answers.
    const QString before = image->fileName();
    image->preSerlialize();
    EXPECT_EQ(pixels->calls, QStringList{QStringLiteral("flatten")});
    image->postSerialize();
    EXPECT_EQ(pixels->calls, (QStringList{QStringLiteral("flatten"), QStringLiteral("rebuild")}));
    EXPECT_NE(image->fileName(), before);
    EXPECT_TRUE(image->identifier().startsWith(QStringLiteral("image-")));
}

// --- groups ---

std::shared_ptr<RectPart> rectWithLine(double thickness, double x = 0, double y = 0, double x2 = 10,
                                       double y2 = 10)
{
    auto r = RectPart::brandNew(x, y, x2, y2);
    // The arguments are fill colour, line colour, line thickness and opacity. Leaving out the line
    // colour makes it read as undefined, which the union test below depends on.
    r->graphStyle(GraphStyle::newGraphStyle(VnlColor(1, 2, 3, 255), std::nullopt, thickness, 1.0));
    return r;
}

// Thicknesses of the members to add, and the single value the group should answer.
struct ThinnestCase {
    std::vector<double> thicknesses;
    double thinnest;
};

class GroupLine : public ::testing::TestWithParam<ThinnestCase> {};

// The answer behaves like the minimum of 99 and all the members' thicknesses, so 99 is both the
// result for an empty group and the upper limit.
TEST_P(GroupLine, IsTheThinnestMemberLineBelow99)
{
    const auto& c = GetParam();
    auto group = Group::brandNew();
    for (double t : c.thicknesses)
        group->add(rectWithLine(t));
    EXPECT_EQ(group->lineThicknessPartInherited(), c.thinnest);
}

// With 120 and 150 no member is below the limit, so 99 comes back. A thickness of 0 counts as a
// real value and wins over 3.
INSTANTIATE_TEST_SUITE_P(Members, GroupLine, ::testing::Values(
    ThinnestCase{{}, 99.0}, ThinnestCase{{2.0, 0.5}, 0.5}, ThinnestCase{{120.0, 150.0}, 99.0},
    ThinnestCase{{0.0, 3.0}, 0.0}));

// Each set holds distinct values, so equal members collapse into one entry and an empty group
// gives empty sets instead of a default.
TEST(GroupValues, AreTheUnionOfTheMembersSets)
{
    auto empty = Group::brandNew();
    EXPECT_TRUE(empty->fillColorPartSet().isEmpty());
    EXPECT_TRUE(empty->lineThicknessPartSet().isEmpty());
    EXPECT_TRUE(empty->opacityPageSet().isEmpty());
    EXPECT_EQ(empty->boundary()->rect()->rectString(), RectDouble(0, 0, 0, 0).rectString());

    // Thicknesses 2, 0.5 and 2 make a set of two, and the shared fill makes a set of one. The
    // three squares reach x = 30 and y = 30, so the group's rectangle grows from nothing to (0,
    // 0)-(30, 30).
    auto group = Group::brandNew();
    group->add(rectWithLine(2.0, 0, 0, 10, 10));
    group->add(rectWithLine(0.5, 20, 0, 30, 10));
    group->add(rectWithLine(2.0, 0, 20, 10, 30));
    EXPECT_EQ(group->lineThicknessPartSet().size(), 2u);
    EXPECT_EQ(group->fillColorPartSet().size(), 1u);
    EXPECT_TRUE(group->lineColorPartSet().singleValue()->isUndefined());
    EXPECT_EQ(group->boundary()->rect()->rectString(), RectDouble(0, 0, 30, 30).rectString());

    // Page opacity is taken from above the group: the page's 0.25 is answered even though every
    // member's own style says 1.0.
    ShownPage shown;
    shown.page->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 1.0, 0.25));
    shown.page->add(group);
    EXPECT_EQ(group->opacityPageSet().singleValue()->number(), 0.25);
}

// Resizing through display coordinates stretches what is shown, members included, while the
// group's stored rectangle keeps its old numbers.
TEST(GroupGeometry, DoublingTheDisplayRectangleScalesTheMembersWithIt)
{
    ShownPage shown;
    auto group = Group::brandNew();
    // Set before the member is added, with a size of 100 by 50; the member's coordinates below are
    // relative to this rectangle's corner (10, 10).
    group->boundary(RectBoundary::make(group.get(), 10, 10, 110, 60));
    auto member = rectWithLine(0.0, 50, 25, 100, 50); // (60, 35)-(110, 60) on the page
    group->add(member);
    shown.page->add(group);
    // Display positions include wherever the fixture puts the page, so expectations are offsets
    // from its corner and not fixed numbers.
    const auto pageOrigin = shown.page->rectMidderDisp();
    const double px = pageOrigin->x();
    const double py = pageOrigin->y();
    ASSERT_EQ(member->rectMidderDisp()->rectString(), RectDouble(px + 60, py + 35, px + 110, py + 60).rectString());

    // The corner stays and the size goes from 100 by 50 to 200 by 100. The member's local (50,
    // 25)-(100, 50) doubles to (100, 50)-(200, 100), and adding the corner (10, 10) gives (110,
    // 60)-(210, 110).
    group->setBoundaryDispNoRotation(RectDouble(px + 10, py + 10, px + 210, py + 110), false);
    EXPECT_EQ(member->rectMidderDisp()->rectString(),
              RectDouble(px + 110, py + 60, px + 210, py + 110).rectString());
    EXPECT_EQ(group->boundary()->rect()->rectString(), RectDouble(10, 10, 110, 60).rectString());
}

TEST(GroupGeometry, ADeepNestPlacesPaintsAndFindsItsPartThroughEveryGroupsOrigin)
{
    constexpr int depth = 20; // the rectangle still lies on the page
    ShownPage shown;
    const auto top = testing::nestedGroups(depth);
    shown.page->add(top);
    // Starting at the outermost group, each step takes the first child, so after depth steps the
    // pointer is at the rectangle and no longer at a group.
    Part* innermost = top.get();
    for (int level = 0; level < depth; ++level)
        innermost = static_cast<Part*>(innermost->children()->get(0).get());
    // Every group's rectangle is the rectangle's, and each moves its members to its own corner.
    const auto pageOrigin = shown.page->rectMidderDisp();
    // Twenty groups each add one nestX and nestY. The rectangle's own corner adds one more in
    // placed, making 21 steps from the page corner.
    const double x = pageOrigin->x() + depth * testing::nestX;
    const double y = pageOrigin->y() + depth * testing::nestY;
    const RectDouble placed(x + testing::nestX, y + testing::nestY, x + testing::nestX2, y + testing::nestY2);
    EXPECT_EQ(innermost->rectMidderDisp()->rectString(), placed.rectString());

    // Both points share a y inside the rectangle, so the left edge alone decides between hit and
    // miss.
    EXPECT_TRUE(innermost->containsDisp(placed.x() + 1, placed.y() + 1));
    EXPECT_FALSE(innermost->containsDisp(placed.x() - 1, placed.y() + 1));

    RecordingGraphicContext gc;
    shown.adapter->paint(gc, RectDouble(0, 0, 4000, 4000));
    // Other fills may come before the nested rectangle's, so the last one is compared. Its
    // translation, e and f, is the sum of the group origins without the rectangle's own corner.
    const auto fills = gc.callsOf(QStringLiteral("fillRectOpacity"));
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().stack.e, x);
    EXPECT_EQ(fills.back().stack.f, y);
}

// Members are cloned along with the group and reparented to the copy, keeping their order.
TEST(GroupClone, HoldsClonesOfTheMembersInOrder)
{
    auto group = Group::brandNew();
    group->add(rectWithLine(1.0));
    group->add(rectWithLine(2.0));
    const auto copy = cloneAs<Group>(*group);
    ASSERT_EQ(copy->children()->count(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto original = std::static_pointer_cast<Part>(group->children()->get(i));
        const auto member = std::static_pointer_cast<Part>(copy->children()->get(i));
        EXPECT_NE(member, original);
        EXPECT_EQ(member->parent(), copy.get());
        EXPECT_EQ(member->lineThicknessPartInherited(), original->lineThicknessPartInherited());
    }
    // Restyling the copied member must leave the original's thickness at 1.0, which would fail if
    // the two groups shared members.
    std::static_pointer_cast<Part>(copy->children()->get(0))->graphStyle(GraphStyle::inheritGraphStyle());
    EXPECT_EQ(std::static_pointer_cast<Part>(group->children()->get(0))->lineThicknessPartInherited(), 1.0);
    // Unlike a cloned image, which keeps its source's identifier, a cloned group has none.
    EXPECT_TRUE(copy->identifier().isEmpty());
}

TEST(GroupWrite, NestsTheMembersBetweenGroupStartAndEnd)
{
    auto inner = Group::brandNew();
    inner->add(RectPart::brandNew(0, 0, 1, 1));
    auto outer = Group::brandNew();
    outer->add(inner);
    outer->add(EllipsePart::brandNew(0, 0, 1, 1));
    RecordingWriter writer;
    outer->writeVNL(writer);
    // The inner group closes before the ellipse is written, so the ellipse belongs to the outer
    // group. Each start needs its own endGroup for the nesting to be readable.
    EXPECT_EQ(writer.calls, (QStringList{QStringLiteral("group group"), QStringLiteral("group group"),
                                         QStringLiteral("rect"), QStringLiteral("endGroup"),
                                         QStringLiteral("ellipse"), QStringLiteral("endGroup")}));
}

// --- radio groups ---

struct RadioCase {
    // Shown in failure messages through PrintTo.
    const char* name;
    std::vector<bool> before;
    int click; // the member clicked; -1: a box outside the group
    // Must have as many entries as before, since both are indexed by the same member number. At
    // least one member is needed because the test reads boxes[0].
    std::vector<bool> after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RadioCase; without it a failure would print raw bytes.
void PrintTo(const RadioCase& c, std::ostream* os)
{
    *os << c.name;
}

class Radio : public ::testing::TestWithParam<RadioCase> {};

TEST_P(Radio, ChecksOneMemberAtATime)
{
    const auto& c = GetParam();
    ShownPage shown;
    auto radio = std::make_shared<RadioGroup>();
    radio->boundary(RectBoundary::make(radio.get(), 0, 0, 500, 100));
    std::vector<std::shared_ptr<CheckBox>> boxes;
    for (size_t i = 0; i < c.before.size(); ++i) {
        // Boxes are 20 wide at a spacing of 40, so member 2 covers x from 80 to 100 and no two
        // overlap.
        boxes.push_back(checkBox(QStringLiteral("r%1").arg(i), Bool::of(c.before[i]), 40.0 * i, 0, 40.0 * i + 20, 20));
        radio->add(boxes.back());
    }
    radio->add(RectPart::brandNew(0, 50, 10, 60)); // a member no radio walk takes
    shown.place(radio);
    // Placed directly on the page at y = 200, below the group's rectangle, which ends at 100.
    auto outside = shown.place(checkBox(QStringLiteral("out"), Bool::FALSE(), 0, 200, 20, 220));

    radio->setCheck(c.click < 0 ? *outside : *boxes[static_cast<size_t>(c.click)]);
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->isChecked(), c.after[i]) << "member " << i;
    // setCheck changes the group's members only; a box passed from outside stays unchecked even
    // when it is the one clicked.
    EXPECT_FALSE(outside->isChecked());
    EXPECT_TRUE(boxes[0]->isPart());
}

// Clicking an unchecked member checks it and clears the others. Clicking one already checked
// changes nothing, so a second checked member stays checked. A box outside matches no member and
// clears them all.
INSTANTIATE_TEST_SUITE_P(Clicks, Radio, ::testing::Values(
    RadioCase{"an unchecked member", {false, false, false}, 1, {false, true, false}},
    RadioCase{"several were checked", {true, false, true}, 1, {false, true, false}},
    RadioCase{"the checked member", {false, true, true}, 1, {false, true, true}},
    RadioCase{"a box outside", {true, false, true}, -1, {false, false, false}}));

// Cloned members are numbered from 1 in the order they are added, so index 0 has z-order 1. The
// written form differs from a plain group's only in its kind, "group radio", and closes with the
// same endGroup.
TEST(RadioGroupClone, AddsClonedMembersInZOrderAndWritesItsKind)
{
    auto radio = std::make_shared<RadioGroup>();
    for (int i = 0; i < 3; ++i)
        radio->add(checkBox(QStringLiteral("r%1").arg(i), Bool::FALSE()));
    const auto copy = cloneAs<RadioGroup>(*radio);
    ASSERT_EQ(copy->children()->count(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto member = std::static_pointer_cast<CheckBox>(copy->children()->get(i));
        EXPECT_EQ(member->name(), QStringLiteral("r%1").arg(i));
        EXPECT_EQ(member->zOrder(), i + 1);
        EXPECT_EQ(member->parent(), copy.get());
    }
    RecordingWriter writer;
    copy->writeVNL(writer);
    EXPECT_EQ(writer.calls, (QStringList{QStringLiteral("group radio"), QStringLiteral("checkBox"),
                                         QStringLiteral("checkBox"), QStringLiteral("checkBox"),
                                         QStringLiteral("endGroup")}));
    EXPECT_EQ(copy->idPrefix(), QStringLiteral("radio"));
    EXPECT_EQ(copy->shortName(), QStringLiteral("RadioGroup"));
}

TEST(RadioGroupRepaint, RepaintsEveryMemberInsteadOfItsRectangle)
{
    ShownPage shown;
    auto radio = std::make_shared<RadioGroup>();
    radio->boundary(RectBoundary::make(radio.get(), 0, 0, 500, 100));
    radio->add(checkBox(QStringLiteral("a"), Bool::FALSE(), 0, 0, 20, 20));
    radio->add(checkBox(QStringLiteral("b"), Bool::FALSE(), 100, 0, 120, 20));
    shown.page->add(radio);
    // Cleared after setup so that repaints caused by building the page are not counted.
    shown.panel.repainted.clear();
    radio->repaint();
    // Two entries mean one per member; repainting the group's rectangle as well would add a third.
    EXPECT_EQ(shown.panel.repainted.size(), 2);
}

} // namespace
} // namespace varnel
