// The exported pages show what the book view shows: the book's own page size, turned ellipses and
// pictures, and no inherit marker of a style value in the output.
#include "epub/ExportFixtures.h"
#include "file/SampleDocument.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <tuple>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace varnel::testing;

// Builds small books in memory, exports them as EPUB 3 and KF8, and checks the text of the entries
// in the resulting archives. Books come from a rig that also writes settings and runs the export;
// styles, parts and settings must be in place before exportAs, because the checks read what that
// call wrote. One test compares whole entries with stored references, while the others search page
// documents for expected or forbidden attribute text. The last one does the same search over the
// exports of the fixture packages and of a sample document.
const auto epub3 = ExportFlavour::Epub3;
const auto kf8 = ExportFlavour::Kf8;

// The package document with its random identifier made one fixed text.
QByteArray withoutIdentifier(QByteArray opf)
{
    // A new identifier in each export would make the package document differ from its reference
    // every time. The pattern takes 36 lower case hex digits and dashes after the prefix, and
    // every match is replaced; a text without such an identifier comes back with the same content,
    // so the function can be used on page documents too.
    return QString::fromUtf8(opf)
        .replace(QRegularExpression(QStringLiteral("urn:uuid:[0-9a-f-]{36}")), QStringLiteral("urn:uuid:IDENTIFIER"))
        .toUtf8();
}

// A Letter book whose every style value is set, on every level: the book's, the page's and the
// parts' graph styles, the book's and a cell's cell style, a paragraph's and a span's text style.
// Nothing is turned but a rectangle and a cell, which were exported turned all along.
struct EveryStyleSet : ExportRig {
    // The constructor builds the whole book and saves it last, so that the file holds every part
    // and style. An ASSERT cannot be used in a constructor, so the result of the save is kept in a
    // member, which a test has to check before it exports.
    EveryStyleSet() : ExportRig(2, QStringLiteral("Every Style"))
    {
        book->graphStyle(GraphStyle::newGraphStyle(rgb(240, 240, 240), rgb(10, 10, 10), 0.75, 1.0));
        book->graphPageStyle(GraphStyle::newGraphStyle(rgb(255, 250, 235), rgb(0, 0, 0), 0.0, 1.0));
        book->cellStyle(CellStyle::newCellStyle(QStringLiteral("Tinos Regular"), rgb(0, 0, 0), 12, 0.0, 0.0,
            TextStyle::notUnderlined, ParagStyle::alignLeft, 0.0, CellStyle::alignTop));
        CorePage& first = *book->pageFrameAt(0);
        first.graphStyle(GraphStyle::newGraphStyle(rgb(250, 235, 215), rgb(0, 0, 0), 0.0, 1.0));
        // The line colour is half the fill colour by integer division, so the two differ visibly
        // in the output: 70, 130, 180 gives a line of 35, 65, 90. A mix-up of fill and line would
        // therefore show in the references.
        const auto style = [](int r, int g, int b, double thickness, double opacity) {
            return GraphStyle::newGraphStyle(rgb(r, g, b), rgb(r / 2, g / 2, b / 2), thickness, opacity);
        };
        auto rect = framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 1), 50, 50, 250, 150);
        rect->graphStyle(style(70, 130, 180, 2.0, 1.0));
        first.add(rect);
        auto turned = framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 2), 330, 60, 530, 140);
        turned->graphStyle(style(200, 30, 60, 1.0, 0.5));
        turned->rotation(30);
        first.add(turned);
        auto ellipse = framed(EllipsePart::brandNew(0, 0, 1, 1), fixedId("ellipse", 1), 50, 200, 250, 320);
        ellipse->graphStyle(style(240, 170, 60, 2.0, 0.25));
        first.add(ellipse);
        auto line = framed(std::make_shared<LinePart>(), fixedId("line", 1), 300, 200, 550, 320);
        line->graphStyle(style(0, 0, 160, 3.0, 1.0));
        first.add(line);
        auto path = twoSubpaths(fixedId("path", 1));
        path->graphStyle(style(120, 60, 160, 1.5, 0.75));
        first.add(path);
        auto group = Group::brandNew();
        group->identifier(fixedId("group", 1));
        group->boundary(RectBoundary::make(group.get(), 320, 380, 560, 700));
        group->graphStyle(style(1, 2, 3, 1.0, 1.0));
        auto member = framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 3), 10, 10, 110, 60);
        // An opacity of 0.0 is a set value here, not an unset one, so the references also cover a
        // part that is fully transparent by its own style.
        member->graphStyle(style(90, 170, 90, 1.0, 0.0));
        group->add(member);
        first.add(group);
        // Only the first element has to name the tuple type, since the list's element type is
        // deduced from it. Round 1 makes a level cell from (50, 520) to (560, 600); round 2 makes
        // one only 70 points wide, from (50, 640) to (120, 720), turned by 20 degrees.
        for (const auto& [n, x2, rotation] : { std::tuple { 1, 560.0, 0.0 }, { 2, 120.0, 20.0 } }) {
            auto cell = Cell::brandNew(50, 400 + 120 * n, x2, 480 + 120 * n);
            cell->identifier(fixedId("text", n));
            cell->graphStyle(style(230, 240, 255, 1.0, 1.0));
            cell->textStyle33(CellStyle::newCellStyle(QStringLiteral("Arimo Regular"), rgb(30, 30, 90), 14, 1.0, 0.5,
                TextStyle::notUnderlined, ParagStyle::alignLeft, 2.0, CellStyle::alignTop));
            cell->rotation(rotation);
            first.add(cell);
            TextCanvas& canvas = *cell->textCanvas();
            // The two pieces of text differ in font, colour, size and spacing from each other and
            // from the cell's style. A value taken from the wrong level would thus change the
            // exported page.
            appendText(canvas, QStringLiteral("Words of the cell, "),
                FragmentStyle::newFragmentStyle(QStringLiteral("Cousine Regular"), rgb(120, 0, 0), 16, 1.0, 0.25,
                    TextStyle::notUnderlined));
            appendText(canvas, QStringLiteral("and more words\nafter a paragraph mark."),
                FragmentStyle::newFragmentStyle(QStringLiteral("Tinos Regular"), rgb(0, 0, 0), 12, 0.0, 0.0,
                    TextStyle::notUnderlined));
            // The paragraph style is set on the paragraph tokens found in the canvas, so this loop
            // has to run after the text with its line break has been appended. Tokens of other
            // kinds keep the fragment style they were given above.
            for (VisibleToken* t = canvas.firstToken(); t; t = t->nextVisToken())
                if (t->isParag())
                    t->textStyle33(ParagStyle::newParagStyle(QStringLiteral("Tinos Regular"), rgb(0, 0, 0), 12, 0.0,
                        0.0, TextStyle::notUnderlined, ParagStyle::alignLeft, 1.0));
            cell->shift33();
        }
        CorePage& second = *book->pageFrameAt(1);
        second.graphStyle(GraphStyle::newGraphStyle(rgb(255, 255, 255), rgb(0, 0, 0), 0.0, 1.0));
        // The picture has just 3 by 2 opaque pixels of one colour, while its frame is 200 by 100
        // points. Fixed pixels and a fixed identifier keep the exported page the same from run to
        // run.
        auto image = framed(CoreImage::vnlNew(std::make_shared<FakePlatformImage>(ArgbPixels::filled(3, 2, 0xff336699u)),
                                fixedId("image", 1)),
            fixedId("image", 1), 20, 30, 220, 130);
        image->graphStyle(style(0, 0, 0, 1.0, 1.0));
        // The clip lies inside the picture's frame on all four sides: 25 to 200 within 20 to 220
        // across, and 35 to 120 within 30 to 130 down.
        image->clip(framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 4), 25, 35, 200, 120));
        second.add(image);
        saved = builder.saveToFileZip(file);
    }
};

// Guards the output for a book that leaves no style value to a default: any change in these four
// entries, even in white space, fails the comparison. The references are kept per flavour because
// the two write different units.
TEST(ExportAsDrawn, ALetterBookWithEveryStyleSetExportsAsItDidBefore)
{
    EveryStyleSet rig;
    ASSERT_TRUE(rig.saved);
    for (const auto& [flavour, prefix] : { std::pair { epub3, "epub3" }, { kf8, "kf8" } }) {
        SCOPED_TRACE(prefix);
        ASSERT_TRUE(rig.exportAs(flavour));
        const QString file = rig.exportPath(flavour);
        for (const char* entry : { "pages/page0001.xhtml", "pages/page0002.xhtml", "nav.xhtml", "package.opf" }) {
            // An entry that cannot be read becomes the text "missing", so it shows up as a
            // difference from its reference instead of ending the test. The remaining entries are
            // still compared.
            const QByteArray bytes = withoutIdentifier(entryBytes(file, QString::fromLatin1(entry)).value_or("missing"));
            // Only the part after the last slash goes into the reference name:
            // "pages/page0001.xhtml" exported as EPUB 3 is compared with
            // "every-style-epub3-page0001.xhtml".
            const QString reference = QStringLiteral("every-style-%1-%2")
                                          .arg(QLatin1String(prefix), QString::fromLatin1(entry).section('/', -1));
            EXPECT_EQ(bytes.toStdString(), golden(reference, bytes).toStdString()) << entry;
        }
        if (haveEpubcheck())
            EXPECT_VALID(file);
    }
}

// --- the page size ---

// The right and bottom edges (export units) of the rectangles and ellipses of a page document.
std::vector<std::pair<double, double>> farEdges(const QString& page)
{
    // Rectangles come first and ellipses after them, whatever their order in the document, and
    // PageSizes relies on this. The patterns need the attributes in exactly this order. Asking for
    // the varnel:type attribute keeps out the page's background rectangle, which is written
    // without it right after the tag name. Transforms are not looked at, so the edges hold for
    // level parts only.
    std::vector<std::pair<double, double>> edges;
    static const QRegularExpression rect(QStringLiteral(
        "<rect varnel:type=\"rect\" x=\"([-0-9.]+)\" width=\"([-0-9.]+)\" y=\"([-0-9.]+)\" height=\"([-0-9.]+)\""));
    for (auto m = rect.globalMatch(page); m.hasNext();) {
        const auto r = m.next();
        edges.push_back({ r.captured(1).toDouble() + r.captured(2).toDouble(), r.captured(3).toDouble() + r.captured(4).toDouble() });
    }
    static const QRegularExpression ellipse(
        QStringLiteral("cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" rx=\"([-0-9.]+)\" ry=\"([-0-9.]+)\""));
    for (auto m = ellipse.globalMatch(page); m.hasNext();) {
        const auto e = m.next();
        // The far edges of an ellipse are its centre plus its radii: cx 100 with rx 100 reaches
        // 200, and cy 50 with ry 50 reaches 100.
        edges.push_back({ e.captured(1).toDouble() + e.captured(3).toDouble(), e.captured(2).toDouble() + e.captured(4).toDouble() });
    }
    return edges;
}

std::shared_ptr<AbsPageSizeStyle> tabloidLandscape()
{
    // A named size is passed with 0 for both lengths, and the name and the orientation decide: the
    // cases below expect 1224 by 792 points.
    return AbsPageSizeStyle::newPageSizeStyle(
        QString(AbsPageSizeStyle::tabloid), std::nullopt, AbsPageSizeStyle::landscape, 0, 0);
}

std::shared_ptr<AbsPageSizeStyle> tiny()
{
    // A custom size takes its lengths from the last two arguments and has no orientation. At 36 by
    // 24 points it is far smaller than Letter, so an export that fell back to Letter would be
    // noticed.
    return AbsPageSizeStyle::newPageSizeStyle(
        QString(AbsPageSizeStyle::custom), std::nullopt, AbsPageSizeStyle::notApplicable, 36, 24);
}

const char* const bothSizes = "<varnel:commonExportAttributes><varnel:page-width>500</varnel:page-width>"
                              "<varnel:page-height>400</varnel:page-height></varnel:commonExportAttributes>";
// The height is named once for each format, in that format's own element, whereas the text above
// names both lengths in the common element. The width is left out on purpose of the case: it has
// to come from the book.
const char* const heightOnly
    = "<varnel:epubExportAttributes><varnel:page-height>600</varnel:page-height></varnel:epubExportAttributes>"
      "<varnel:mobiExportAttributes><varnel:page-height>600</varnel:page-height></varnel:mobiExportAttributes>";

struct SizeCase {
    const char* name;
    // A function instead of a finished style, so that each test makes its own style object while
    // it runs and shares none with another case.
    std::shared_ptr<AbsPageSizeStyle> (*size)();
    const char* settings; // the settings file's body; no file without one
    double width, height; // of the exported page, in points
    // True for the cases whose exported page has the book's own size. Where the settings name a
    // length, the parts are still placed by the book's size, so their edges are not compared with
    // the exported page.
    bool partsInside;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

// One case each, so that their epubcheck runs go side by side.
class PageSizes : public ::testing::TestWithParam<SizeCase> {};

// The cases separate three situations: no settings file, a file that names no size, and a file
// that names one or both lengths. The last case mixes the sources, 1224 from the book and 600 from
// the settings, which shows that width and height are decided independently.
INSTANTIATE_TEST_SUITE_P(ExportAsDrawn, PageSizes,
    ::testing::Values(SizeCase { "Tabloid landscape, no settings file", tabloidLandscape, nullptr, 1224, 792, true },
        SizeCase { "36 x 24, no settings file", tiny, nullptr, 36, 24, true },
        SizeCase { "36 x 24, settings without a size", tiny, "<varnel:toc/><varnel:landmarks/>", 36, 24, true },
        SizeCase { "Tabloid landscape, settings naming a size", tabloidLandscape, bothSizes, 500, 400, false },
        SizeCase { "Letter, settings naming a size", AbsPageSizeStyle::defaultPageSizeStyle, bothSizes, 500, 400, false },
        SizeCase { "Tabloid landscape, settings naming the height", tabloidLandscape, heightOnly, 1224, 600, false }));

TEST_P(PageSizes, AreTheBooksWhereTheSettingsNameNone)
{
    const SizeCase& c = GetParam();
    ExportRig rig(1);
    rig.book->pageSizeStyle(c.size());
    // The parts are placed by the book's size, not by the expected export size, so the style has
    // to be set before this line. On the 36 by 24 page the corner rectangle runs from (26, 19) to
    // (36, 24); on Tabloid landscape the ellipse reaches 0.95 * 1224 = 1162.8 points.
    const double w = rig.book->pageSizeStyle()->pWidth(), h = rig.book->pageSizeStyle()->pHeight();
    CorePage& page = *rig.book->pageFrameAt(0);
    // The ellipse right of Letter's width on a Tabloid page, and a rectangle in the far corner.
    page.add(framed(EllipsePart::brandNew(0, 0, 1, 1), fixedId("ellipse", 1), w * 0.55, h * 0.1, w * 0.95, h * 0.4));
    page.add(framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 1), w - 10, h - 5, w, h));
    if (c.settings) {
        ASSERT_TRUE(rig.settings(settingsFile(c.settings)));
    }
    for (const auto flavour : { epub3, kf8 }) {
        SCOPED_TRACE(flavour == epub3 ? "EPUB 3" : "KF8");
        // Export units per point: 1224 by 792 points become 12240 by 7920 in EPUB 3 and 24480 by
        // 15840 in KF8.
        const int scale = flavour == epub3 ? 10 : 20;
        const QString W = QString::number(int(c.width * scale)), H = QString::number(int(c.height * scale));
        ASSERT_TRUE(rig.exportAs(flavour));
        const QString doc = rig.entry(flavour, QStringLiteral("pages/page0001.xhtml"));
        const QString viewport = flavour == epub3 ? QStringLiteral("content=\"width=%1, height=%2\"").arg(W, H)
                                                  : QStringLiteral("content=\"width=device-width,");
        // The size appears in several places that have to agree: the viewport, the view box, the
        // drawing's own width and height, and the background rectangle, which is written with
        // three decimals. The KF8 viewport names the device width instead of a number, so just its
        // beginning is compared.
        for (const QString& expected : { viewport, QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(W, H),
                 QStringLiteral("x=\"0\" y=\"0\" width=\"%1\" height=\"%2\">").arg(W, H),
                 QStringLiteral("<rect x=\"0\" y=\"0\" width=\"%1.000\" height=\"%2.000\"").arg(W, H) })
            EXPECT_TRUE(doc.contains(expected)) << expected.toStdString() << "\n" << doc.toStdString();
        if (flavour == kf8) {
            EXPECT_TRUE(doc.contains(QStringLiteral("width=\"%1\" height=\"%2\">").arg(W, H)));
            EXPECT_TRUE(rig.entry(flavour, QStringLiteral("package.opf"))
                            .contains(QStringLiteral("content=\"%1x%2\"").arg(W, H)));
        }
        if (c.partsInside) {
            const auto edges = farEdges(doc);
            // Has to stop the test when it fails, because front() below must not be called on an
            // empty list. The two entries are the corner rectangle and the ellipse.
            ASSERT_EQ(edges.size(), 2u);
            for (const auto& [right, bottom] : edges) {
                EXPECT_LE(right, c.width * scale);
                EXPECT_LE(bottom, c.height * scale);
            }
            // The rectangle is in front although the ellipse was added first, since farEdges
            // collects rectangles first. For Tabloid in EPUB 3 the sum is 12140 + 100 = 12240;
            // these are whole numbers, so comparing doubles exactly works.
            EXPECT_EQ(edges.front(), std::make_pair(c.width * scale, c.height * scale)); // the corner rectangle
        }
        if (haveEpubcheck())
            EXPECT_VALID(rig.exportPath(flavour));
    }
}

// --- turned parts ---

TEST(ExportAsDrawn, TurnedEllipsesAndPicturesAreWrittenTurnedPathsAndGroupsLevel)
{
    ExportRig rig(1);
    CorePage& page = *rig.book->pageFrameAt(0);
    // The centre of this frame is (10, 5) points, so the expected rotation centre is (100, 50) in
    // EPUB 3 and (200, 100) in KF8.
    auto ellipse = framed(EllipsePart::brandNew(0, 0, 1, 1), fixedId("ellipse", 1), 0, 0, 20, 10);
    ellipse->rotation(30);
    page.add(ellipse);
    // The centre is (20, 27.5) points, which gives (200, 275) and (400, 550) in export units. The
    // expected text has the transform on the group around the clip path, so picture and clip turn
    // together.
    auto image = framed(CoreImage::vnlNew(std::make_shared<FakePlatformImage>(), fixedId("image", 1)),
        fixedId("image", 1), 10, 20, 30, 35);
    image->rotation(-90);
    image->clip(framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 1), 12, 22, 28, 33));
    page.add(image);
    // Has the same frame as the turned ellipse but no rotation, so it must be written without a
    // transform attribute.
    auto level = framed(EllipsePart::brandNew(0, 0, 1, 1), fixedId("ellipse", 2), 0, 0, 20, 10);
    page.add(level);
    auto path = twoSubpaths(fixedId("path", 1));
    // The path and the group below are given a rotation of 45 degrees, yet the count of transform
    // attributes expects none from them.
    path->rotation(45);
    page.add(path);
    auto group = Group::brandNew();
    group->boundary(RectBoundary::make(group.get(), 100, 50, 200, 100));
    group->rotation(45);
    group->add(framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 2), 10, 20, 60, 40));
    page.add(group);
    for (const auto& [flavour, turnedEllipse, turnedImage] :
        { std::tuple { epub3, "<ellipse varnel:type=\"ellipse\" transform=\"rotate(30.000,100.000, 50.000)\" cx=\"100.000\"",
              "<g varnel:type=\"image\" transform=\"rotate(-90.000,200.000, 275.000)\"><defs><clipPath" },
            { kf8, "<ellipse varnel:type=\"ellipse\" transform=\"rotate(30.000,200.000, 100.000)\" cx=\"200.000\"",
                "<g varnel:type=\"image\" transform=\"rotate(-90.000,400.000, 550.000)\"><defs><clipPath" } }) {
        ASSERT_TRUE(rig.exportAs(flavour));
        QString doc = rig.entry(flavour, QStringLiteral("pages/page0001.xhtml"));
        // Removes white space between tags, so that the expected text, which runs across several
        // tags, matches whatever the line breaks and indentation of the page document are.
        doc.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
        EXPECT_TRUE(doc.contains(QLatin1String(turnedEllipse))) << doc.toStdString();
        EXPECT_TRUE(doc.contains(QLatin1String(turnedImage))) << doc.toStdString();
        EXPECT_EQ(doc.count(QLatin1String("transform=")), 2) << doc.toStdString(); // not the level ellipse, path, group
        if (haveEpubcheck())
            EXPECT_VALID(rig.exportPath(flavour));
    }
}

// --- inherit markers ---

// What an inherit marker of a style value would leave in a page document: a negative opacity,
// thickness or size, the markers of character space (88 pt) and font name ("X", or none).
QStringList markersIn(const QString& page)
{
    // The letter spacing marker is searched in export units: 88 points are 880 in EPUB 3 and 1760
    // in KF8. A font name counts only when the whole value is "X", "_" or empty, so a real font
    // whose name begins with X is not reported. A value of 0.0 is no marker.
    static const QRegularExpression marker(QStringLiteral(
        "(fill-opacity|stroke-opacity|stroke-width|font-size|letter-spacing)=\"-[^\"]*\"|fill-opacity=\"-55|"
        "letter-spacing=\"(880|1760)\\.|font-family=\"(X|_|)\"|=\"null\""));
    QStringList found;
    for (auto m = marker.globalMatch(page); m.hasNext();)
        found << m.next().captured(0);
    return found;
}

// Every page document of an export, by entry name.
std::vector<std::pair<QString, QString>> pageDocuments(const QString& epub)
{
    // An archive whose entry names cannot be read gives an empty list, and an entry that cannot be
    // read gives an empty text.
    std::vector<std::pair<QString, QString>> pages;
    for (const QString& name : entryNames(epub).value_or(QStringList()))
        if (name.startsWith(QLatin1String("pages/")))
            pages.push_back({ name, QString::fromUtf8(entryBytes(epub, name).value_or(QByteArray())) });
    return pages;
}

TEST(ExportAsDrawn, UnsetStyleValuesAreWrittenAsTheViewDrawsThem)
{
    ExportRig rig(1);
    // No level sets a graph style value: the book's styles inherit everything too.
    rig.book->graphStyle(GraphStyle::inheritGraphStyle());
    rig.book->graphPageStyle(GraphStyle::inheritGraphStyle());
    rig.book->cellStyle(CellStyle::nullCellStyle());
    CorePage& page = *rig.book->pageFrameAt(0);
    page.graphStyle(GraphStyle::inheritGraphStyle());
    const auto unset = GraphStyle::inheritGraphStyle();
    // Sets both colours but leaves thickness and opacity at their inherit markers. This shows that
    // each value is resolved by itself: the colours must survive while the two markers turn into
    // 0.0.
    const auto colourOnly = GraphStyle::newGraphStyle(rgb(200, 0, 0), rgb(0, 0, 200), Inherit::lineThickness, Inherit::opacity);
    int n = 0;
    // Round 1 uses the fully unset style and round 2 the one with colours only. The counter gives
    // each part its own identifier and moves the framed parts and the cell down by 10 points, so
    // rows start at 10 and 20.
    for (const auto& style : { unset, colourOnly }) {
        ++n;
        auto rect = framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", n), 10, 10 * n, 20, 10 * n + 5);
        rect->graphStyle(style);
        page.add(rect);
        auto ellipse = framed(EllipsePart::brandNew(0, 0, 1, 1), fixedId("ellipse", n), 30, 10 * n, 40, 10 * n + 5);
        ellipse->graphStyle(style);
        page.add(ellipse);
        auto line = framed(std::make_shared<LinePart>(), fixedId("line", n), 50, 10 * n, 60, 10 * n + 5);
        line->graphStyle(style);
        page.add(line);
        auto path = twoSubpaths(fixedId("path", n));
        path->graphStyle(style);
        page.add(path);
        auto cell = Cell::brandNew(70, 10 * n, 170, 10 * n + 30);
        cell->identifier(fixedId("text", n));
        cell->graphStyle(style);
        page.add(cell);
        // The fragment has no style of its own, the cell is given none and the book's cell style
        // is the null style, so no level supplies a font, a size or a spacing for this word.
        appendText(*cell->textCanvas(), QStringLiteral("unset"), FragmentStyle::nullFragmentStyle());
        cell->shift33();
    }
    for (const auto flavour : { epub3, kf8 }) {
        ASSERT_TRUE(rig.exportAs(flavour));
        const QString doc = rig.entry(flavour, QStringLiteral("pages/page0001.xhtml"));
        EXPECT_EQ(markersIn(doc), QStringList {}) << doc.toStdString();
        // The view fills a page opaque and a part without an opacity above 0 not at all.
        EXPECT_TRUE(doc.contains(QLatin1String("stroke-width=\"0.0\" stroke=\"#000000\" fill=\"#DCDCDC\" fill-opacity=\"1.0\"/>")))
            << doc.toStdString();
        // Five parts carry each style, and this text is expected four times for it. The same count
        // holds below for the colours, where 200 is written as C8: a fill of (200, 0, 0) gives
        // #C80000 and a line of (0, 0, 200) gives #0000C8.
        EXPECT_EQ(doc.count(QLatin1String("stroke-width=\"0.0\" stroke=\"none\" fill=\"none\" fill-opacity=\"0.0\"")), 4)
            << doc.toStdString();
        EXPECT_EQ(doc.count(QLatin1String("stroke-width=\"0.0\" stroke=\"#0000C8\" fill=\"#C80000\" fill-opacity=\"0.0\"")), 4)
            << doc.toStdString();
        if (haveEpubcheck())
            EXPECT_VALID(rig.exportPath(flavour));
    }
}

// The packages of the test fixtures and fuzz corpora, and the sample document with the export
// settings of the corpus: no page document of their exports holds an inherit marker.
TEST(ExportAsDrawn, NoExportOfAFixtureHoldsAnInheritMarker)
{
    RecordCodes log; // the codes of hostile files stay out of the log file
    QTemporaryDir dir;
    int exported = 0;
    // Exports each book of a package in both flavours and searches its pages. An export that is
    // refused is skipped and not counted, since some fixtures are damaged on purpose; the counter
    // lets the test prove afterwards that something was really searched.
    const auto scan = [&exported](PackageBuilder& builder, const QString& folder, const QString& what) {
        for (const auto& book : builder.package()->books()) {
            for (const auto flavour : { epub3, kf8 }) {
                if (!exportBook(builder, *book, flavour, fixedClock()))
                    continue;
                // The path is put together from the book's name and the flavour's suffix, so the
                // folder passed in has to be the one that holds the builder's file.
                const QString epub = folder + QLatin1Char('/')
                    + buildExportFileName(book->name(), 0.0f, ExportRig::suffix(flavour)) + QStringLiteral(".epub");
                for (const auto& [name, page] : pageDocuments(epub))
                    EXPECT_EQ(markersIn(page), QStringList {}) << what.toStdString() << " " << name.toStdString();
                ++exported;
            }
        }
    };
    QDirIterator files(QStringLiteral(VARNEL_FIXTURES), QDir::Files, QDirIterator::Subdirectories);
    for (int n = 0; files.hasNext(); ++n) {
        const QString source = files.next();
        // A numbered folder for each fixture keeps the exports apart, because books from different
        // packages may have the same name. Working on a copy also keeps the exports out of the
        // fixture folder.
        const QString folder = dir.path() + QStringLiteral("/%1").arg(n);
        QDir().mkpath(folder);
        const auto file = FileDesc::newDesc(folder + QStringLiteral("/Book.vnl"));
        ASSERT_TRUE(QFile::copy(source, file->fullPath()));
        PackageBuilder builder(nullptr, file, false);
        // The walk covers subfolders and so also meets files that are not packages, such as the
        // export settings used below. What does not load is passed over without a failure.
        if (builder.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()) && builder.package()) {
            scan(builder, folder, source);
            builder.package()->removeYourExp(*builder.package());
        }
    }
    // Remembers the count after the first half, so that each half is checked for at least one
    // export of its own. Without these checks the test would pass even if nothing had been
    // exported.
    const int fixtures = exported;
    EXPECT_GT(fixtures, 0);
    QDirIterator settings(QStringLiteral(VARNEL_FIXTURES "/fuzz/export-settings"), QDir::Files);
    while (settings.hasNext()) {
        const QString source = settings.next();
        SampleDocument sample;
        const auto file = FileDesc::newDesc(sample.path(QStringLiteral("Sample.vnl")));
        // The settings file has the base name of the package and lies beside it, and it is put
        // there before the export. A fresh sample for each settings file keeps one round's
        // settings from reaching the next.
        ASSERT_TRUE(QFile::copy(source, sample.path(QStringLiteral("Sample.epubExport"))));
        PackageBuilder builder(sample.pack, file, false);
        ASSERT_TRUE(builder.saveToFileZip(file));
        scan(builder, sample.dir.path(), source);
    }
    EXPECT_GT(exported, fixtures);
}

} // namespace
} // namespace varnel
