/*
 * Checks the markup that an export writes for single pages: shapes, backgrounds, pictures, cells
 * with text, clips and font rules. A test builds parts in points, puts them on the page of a
 * PageRig, exports the book and searches the page document for exact fragments. Unless settings
 * change it, EPUB 3 output has 10 units to the point and KF8 has 20, which is where the expected
 * numbers come from. The larger tables go through checkPage, which applies settings, builds the
 * parts, calls shift33 on the page's own cells and only then exports.
 */
#include "ExportFixtures.h"

#include "common/FakePlatformImage.h"
#include "common/RealCells.h"

#include "doc/CoreImage.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "geom/FrameBoundary.h"
#include "geom/PathSegments.h"
#include "geom/Boundary.h"
#include "style/GraphStyle.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>

namespace {

using namespace varnel;
using namespace varnel::testing;

// Alpha is fixed at 255; the opacities in the expected markup come from the GraphStyle instead.
VnlColor rgb(int r, int g, int b)
{
    return VnlColor(r, g, b, 255);
}

// Gives a part its frame and a standard look. The frame replaces whatever the part was made with,
// so the 0, 0, 1, 1 passed to brandNew by the callers does not matter. The fill 250, 235, 215
// appears in the markup as #FAEBD7, and the thickness 1.0 as 10.0 or, in KF8, 20.0.
template <class P>
std::shared_ptr<P> placed(std::shared_ptr<P> part, double x, double y, double x2, double y2)
{
    part->boundary(FrameBoundary::make(part.get(), RectBoundary::make(part.get(), x, y, x2, y2)));
    part->graphStyle(GraphStyle::newGraphStyle(rgb(250, 235, 215), rgb(0, 0, 0), 1.0, 1.0));
    return part;
}

// An open subpath has to be started before segments are added. At 10 units to the point the
// corners become 72 72, 144 72 and 108 144, and closing the subpath gives the final Z.
std::shared_ptr<Path> triangle()
{
    auto path = Path::brandNew();
    path->startNewSubpath();
    path->appendSegment(MoveSegment::make(7.2, 7.2));
    path->appendSegment(LineSegment::make(14.4, 7.2));
    path->appendSegment(LineSegment::make(10.8, 14.4));
    path->closeSubpath();
    path->graphStyle(GraphStyle::newGraphStyle(rgb(250, 235, 215), rgb(0, 0, 0), 1.0, 1.0));
    return path;
}

// The bitmap is only 3 by 2 pixels, whatever frame is asked for, so the sizes in the markup can
// come only from the frame. Parts made with the same id stand for the same stored picture.
std::shared_ptr<CoreImage> picture(const QString& id, double x, double y, double x2, double y2)
{
    auto image = std::make_shared<FakePlatformImage>(ArgbPixels::filled(3, 2, 0xff336699u));
    return placed(CoreImage::vnlNew(image, id), x, y, x2, y2);
}

// The page documents of a one-page book holding the parts, in both flavours.
struct PageRig : ExportRig {
    PageRig() : ExportRig(1) { }
    CorePage& page() { return *book->pageFrameAt(0); }
    QString page1(ExportFlavour flavour = ExportFlavour::Epub3)
    {
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a QString. Every call of page1 exports the book again.
        EXPECT_TRUE(exportAs(flavour));
        return entry(flavour, QStringLiteral("pages/page0001.xhtml"));
    }
};

// Each case gets a rig of its own, so a fragment can only come from the part which that case
// added.
TEST(PageShapes, WriteRectanglesEllipsesLinesAndPathsAtTheirPagePositions)
{
    struct Case {
        const char* name;
        std::function<void(CorePage&)> add;
        ExportFlavour flavour;
        const char* expected;
    };
    const Case cases[] = {
        { "rotated rectangle",
            [](CorePage& p) {
                // The turning point is the middle of the frame: (7.2 + 27.2) / 2 = 17.2 and (14.4
                // + 24.4) / 2 = 19.4, written as 172 and 194. The position and size attributes
                // stay those of the unrotated rectangle.
                auto r = placed(RectPart::brandNew(0, 0, 1, 1), 7.2, 14.4, 27.2, 24.4);
                r->rotation(30);
                p.add(r);
            },
            ExportFlavour::Epub3,
            "<rect varnel:type=\"rect\" transform=\"rotate(30.000,172.000, 194.000)\" x=\"72.000\" width=\"200.000\" "
            "y=\"144.000\" height=\"100.000\" stroke-width=\"10.0\" stroke=\"#000000\" fill=\"#FAEBD7\" "
            "fill-opacity=\"1.0\"/>" },
        { "rectangle in KF8",
            [](CorePage& p) { p.add(placed(RectPart::brandNew(0, 0, 1, 1), 7.2, 14.4, 27.2, 24.4)); },
            ExportFlavour::Kf8,
            "<rect varnel:type=\"rect\" x=\"144.000\" width=\"400.000\" y=\"288.000\" height=\"200.000\" "
            "stroke-width=\"20.0\"" },
        { "triangle",
            [](CorePage& p) { p.add(triangle()); },
            ExportFlavour::Epub3,
            "<path stroke-width=\"10.0\" stroke=\"#000000\" fill=\"#FAEBD7\" fill-opacity=\"1.0\" "
            "d=\"M 72.000 72.000 L 144.000 72.000 L 108.000 144.000 Z \"/>" },
        { "ellipse",
            [](CorePage& p) { p.add(placed(EllipsePart::brandNew(0, 0, 1, 1), 10, 20, 30, 60)); },
            ExportFlavour::Epub3,
            "<ellipse varnel:type=\"ellipse\" cx=\"200.000\" cy=\"400.000\" rx=\"100.000\" ry=\"200.000\" "
            "stroke-width=\"10.0\"" },
        { "line: end points and stroke, no fill",
            [](CorePage& p) { p.add(placed(std::make_shared<LinePart>(), 1, 2, 3, 4)); },
            ExportFlavour::Epub3,
            "<line x1=\"10.000\" y1=\"20.000\" x2=\"30.000\" y2=\"40.000\" stroke-width=\"10.0\" stroke=\"#000000\" "
            "stroke-linecap=\"square\"/>" },
        { "unset fill inherited, thickness 0 and half opacity",
            [](CorePage& p) {
                // The style that placed sets is replaced here. With no fill of its own the
                // rectangle takes the inherited white, while a thickness of 0 is still written out
                // as a stroke-width.
                auto r = placed(RectPart::brandNew(0, 0, 1, 1), 0, 0, 1, 1);
                r->graphStyle(GraphStyle::newGraphStyle(std::nullopt, rgb(0, 0, 0), 0.0, 0.5));
                p.add(r);
            },
            ExportFlavour::Epub3,
            "stroke-width=\"0.0\" stroke=\"#000000\" fill=\"#FFFFFF\" fill-opacity=\"0.5\"/>" },
    };
    for (const Case& c : cases) {
        PageRig rig;
        c.add(rig.page());
        // The page is exported a second time only when the check fails, to show it in the message.
        EXPECT_TRUE(rig.page1(c.flavour).contains(QLatin1String(c.expected))) << c.name << "\n"
                                                                           << rig.page1(c.flavour).toStdString();
    }
}

// One rectangle has a frame that is not a number and the other an infinite rotation. Either is
// enough to drop the whole element; the export itself still succeeds.
TEST(PageShapes, LeaveOutPartsWithNumbersThatAreNotFinite)
{
    PageRig rig;
    rig.page().add(placed(RectPart::brandNew(0, 0, 1, 1), NAN, 0, 1, 1));
    auto r = placed(RectPart::brandNew(0, 0, 1, 1), 0, 0, 1, 1);
    r->rotation(INFINITY);
    rig.page().add(r);
    const QString page = rig.page1();
    EXPECT_FALSE(page.contains(QLatin1String("varnel:type=\"rect\""))) << page.toStdString();
    EXPECT_FALSE(page.contains(QLatin1String("nan"), Qt::CaseInsensitive));
}

TEST(PageBackground, IsTheFirstElementInThePagesFill)
{
    PageRig rig;
    // The default page of 612 by 792 points gives 6120 by 7920. The fragment stops after the # so
    // that the test does not depend on the page's colour.
    EXPECT_TRUE(rig.page1().contains(QLatin1String("<rect x=\"0\" y=\"0\" width=\"6120.000\" height=\"7920.000\" "
                                                   "stroke-width=\"0.0\" stroke=\"#000000\" fill=\"#")));
}

// Two parts show one picture, once whole and once cropped. Both refer to the same file, which the
// package must list a single time.
TEST(PageImages, AreClippedAndStoredOnce)
{
    PageRig rig;
    rig.page().add(picture(QStringLiteral("imageI"), 10, 20, 30, 35));
    auto cropped = picture(QStringLiteral("imageI"), 10, 20, 30, 35);
    // The clip is given in page coordinates, not relative to the picture, and its own colours do
    // not reach the markup.
    cropped->clip(placed(RectPart::brandNew(0, 0, 1, 1), 12, 22, 28, 33));
    rig.page().add(cropped);
    const QString page = rig.page1();
    EXPECT_TRUE(page.contains(QLatin1String(
        "varnel:type=\"imageCanvas\" preserveAspectRatio=\"none\" xlink:href=\"../images/imageI.png\" x=\"100.000\" "
        "y=\"200.000\" width=\"200.000\" height=\"150.000\"/>")))
        << page.toStdString();
    // The second clip id is made unique within the page.
    EXPECT_TRUE(page.contains(QLatin1String("<clipPath id=\"imageI\">")));
    // The crop runs from 12 to 28 and from 22 to 33, hence a width of 160 and a height of 110. The
    // picture element keeps its full 200 by 150.
    EXPECT_TRUE(page.contains(QLatin1String("<rect x=\"120.000\" width=\"160.000\" y=\"220.000\" height=\"110.000\"/>")));
    EXPECT_TRUE(page.contains(QLatin1String("clip-path=\"url(#imageI)\" xlink:href")));
    const QString opf = rig.entry(ExportFlavour::Epub3, QStringLiteral("package.opf"));
    // A second manifest item for the same file would make the count 2.
    EXPECT_EQ(opf.count(QLatin1String("images/imageI.png")), 1) << opf.toStdString();
}

} // namespace

namespace {

TEST(PageText, WritesEachWordAtItsLaidOutPositionAndClipsOverflowingText)
{
    struct Case {
        double x2;
        const char* expected;
    };
    const Case cases[] = {
        { 207.2,
            "<g varnel:type=\"cell\" stroke-opacity=\"0\"><rect x=\"72.000\" width=\"2000.000\" y=\"72.000\" "
            "height=\"200.000\" stroke-width=\"0.0\" stroke=\"#000000\" fill=\"#FFFFFF\" fill-opacity=\"1.0\"/>"
            "<g varnel:type=\"text-canvas\"><g varnel:type=\"line\"><text x=\"72.000\" y=\"162.000\">Hello</text>"
            "<text x=\"402.000\" y=\"162.000\">world</text></g></g></g>" },
        { 57.2,
            "<g varnel:type=\"cell\" stroke-opacity=\"0\"><rect x=\"72.000\" width=\"500.000\" y=\"72.000\" "
            "height=\"200.000\" stroke-width=\"0.0\" stroke=\"#000000\" fill=\"#FFFFFF\" fill-opacity=\"1.0\"/>"
            "<defs><clipPath id=\"cellA\"><rect x=\"72.000\" width=\"500.000\" y=\"72.000\" height=\"200.000\"/>"
            "</clipPath></defs><g varnel:type=\"text-canvas\" clip-path=\"url(#cellA)\"><g varnel:type=\"line\">"
            "<text x=\"72.000\" y=\"162.000\">Hello</text></g><g varnel:type=\"line\"><text x=\"72.000\" "
            "y=\"312.000\">world</text></g></g></g>" },
    };
    for (const Case& c : cases) {
        PageRig rig;
        auto cell = Cell::brandNew(7.2, 7.2, c.x2, 27.2);
        cell->identifier(QStringLiteral("cellA"));
        cell->graphStyle(GraphStyle::newGraphStyle(rgb(255, 255, 255), rgb(0, 0, 0), 0.0, 1.0));
        rig.page().add(cell);
        fillCell(*cell, QStringLiteral("Hello world"));
        // Called once the cell is on the page and has its text, and before the export reads it.
        cell->shift33();
        QString page = rig.page1();
        // Indentation between tags is removed so that the expected markup can be written as one
        // unbroken string.
        page.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
        EXPECT_TRUE(page.contains(QLatin1String(c.expected))) << c.x2 << "\n" << page.toStdString();
    }
}

} // namespace

namespace {

// An id that is already taken gets a number, starting at 2, and the reference has to follow it.
// The third picture is the only part called page0001, yet it is expected to become page0001-2, so
// the page document itself must already use that id.
TEST(PageClips, HaveIdsUniqueInThePageDocument)
{
    PageRig rig;
    for (const char* id : { "same", "same", "page0001" }) {
        auto image = picture(QString::fromLatin1(id), 10, 20, 30, 35);
        image->clip(placed(RectPart::brandNew(0, 0, 1, 1), 12, 22, 28, 33));
        rig.page().add(image);
    }
    const QString page = rig.page1();
    for (const char* id : { "same", "same-2", "page0001-2" }) {
        EXPECT_TRUE(page.contains(QStringLiteral("<clipPath id=\"%1\">").arg(QLatin1String(id)))) << id;
        EXPECT_TRUE(page.contains(QStringLiteral("clip-path=\"url(#%1)\"").arg(QLatin1String(id)))) << id;
    }
}

} // namespace

#include "file/SampleDocument.h"

#include "doc/CheckBox.h"
#include "doc/Group.h"
#include "expr/Value.h"
#include "text/ExpToken.h"

namespace {

using namespace varnel;
using namespace varnel::testing;

// The printed page with the printer's indentation between elements taken out.
QString compact(QString page)
{
    // A text element that held nothing but blanks would be emptied as well, so the cases do not
    // look for one.
    page.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    return page;
}

// The default width of 50 points is the narrow one in which "Hello world" overflows with the rig's
// standard font. The thickness 0 is what makes the cell's group carry stroke-opacity="0". The cell
// is added to the page before it is filled, and the caller may still change its style or rotation.
std::shared_ptr<Cell> textCell(CorePage& page, const QString& text, double x2 = 57.2, const char* id = "cellA")
{
    auto cell = Cell::brandNew(7.2, 7.2, x2, 27.2);
    cell->identifier(QString::fromLatin1(id));
    cell->graphStyle(GraphStyle::newGraphStyle(rgb(255, 255, 255), rgb(0, 0, 0), 0.0, 1.0));
    page.add(cell);
    fillCell(*cell, text);
    return cell;
}

// Sets only size, word space and letter space; the rest is left to be inherited.
std::shared_ptr<CellStyle> cellStyle(double size, double wordSpace, double charSpace)
{
    return CellStyle::newCellStyle(QString(Inherit::fontName), std::nullopt, size, wordSpace, charSpace,
        Inherit::underline, Inherit::alignmentHorz, Inherit::lineSpace, Inherit::alignmentVert);
}

std::shared_ptr<RectPart> rectAt(double x, double y, double x2, double y2)
{
    return placed(RectPart::brandNew(0, 0, 1, 1), x, y, x2, y2);
}

// One page to build and the fragments to look for. Fragments are matched anywhere in the compacted
// document, so an absent one has to be specific enough not to occur in the page frame or the
// background.
struct PageCase {
    const char* name;
    ExportFlavour flavour;
    const char* settings; // the settings file's body; none without
    // Receives the whole rig rather than the page, since some cases change the book's styles or
    // the fonts.
    std::function<void(PageRig&)> build;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

// Runs one case from settings to markup. A failed ASSERT leaves only this function, so the calling
// loop goes on with its next case.
void checkPage(const PageCase& c)
{
    // Names the case in every failure below, including those raised inside page1.
    SCOPED_TRACE(c.name);
    PageRig rig;
    if (c.settings) {
        ASSERT_TRUE(rig.settings(settingsFile(c.settings)));
    }
    c.build(rig);
    // Reaches only the cells directly on the page. A case that puts a cell in a group has to call
    // shift33 for it.
    const auto& parts = *rig.page().children();
    for (int i = 0; i < parts.count(); ++i)
        if (auto* cell = dynamic_cast<Cell*>(parts.get(i).get()))
            cell->shift33();
    const QString page = compact(rig.page1(c.flavour));
    for (const char* p : c.present)
        EXPECT_TRUE(page.contains(QString::fromUtf8(p))) << p << "\n" << page.toStdString();
    for (const char* a : c.absent)
        EXPECT_FALSE(page.contains(QString::fromUtf8(a))) << a << "\n" << page.toStdString();
}

// The background rectangle of the default page, and what follows it when the page has no parts.
const char* const emptyPageEnd = "fill=\"#FFFFFF\" fill-opacity=\"1.0\"/></svg></svg>";

// Covers the text layout together with the attributes a cell's group can carry. In the case
// rotated by 90 the turning point is the middle of the cell, 32.2 and 17.2, so only the group's
// transform changes and the word stays at 72, 162.
TEST(PageText, WritesTheseCellsAsTheLayoutPlacesThem)
{
    const PageCase cases[] = {
        { "the worked example: words at 0 and 30 on a line of ascent 10.5", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // 14 pt: ascent 10.5; "Hello" 14 wide, its blank 1.4 + 14.6 word space: "world" at 30.
                rig.fonts->advance = 0.2;
                // Set on the book, so it becomes the page's default and is written once on the
                // page element, where a size of 14 gives 134.400. "world" is also 14 wide and ends
                // at 30 + 14 = 44, within the 50 points of the cell, hence no second line and no
                // clip. The baseline is 7.2 + 10.5 = 17.7, written as 177.
                rig.book->cellStyle(CellStyle::newCellStyle(QStringLiteral("Tinos Regular"), rgb(0, 0, 0), 14, 14.6,
                    0.0, TextStyle::notUnderlined, ParagStyle::alignLeft, 0.0, CellStyle::alignTop));
                textCell(rig.page(), QStringLiteral("Hello world"));
            },
            { "varnel:type=\"page\" font-size=\"134.400\" font-family=\"Tinos_Regular\" fill=\"#000000\" x=\"0\"",
                "<g varnel:type=\"cell\" stroke-opacity=\"0\"><rect x=\"72.000\" width=\"500.000\" y=\"72.000\" "
                "height=\"200.000\" stroke-width=\"0.0\" stroke=\"#000000\" fill=\"#FFFFFF\" fill-opacity=\"1.0\"/>"
                "<g varnel:type=\"text-canvas\"><g varnel:type=\"line\"><text x=\"72.000\" y=\"177.000\">Hello</text>"
                "<text x=\"372.000\" y=\"177.000\">world</text></g></g></g>" },
            { "clipPath" } },
        { "a word of its own 14 pt", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // The larger word raises the ascent of the whole line from 9 to 10.5, which moves
                // "Hello" from 162 down to 177 as well. Only "world" gets a font-size, because
                // "Hello" agrees with the page's default. Its start stays at 402, since nothing
                // before it has grown.
                auto cell = textCell(rig.page(), QStringLiteral("Hello "), 207.2);
                appendText(*cell->textCanvas(), QStringLiteral("world"), spanStyle(QString(Inherit::fontName), 14));
            },
            { "<g varnel:type=\"line\"><text x=\"72.000\" y=\"177.000\">Hello</text>"
              "<text x=\"402.000\" y=\"177.000\" font-size=\"134.400\">world</text></g>" },
            {} },
        { "letter spacing 0.5 pt in EPUB 3", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) { textCell(rig.page(), QStringLiteral("Hi"), 207.2)->textStyle33(cellStyle(-1, 87, 0.5)); },
            { "<g varnel:type=\"cell\" stroke-opacity=\"0\" letter-spacing=\"5.000\"><rect" }, {} },
        { "letter spacing 0.5 pt in KF8", ExportFlavour::Kf8, nullptr,
            [](PageRig& rig) { textCell(rig.page(), QStringLiteral("Hi"), 207.2)->textStyle33(cellStyle(-1, 87, 0.5)); },
            { "<g varnel:type=\"cell\" stroke-opacity=\"0\" letter-spacing=\"10.000\"><rect" }, {} },
        { "letter spacing 0 and sizes and spaces that are not finite", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // A letter space of exactly 0 must leave the attribute out, unlike the 0.5 of the
                // cases before.
                textCell(rig.page(), QStringLiteral("Hi"), 207.2)->textStyle33(cellStyle(-1, 87, 0.0));
                auto odd = textCell(rig.page(), QStringLiteral("Ho"), 207.2);
                // The run has a size that is not a number and an infinite spacing. Neither may
                // reach the markup, and the good text before it in the same cell must still be
                // written.
                appendText(*odd->textCanvas(), QStringLiteral(" x"),
                    FragmentStyle::newFragmentStyle(QString(Inherit::fontName), std::nullopt, NAN, Inherit::wordSpace,
                        INFINITY, Inherit::underline));
            },
            { ">Hi</text>", ">Ho</text>" }, { "letter-spacing", "font-size=\"nan", "inf", "nan" } },
        { "a cell without identifier, twice overflowing", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // Both cells have an empty identifier and need a clip. They fall back to the id
                // clip, and the second is numbered like any other duplicate.
                textCell(rig.page(), QStringLiteral("Hello world"), 57.2, "");
                textCell(rig.page(), QStringLiteral("Hello world"), 57.2, "");
            },
            { "<clipPath id=\"clip\">", "clip-path=\"url(#clip)\"", "<clipPath id=\"clip-2\">",
                "clip-path=\"url(#clip-2)\"" },
            { "id=\"\"" } },
        { "a rotated cell turns as a whole, its words at unrotated positions", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) { textCell(rig.page(), QStringLiteral("Hello"))->rotation(90); },
            { "<g varnel:type=\"cell\" transform=\"rotate(90.000,322.000, 172.000)\" stroke-opacity=\"0\"><rect "
              "x=\"72.000\" width=\"500.000\" y=\"72.000\"",
                "<text x=\"72.000\" y=\"162.000\">Hello</text>" },
            {} },
        { "a framed cell keeps its stroke", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // Replaces the style set by textCell; with a thickness of 1 the group no longer
                // has stroke-opacity.
                textCell(rig.page(), QStringLiteral("Hi"), 207.2)
                    ->graphStyle(GraphStyle::newGraphStyle(rgb(255, 255, 255), rgb(0, 0, 0), 1.0, 1.0));
            },
            { "<g varnel:type=\"cell\"><rect x=\"72.000\" width=\"2000.000\" y=\"72.000\" height=\"200.000\" "
              "stroke-width=\"10.0\"" },
            { "stroke-opacity" } },
        { "a cell in a group at 100, 50: frame, clip and words move together", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // The group's position is added to everything in the cell: 100 + 7.2 gives 1072
                // and 50 + 7.2 gives 572. The baselines move from 162 and 312 to 662 and 812. A
                // clip left behind at 72, 72 would hide the text.
                auto group = Group::brandNew();
                group->boundary(RectBoundary::make(group.get(), 100, 50, 200, 100));
                auto cell = Cell::brandNew(7.2, 7.2, 57.2, 27.2);
                cell->identifier(QStringLiteral("cellA"));
                cell->graphStyle(GraphStyle::newGraphStyle(rgb(255, 255, 255), rgb(0, 0, 0), 0.0, 1.0));
                group->add(cell);
                rig.page().add(group);
                fillCell(*cell, QStringLiteral("Hello world"));
                // Needed here because checkPage does not look inside groups.
                cell->shift33();
            },
            { "<rect x=\"1072.000\" width=\"500.000\" y=\"572.000\" height=\"200.000\" stroke-width",
                "<clipPath id=\"cellA\"><rect x=\"1072.000\" width=\"500.000\" y=\"572.000\" height=\"200.000\"/>",
                "<text x=\"1072.000\" y=\"662.000\">Hello</text>", "<text x=\"1072.000\" y=\"812.000\">world</text>" },
            {} },
        { "an empty cell and a line of blanks give empty line groups", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // A cell without words still writes one line group, so a reader of the markup can
                // count on at least one per cell.
                textCell(rig.page(), QString(), 207.2);
                textCell(rig.page(), QStringLiteral("   "), 207.2);
            },
            { "<g varnel:type=\"text-canvas\"><g varnel:type=\"line\"/></g></g><g varnel:type=\"cell\"",
                "<g varnel:type=\"text-canvas\"><g varnel:type=\"line\"/></g></g></svg>" },
            { "<text" } },
        { "an expression's value and separators write no text; control characters become blanks",
            ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // The literal is split because \x01b would be read as a single escape. The control
                // character turns into a blank without parting the word: "a b" remains one text
                // element, whereas the real blank starts a new one.
                auto cell = textCell(rig.page(), QStringLiteral("a\x01" "b <&> "), 207.2);
                // The value of this expression would be 3, which is why ">3<" must not occur.
                appendToken(*cell->textCanvas(), ExpToken::make(QStringLiteral("1+2"), FragmentStyle::nullFragmentStyle()));
            },
            { ">a b</text>", ">&lt;&amp;&gt;</text></g>" }, { ">3<" } },
        { "an absent colour paints nothing", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // Takes the book's colours away as well. Otherwise the rectangle's unset colours
                // would be inherited, as in the case with the white fill.
                rig.book->graphStyle(GraphStyle::inheritGraphStyle());
                auto r = rectAt(0, 0, 1, 1);
                r->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 1.0, 1.0));
                rig.page().add(r);
                auto l = placed(std::make_shared<LinePart>(), 1, 2, 3, 4);
                // The same style object serves both parts; the line has no fill to write, so only
                // its stroke becomes none.
                l->graphStyle(r->graphStyle());
                rig.page().add(l);
            },
            { "height=\"10.000\" stroke-width=\"10.0\" stroke=\"none\" fill=\"none\" fill-opacity=\"1.0\"/>",
                "y2=\"40.000\" stroke-width=\"10.0\" stroke=\"none\" stroke-linecap=\"square\"/>" },
            { "null" } },
    };
    for (const PageCase& c : cases)
        checkPage(c);
}

TEST(PageShapes, WriteTheseEdgeCases)
{
    // The settings cases change one rule each. Precision 0 writes 72 and precision -1 writes 75.0,
    // but the stroke width keeps its one decimal even at precision 0. A page width of 612.5 at
    // scale 3 gives 1837.5: the frame and view box take 1837, while the background keeps 1837.500
    // and so covers the fraction.
    const PageCase cases[] = {
        { "rotation -90", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // The middle of the 20 by 10 frame is 10, 5, written as 100, 50. The sign of the
                // angle is kept rather than turned into 270.
                auto r = rectAt(0, 0, 20, 10);
                r->rotation(-90);
                rig.page().add(r);
            },
            { "transform=\"rotate(-90.000,100.000, 50.000)\" x=\"0.000\"" }, {} },
        { "groups write no element; members move by the groups' positions", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // Positions of nested groups add up, and their sizes have no effect. The first
                // rectangle lands at 100 + 10 and 50 + 20, so 1100 and 700. The inner group starts
                // at 105, 55, which puts its rectangle at 1050, 550 and the centre of its ellipse
                // at 110, 65.
                auto outer = Group::brandNew();
                outer->boundary(RectBoundary::make(outer.get(), 100, 50, 200, 100));
                outer->add(rectAt(10, 20, 60, 40));
                auto inner = Group::brandNew();
                inner->boundary(RectBoundary::make(inner.get(), 5, 5, 50, 50));
                inner->add(rectAt(0, 0, 10, 10));
                inner->add(placed(EllipsePart::brandNew(0, 0, 1, 1), 0, 0, 10, 20));
                outer->add(inner);
                rig.page().add(outer);
            },
            { "fill-opacity=\"1.0\"/><rect varnel:type=\"rect\" x=\"1100.000\" width=\"500.000\" y=\"700.000\" "
              "height=\"200.000\"",
                "<rect varnel:type=\"rect\" x=\"1050.000\" width=\"100.000\" y=\"550.000\" height=\"100.000\"",
                "cx=\"1100.000\" cy=\"650.000\" rx=\"50.000\" ry=\"100.000\"" },
            { "<g" } },
        { "check boxes and radio groups leave no trace", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // The expected fragment is the end of a page without parts, so even an empty
                // element for one of these would break it.
                rig.page().add(box(1, Bool::TRUE(), QStringLiteral("agreed")));
                auto radio = std::make_shared<RadioGroup>();
                radio->add(box(2, Bool::FALSE(), QStringLiteral("left")));
                radio->add(box(3, Bool::TRUE(), QStringLiteral("right")));
                rig.page().add(radio);
            },
            { emptyPageEnd }, {} },
        { "a move and a close; subpaths without segments", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // A path with a move and no line is still written, and one whose subpaths are all
                // empty gives an empty d attribute instead of being left out.
                auto path = Path::brandNew();
                path->startNewSubpath();
                path->appendSegment(MoveSegment::make(1, 2));
                path->closeSubpath();
                rig.page().add(path);
                auto empty = Path::brandNew();
                empty->startNewSubpath();
                empty->startNewSubpath();
                rig.page().add(empty);
            },
            { "d=\"M 10.000 20.000 Z \"/>", "d=\"\"/>" }, {} },
        { "a translation moves positions, not lengths", ExportFlavour::Epub3,
            "<varnel:commonExportAttributes><varnel:translate-x>10</varnel:translate-x>"
            "<varnel:translate-y>20</varnel:translate-y></varnel:commonExportAttributes>",
            [](PageRig& rig) {
                // The shift of 10 and 20 points is added before scaling: the rectangle starts at
                // 100, 200 and keeps its 50 by 60. The ellipse's centre goes from 2, 4 to 12, 24,
                // while its radii remain 2 and 4 points.
                rig.page().add(rectAt(0, 0, 5, 6));
                rig.page().add(placed(EllipsePart::brandNew(0, 0, 1, 1), 0, 0, 4, 8));
            },
            { "x=\"100.000\" width=\"50.000\" y=\"200.000\" height=\"60.000\"",
                "cx=\"120.000\" cy=\"240.000\" rx=\"20.000\" ry=\"40.000\"" },
            {} },
        { "precision 0", ExportFlavour::Epub3,
            "<varnel:commonExportAttributes><varnel:precision>0</varnel:precision></varnel:commonExportAttributes>",
            [](PageRig& rig) { rig.page().add(rectAt(7.2, 14.4, 27.2, 24.4)); },
            { "x=\"72\" width=\"200\" y=\"144\" height=\"100\" stroke-width=\"10.0\"" }, {} },
        { "precision -1", ExportFlavour::Epub3,
            "<varnel:commonExportAttributes><varnel:precision>-1</varnel:precision></varnel:commonExportAttributes>",
            [](PageRig& rig) { rig.page().add(rectAt(7.5, 14.5, 27.5, 24.5)); },
            { "width=\"6120.0\" height=\"7920.0\"", "x=\"75.0\" width=\"200.0\" y=\"145.0\" height=\"100.0\"" },
            {} },
        { "a scaled page size with a fraction: whole units in the frame, the fraction in the background",
            ExportFlavour::Epub3,
            "<varnel:epubExportAttributes><varnel:page-width>612.5</varnel:page-width>"
            "<varnel:global-scale>3</varnel:global-scale></varnel:epubExportAttributes>",
            [](PageRig&) { },
            { "content=\"width=1837, height=2376\"", "viewBox=\"0 0 1837 2376\"",
                "x=\"0\" y=\"0\" width=\"1837\" height=\"2376\"><rect x=\"0\" y=\"0\" width=\"1837.500\" "
                "height=\"2376.000\"" },
            {} },
    };
    for (const PageCase& c : cases)
        checkPage(c);
}

// Follows a picture's frame and clip through rotation, groups and flavours, using the same frame
// of 20 by 15 points in most cases.
TEST(PageImages, WriteTheseEdgeCases)
{
    const PageCase cases[] = {
        { "a rotated image is turned about its middle, as the view draws it", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                auto image = picture(QStringLiteral("imageI"), 10, 20, 30, 35);
                // The middle of the frame is 20, 27.5. The rotation is written on the group around
                // the picture, and without a clip no defs element appears.
                image->rotation(30);
                rig.page().add(image);
            },
            { "<g varnel:type=\"image\" transform=\"rotate(30.000,200.000, 275.000)\"><image",
                "x=\"100.000\" y=\"200.000\" width=\"200.000\" height=\"150.000\"/>" },
            { "<defs" } },
        { "an image in a group: picture and clip move with it", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                auto group = Group::brandNew();
                group->boundary(RectBoundary::make(group.get(), 100, 50, 200, 100));
                auto image = picture(QStringLiteral("imageI"), 10, 20, 30, 35);
                // Frame and clip are both shifted by the group's 100, 50: the picture starts at
                // 110, 70 and the clip at 112, 72, so the crop keeps its place within the picture.
                image->clip(rectAt(12, 22, 28, 33));
                group->add(image);
                rig.page().add(group);
            },
            { "<clipPath id=\"imageI\"><rect x=\"1120.000\" width=\"160.000\" y=\"720.000\" height=\"110.000\"/>",
                "x=\"1100.000\" y=\"700.000\" width=\"200.000\" height=\"150.000\"/>" },
            {} },
        { "clipped by a path: its bounding rectangle", ExportFlavour::Epub3, nullptr,
            [](PageRig& rig) {
                // The frame is made larger than the path, so the rectangle from 10, 10 to 140,
                // 100.5 in the expected clip comes from the path alone.
                auto image = picture(QStringLiteral("imageI"), 0, 0, 300, 300);
                image->clip(twoSubpaths(QStringLiteral("p")));
                rig.page().add(image);
            },
            { "<clipPath id=\"imageI\"><rect x=\"100.000\" width=\"1300.000\" y=\"100.000\" height=\"905.000\"/>" },
            {} },
        { "the worked example in KF8", ExportFlavour::Kf8, nullptr,
            [](PageRig& rig) { rig.page().add(picture(QStringLiteral("imageI"), 10, 20, 30, 35)); },
            { "xlink:href=\"../images/imageI.png\" x=\"200.000\" y=\"400.000\" width=\"400.000\" height=\"300.000\"/>" },
            {} },
    };
    for (const PageCase& c : cases)
        checkPage(c);
}

// Exports the same page with and without the two scale settings and compares both the markup and
// the stored bytes.
TEST(PageImages, TheImageAndCoverScalesChangeNeitherElementNorPicture)
{
    std::optional<QByteArray> png[2];
    QString page[2];
    for (int n = 0; n < 2; ++n) {
        // A fresh rig in each round keeps the settings of the second export away from the first.
        PageRig rig;
        if (n == 1) {
            ASSERT_TRUE(rig.settings(settingsFile("<varnel:commonExportAttributes><varnel:image-scale>0.25"
                                                  "</varnel:image-scale><varnel:cover-scale>3</varnel:cover-scale>"
                                                  "</varnel:commonExportAttributes>")));
        }
        rig.page().add(picture(QStringLiteral("imageI"), 10, 20, 30, 35));
        page[n] = rig.page1();
        png[n] = entryBytes(rig.exportPath(ExportFlavour::Epub3), QStringLiteral("images/imageI.png"));
    }
    // Without this, two exports that both lack the picture would compare equal and the test would
    // pass.
    ASSERT_TRUE(png[0]);
    EXPECT_EQ(png[0], png[1]);
    EXPECT_EQ(page[0], page[1]);
}

// Font rules are collected for the whole book, so pages 2 and 3 must declare the face although
// they have no text.
TEST(PageFonts, AFaceUsedOnlyOnPageOneIsDeclaredOnTheLaterPagesToo)
{
    ExportRig rig(3);
    const QString where = rig.path(QStringLiteral("faces/Arimo.ttf"));
    QDir().mkpath(rig.path(QStringLiteral("faces")));
    // The font record names a file on disk, so the file has to exist before the export. Its
    // content need not be a real font for this test.
    ASSERT_TRUE(writeFile(where, "face bytes"));
    // The key is the name the text style asks for below. In the markup the blank becomes an
    // underscore, giving Arimo_Regular, and rule and text must agree on that form.
    rig.fonts->records[QStringLiteral("Arimo Regular")] = std::make_shared<AbsExtFont>(QStringLiteral("Arimo.ttf"),
        where, QStringLiteral("Arimo Regular"), AbsExtFont::userSource(), QByteArray(), false);
    auto cell = Cell::brandNew(10, 10, 200, 40);
    rig.book->pageFrameAt(0)->add(cell);
    appendText(*cell->textCanvas(), QStringLiteral("Sans"), spanStyle(QStringLiteral("Arimo Regular"), 10));
    cell->shift33();
    ASSERT_TRUE(rig.exportAs(ExportFlavour::Epub3));
    // The path is relative to the pages folder, hence the step up before fonts.
    const char* const rule = "@font-face {font-family:Arimo_Regular;src: url(../fonts/Arimo.ttf);}";
    for (const char* name : { "pages/page0001.xhtml", "pages/page0002.xhtml", "pages/page0003.xhtml" })
        EXPECT_TRUE(rig.entry(ExportFlavour::Epub3, QString::fromLatin1(name)).contains(QLatin1String(rule))) << name;
    // The rule alone would not show that the face is used, so the word itself must name the family
    // too.
    EXPECT_TRUE(rig.entry(ExportFlavour::Epub3, QStringLiteral("pages/page0001.xhtml"))
                    .contains(QLatin1String("font-family=\"Arimo_Regular\">Sans</text>")));
}

} // namespace
