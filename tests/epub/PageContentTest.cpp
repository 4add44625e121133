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

VnlColor rgb(int r, int g, int b)
{
    return VnlColor(r, g, b, 255);
}

template <class P>
std::shared_ptr<P> placed(std::shared_ptr<P> part, double x, double y, double x2, double y2)
{
    part->boundary(FrameBoundary::make(part.get(), RectBoundary::make(part.get(), x, y, x2, y2)));
    part->graphStyle(GraphStyle::newGraphStyle(rgb(250, 235, 215), rgb(0, 0, 0), 1.0, 1.0));
    return part;
}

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
        EXPECT_TRUE(exportAs(flavour));
        return entry(flavour, QStringLiteral("pages/page0001.xhtml"));
    }
};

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
            "<line x1=\"10.000\" y1=\"20.000\" x2=\"30.000\" y2=\"40.000\" stroke-width=\"10.0\" stroke=\"#000000\"/>" },
        { "unset fill inherited, thickness 0 and half opacity",
            [](CorePage& p) {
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
        EXPECT_TRUE(rig.page1(c.flavour).contains(QLatin1String(c.expected))) << c.name << "\n"
                                                                           << rig.page1(c.flavour).toStdString();
    }
}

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
    EXPECT_TRUE(rig.page1().contains(QLatin1String("<rect x=\"0\" y=\"0\" width=\"6120.000\" height=\"7920.000\" "
                                                   "stroke-width=\"0.0\" stroke=\"#000000\" fill=\"#")));
}

TEST(PageImages, AreClippedAndStoredOnce)
{
    PageRig rig;
    rig.page().add(picture(QStringLiteral("imageI"), 10, 20, 30, 35));
    auto cropped = picture(QStringLiteral("imageI"), 10, 20, 30, 35);
    cropped->clip(placed(RectPart::brandNew(0, 0, 1, 1), 12, 22, 28, 33));
    rig.page().add(cropped);
    const QString page = rig.page1();
    EXPECT_TRUE(page.contains(QLatin1String(
        "varnel:type=\"imageCanvas\" preserveAspectRatio=\"none\" xlink:href=\"../images/imageI.png\" x=\"100.000\" "
        "y=\"200.000\" width=\"200.000\" height=\"150.000\"/>")))
        << page.toStdString();
    // The second clip id is made unique within the page.
    EXPECT_TRUE(page.contains(QLatin1String("<clipPath id=\"imageI\">")));
    EXPECT_TRUE(page.contains(QLatin1String("<rect x=\"120.000\" width=\"160.000\" y=\"220.000\" height=\"110.000\"/>")));
    EXPECT_TRUE(page.contains(QLatin1String("clip-path=\"url(#imageI)\" xlink:href")));
    const QString opf = rig.entry(ExportFlavour::Epub3, QStringLiteral("package.opf"));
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
        cell->shift33();
        QString page = rig.page1();
        page.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
        EXPECT_TRUE(page.contains(QLatin1String(c.expected))) << c.x2 << "\n" << page.toStdString();
    }
}

} // namespace

namespace {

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
