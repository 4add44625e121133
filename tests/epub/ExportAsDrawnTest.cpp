// The exported pages show what the book view shows: the book's own page size, turned ellipses and
// pictures, and no inherit marker of a style value in the output.
#include "epub/ExportFixtures.h"
#include "file/SampleDocument.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace varnel::testing;

const auto epub3 = ExportFlavour::Epub3;
const auto kf8 = ExportFlavour::Kf8;

QByteArray golden(const QString& name, const QByteArray& actual)
{
    const QString path = QStringLiteral(VARNEL_FIXTURES "/epub/") + name;
    if (qEnvironmentVariableIsSet("VARNEL_WRITE_GOLDEN"))
        writeFile(path, actual);
    return fileBytes(path);
}

// The package document with its random identifier made one fixed text.
QByteArray withoutIdentifier(QByteArray opf)
{
    return QString::fromUtf8(opf)
        .replace(QRegularExpression(QStringLiteral("urn:uuid:[0-9a-f-]{36}")), QStringLiteral("urn:uuid:IDENTIFIER"))
        .toUtf8();
}

// A Letter book whose every style value is set, on every level: the book's, the page's and the
// parts' graph styles, the book's and a cell's cell style, a paragraph's and a span's text style.
// Nothing is turned but a rectangle and a cell, which were exported turned all along.
struct EveryStyleSet : ExportRig {
    EveryStyleSet() : ExportRig(2, QStringLiteral("Every Style"))
    {
        book->graphStyle(GraphStyle::newGraphStyle(rgb(240, 240, 240), rgb(10, 10, 10), 0.75, 1.0));
        book->graphPageStyle(GraphStyle::newGraphStyle(rgb(255, 250, 235), rgb(0, 0, 0), 0.0, 1.0));
        book->cellStyle(CellStyle::newCellStyle(QStringLiteral("Tinos Regular"), rgb(0, 0, 0), 12, 0.0, 0.0,
            TextStyle::notUnderlined, ParagStyle::alignLeft, 0.0, CellStyle::alignTop));
        CorePage& first = *book->pageFrameAt(0);
        first.graphStyle(GraphStyle::newGraphStyle(rgb(250, 235, 215), rgb(0, 0, 0), 0.0, 1.0));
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
        member->graphStyle(style(90, 170, 90, 1.0, 0.0));
        group->add(member);
        first.add(group);
        for (const auto& [n, x2, rotation] : { std::tuple { 1, 560.0, 0.0 }, { 2, 120.0, 20.0 } }) {
            auto cell = Cell::brandNew(50, 400 + 120 * n, x2, 480 + 120 * n);
            cell->identifier(fixedId("text", n));
            cell->graphStyle(style(230, 240, 255, 1.0, 1.0));
            cell->textStyle33(CellStyle::newCellStyle(QStringLiteral("Arimo Regular"), rgb(30, 30, 90), 14, 1.0, 0.5,
                TextStyle::notUnderlined, ParagStyle::alignLeft, 2.0, CellStyle::alignTop));
            cell->rotation(rotation);
            first.add(cell);
            TextCanvas& canvas = *cell->textCanvas();
            appendText(canvas, QStringLiteral("Words of the cell, "),
                FragmentStyle::newFragmentStyle(QStringLiteral("Cousine Regular"), rgb(120, 0, 0), 16, 1.0, 0.25,
                    TextStyle::notUnderlined));
            appendText(canvas, QStringLiteral("and more words\nafter a paragraph mark."),
                FragmentStyle::newFragmentStyle(QStringLiteral("Tinos Regular"), rgb(0, 0, 0), 12, 0.0, 0.0,
                    TextStyle::notUnderlined));
            for (VisibleToken* t = canvas.firstToken(); t; t = t->nextVisToken())
                if (t->isParag())
                    t->textStyle33(ParagStyle::newParagStyle(QStringLiteral("Tinos Regular"), rgb(0, 0, 0), 12, 0.0,
                        0.0, TextStyle::notUnderlined, ParagStyle::alignLeft, 1.0));
            cell->shift33();
        }
        CorePage& second = *book->pageFrameAt(1);
        second.graphStyle(GraphStyle::newGraphStyle(rgb(255, 255, 255), rgb(0, 0, 0), 0.0, 1.0));
        auto image = framed(CoreImage::vnlNew(std::make_shared<FakePlatformImage>(ArgbPixels::filled(3, 2, 0xff336699u)),
                                fixedId("image", 1)),
            fixedId("image", 1), 20, 30, 220, 130);
        image->graphStyle(style(0, 0, 0, 1.0, 1.0));
        image->clip(framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 4), 25, 35, 200, 120));
        second.add(image);
        saved = builder.saveToFileZip(file);
    }
};

TEST(ExportAsDrawn, ALetterBookWithEveryStyleSetExportsAsItDidBefore)
{
    EveryStyleSet rig;
    ASSERT_TRUE(rig.saved);
    for (const auto& [flavour, prefix] : { std::pair { epub3, "epub3" }, { kf8, "kf8" } }) {
        SCOPED_TRACE(prefix);
        ASSERT_TRUE(rig.exportAs(flavour));
        const QString file = rig.exportPath(flavour);
        for (const char* entry : { "pages/page0001.xhtml", "pages/page0002.xhtml", "nav.xhtml", "package.opf" }) {
            const QByteArray bytes = withoutIdentifier(entryBytes(file, QString::fromLatin1(entry)).value_or("missing"));
            const QString reference = QStringLiteral("every-style-%1-%2")
                                          .arg(QLatin1String(prefix), QString::fromLatin1(entry).section('/', -1));
            EXPECT_EQ(bytes.toStdString(), golden(reference, bytes).toStdString()) << entry;
        }
    }
}

} // namespace
} // namespace varnel
