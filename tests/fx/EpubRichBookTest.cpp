// A rich book built in code, saved and reopened through the application's factory (so its faces
// are embedded ones, read from the package file), exported in both flavours and checked by other
// readers; then pages drawn by a browser from the export against the same pages drawn by the
// application.
#include "FxCells.h"
#include "PaintSupport.h"

#include "FX_GraphicContext.h"
#include "VnlFxFactory.h"
#include "VnlFxImage.h"

#include "common/StandInBlocks.h"
#include "file/ArchiveReading.h"

#include "base/FileDesc.h"
#include "doc/Cell.h"
#include "doc/CheckBox.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "doc/Group.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "epub/BookExport.h"
#include "expr/Security.h"
#include "expr/Value.h"
#include "file/PackageBuilder.h"
#include "geom/Boundary.h"
#include "geom/FrameBoundary.h"
#include "geom/PathSegments.h"
#include "style/GraphStyle.h"
#include "style/PageSizeStyle.h"
#include "style/ParagStyle.h"
#include "style/TextStyle.h"
#include "text/TextCanvas.h"
#include "text/TextStream.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>

namespace varnel::testing {
namespace {

constexpr int pageCount = 64;
constexpr int kinds = 6;
const VnlColor paperColor(255, 250, 235, 255);

VnlColor color(int r, int g, int b)
{
    return VnlColor(r, g, b, 255);
}

std::shared_ptr<GraphStyle> shapeStyle(VnlColor fill, VnlColor line, double thickness)
{
    return GraphStyle::newGraphStyle(fill, line, thickness, 1.0);
}

template <class P>
std::shared_ptr<P> placedAt(std::shared_ptr<P> part, double x, double y, double x2, double y2, const QString& id = {})
{
    part->boundary(FrameBoundary::make(part.get(), RectBoundary::make(part.get(), x, y, x2, y2)));
    if (!id.isEmpty())
        part->identifier(id);
    return part;
}

void appendText(Cell& cell, const QString& text, std::shared_ptr<TextStyle> style)
{
    TextStream stream(text, std::move(style));
    TextCanvas& canvas = *cell.textCanvas();
    while (!stream.atEnd()) {
        const auto token = stream.nextToken();
        VisibleLine* line = canvas.bottomLine()->prevVisLine();
        token->insertYourselfBefore(*line->rightPad(), *line);
    }
}

std::shared_ptr<FragmentStyle> face(const char* name, double size, VnlColor c, double charSpace = Inherit::charSpace)
{
    return FragmentStyle::newFragmentStyle(
        QString::fromLatin1(name), c, size, Inherit::wordSpace, charSpace, Inherit::underline);
}

// Four coloured quarters, 200 × 150 pixels: drawn at 2 px per point on a 100 × 75 pt part, so
// neither side has to scale it much.
std::shared_ptr<VnlFxImage> quarters(int shade)
{
    QImage pixels(200, 150, QImage::Format_ARGB32);
    QPainter p(&pixels);
    p.fillRect(0, 0, 100, 75, QColor(220, 40 + shade, 40));
    p.fillRect(100, 0, 100, 75, QColor(40, 160, 60 + shade));
    p.fillRect(0, 75, 100, 75, QColor(40 + shade, 60, 200));
    p.fillRect(100, 75, 100, 75, QColor(250, 220, shade));
    p.end();
    return std::make_shared<VnlFxImage>(pixels);
}

std::shared_ptr<CheckBox> checkBox(double x, double y, std::shared_ptr<DataType> value, const QString& name)
{
    auto b = placedAt(std::make_shared<CheckBox>(), x, y, x + 20, y + 20);
    b->value(std::move(value));
    b->name(name);
    b->security(CheckboxSecurity::securityForCode(QStringLiteral("CBS3")));
    return b;
}

// A point (in page points) where both drawings must show nearly the same colour: inside a filled
// shape or a picture, away from its edges.
struct Probe {
    double x, y;
};

// The book: six kinds of page in turn, every page on a pale paper colour.
struct RichBook {
    std::shared_ptr<CorePackage> pack = CorePackage::newPackage(std::make_shared<VnlFxFactory>());
    std::shared_ptr<CoreBook> book = pack->books().first();
    std::vector<std::shared_ptr<Cell>> cells;
    std::shared_ptr<VnlFxImage> shared = quarters(0);

    RichBook()
    {
        book->name(QStringLiteral("Rich Book"));
        while (book->pageCount() < pageCount)
            book->addNewPage();
        for (int n = 0; n < pageCount; ++n) {
            CorePage& page = *book->pageFrameAt(n);
            page.graphStyle(GraphStyle::newGraphStyle(paperColor, std::nullopt, Inherit::lineThickness, 1.0));
            switch (n % kinds) {
            case 0:
            case 5:
                faces(page, n);
                break;
            case 1:
                shapes(page);
                break;
            case 2:
                chains(page, n);
                break;
            case 3:
                pictures(page, n);
                break;
            default:
                forms(page, n);
            }
        }
        for (const auto& cell : cells)
            cell->shift33();
    }
    ~RichBook() { pack->removeYourExp(*pack); }

    std::shared_ptr<Cell> cell(Group* group, CorePage& page, double x, double y, double x2, double y2)
    {
        auto c = Cell::brandNew(x, y, x2, y2);
        c->graphStyle(GraphStyle::newGraphStyle(std::nullopt, color(60, 60, 60), 0.0, 1.0));
        if (group)
            group->add(c);
        else
            page.add(c);
        cells.push_back(c);
        return c;
    }

    // The four faces in several sizes and colours, one with letter spacing.
    void faces(CorePage& page, int n)
    {
        const char* const names[] = { "Tinos Regular", "Arimo Regular", "Cousine Regular", "DejaVu Sans" };
        const VnlColor inks[] = { color(0, 0, 0), color(150, 20, 20), color(20, 70, 150), color(20, 110, 40) };
        for (int i = 0; i < 4; ++i) {
            auto c = cell(nullptr, page, 50, 60 + 170 * i, 560, 210 + 170 * i);
            appendText(*c,
                QStringLiteral("Page %1 in %2: the quick brown fox jumps over the lazy dog, and again the fox "
                               "jumps over the dog. ")
                    .arg(n + 1)
                    .arg(QString::fromLatin1(names[i])),
                face(names[i], 12 + 4 * i, inks[i], i == 1 ? 0.5 : Inherit::charSpace));
            appendText(*c, QStringLiteral("Smaller words follow."), face(names[(i + 1) % 4], 9, inks[(i + 2) % 4]));
        }
    }

    // Rectangles (one turned), an ellipse, a line, a path of every segment kind, nested groups.
    void shapes(CorePage& page)
    {
        auto rect = placedAt(RectPart::brandNew(0, 0, 1, 1), 50, 50, 250, 150);
        rect->graphStyle(shapeStyle(color(70, 130, 180), color(20, 20, 20), 2.0));
        page.add(rect);
        auto turned = placedAt(RectPart::brandNew(0, 0, 1, 1), 330, 60, 530, 140);
        turned->graphStyle(shapeStyle(color(200, 30, 60), color(0, 0, 0), 1.0));
        turned->rotation(30);
        page.add(turned);
        auto ellipse = placedAt(EllipsePart::brandNew(0, 0, 1, 1), 50, 200, 250, 320);
        ellipse->graphStyle(shapeStyle(color(240, 170, 60), color(90, 50, 0), 2.0));
        page.add(ellipse);
        auto line = placedAt(std::make_shared<LinePart>(), 300, 200, 550, 320);
        line->graphStyle(shapeStyle(color(0, 0, 0), color(0, 0, 160), 3.0));
        page.add(line);
        auto path = Path::brandNew();
        path->startNewSubpath();
        path->appendSegment(MoveSegment::make(60, 380));
        path->appendSegment(LineSegment::make(260, 380));
        path->appendSegment(std::make_shared<QuadSegment>(320, 450, 260, 520));
        path->appendSegment(std::make_shared<CubicSegment>(200, 560, 120, 480, 60, 520));
        path->closeSubpath();
        path->graphStyle(shapeStyle(color(120, 60, 160), color(0, 0, 0), 2.0));
        page.add(path);
        auto outer = Group::brandNew();
        outer->boundary(RectBoundary::make(outer.get(), 320, 380, 560, 700));
        auto inner = Group::brandNew();
        inner->boundary(RectBoundary::make(inner.get(), 20, 120, 240, 320));
        auto a = placedAt(RectPart::brandNew(0, 0, 1, 1), 0, 0, 200, 100);
        a->graphStyle(shapeStyle(color(90, 170, 90), color(0, 0, 0), 1.0));
        outer->add(a);
        auto b = placedAt(EllipsePart::brandNew(0, 0, 1, 1), 0, 0, 200, 150);
        b->graphStyle(shapeStyle(color(180, 180, 40), color(0, 0, 0), 1.0));
        inner->add(b);
        outer->add(inner);
        page.add(outer);
    }
    static std::vector<Probe> shapeProbes()
    {
        return { { 150, 100 }, { 430, 100 }, { 150, 260 }, { 150, 420 }, { 420, 430 }, { 440, 575 } };
    }

    // A chain of three cells, an overflowing cell and a turned one.
    void chains(CorePage& page, int n)
    {
        auto first = cell(nullptr, page, 50, 50, 300, 150);
        auto second = cell(nullptr, page, 320, 50, 560, 200);
        auto third = cell(nullptr, page, 50, 220, 560, 300);
        first->chainTo(*second);
        second->chainTo(*third);
        QString text;
        for (int i = 0; i < 12; ++i)
            text += QStringLiteral("Chained words of page %1 run on from cell to cell. ").arg(n + 1);
        appendText(*first, text, face("Tinos Regular", 13, color(0, 0, 0)));
        auto over = cell(nullptr, page, 50, 340, 260, 400);
        over->graphStyle(GraphStyle::newGraphStyle(color(230, 240, 255), color(0, 0, 0), 1.0, 1.0));
        appendText(*over, text.left(400), face("Arimo Regular", 14, color(30, 30, 90)));
        auto turned = cell(nullptr, page, 330, 420, 530, 520);
        turned->rotation(20);
        appendText(*turned, QStringLiteral("A turned cell of Cousine text."), face("Cousine Regular", 16, color(120, 0, 0)));
    }

    // Pictures clipped by a rectangle, and two parts showing one picture.
    void pictures(CorePage& page, int n)
    {
        const QString id = QStringLiteral("image-shared");
        page.add(placedAt(CoreImage::vnlNew(shared, id), 50, 50, 150, 125, id));
        page.add(placedAt(CoreImage::vnlNew(shared, id), 300, 50, 400, 125, id));
        const QString clippedId = QStringLiteral("image-clipped-%1").arg(n);
        auto clipped = placedAt(CoreImage::vnlNew(quarters(n % 50), clippedId), 50, 200, 250, 350, clippedId);
        clipped->clip(placedAt(RectPart::brandNew(0, 0, 1, 1), 70, 220, 230, 330));
        page.add(clipped);
        auto caption = cell(nullptr, page, 50, 400, 560, 460);
        appendText(*caption, QStringLiteral("Pictures on page %1.").arg(n + 1), face("DejaVu Sans", 14, color(0, 0, 0)));
    }
    static std::vector<Probe> pictureProbes()
    {
        std::vector<Probe> probes;
        for (const double x : { 50.0, 300.0 })
            for (const double dx : { 25.0, 75.0 })
                for (const double dy : { 18.0, 56.0 })
                    probes.push_back({ x + dx, 50 + dy });
        for (const double x : { 90.0, 210.0 })
            for (const double y : { 240.0, 310.0 })
                probes.push_back({ x, y });
        return probes;
    }

    // What the export leaves out or writes otherwise: a picture clipped by a path, check boxes and a
    // radio group beside some text.
    void forms(CorePage& page, int n)
    {
        const QString id = QStringLiteral("image-path-%1").arg(n);
        auto image = placedAt(CoreImage::vnlNew(quarters(30), id), 50, 50, 250, 200, id);
        auto clip = Path::brandNew();
        clip->startNewSubpath();
        clip->appendSegment(MoveSegment::make(60, 60));
        clip->appendSegment(LineSegment::make(240, 70));
        clip->appendSegment(std::make_shared<QuadSegment>(200, 190, 70, 180));
        clip->closeSubpath();
        image->clip(clip);
        page.add(image);
        page.add(checkBox(50, 300, Bool::TRUE(), QStringLiteral("agreed")));
        page.add(checkBox(50, 340, Undefined::instance(), QStringLiteral("unsure")));
        auto radio = std::make_shared<RadioGroup>();
        radio->add(checkBox(120, 300, Bool::FALSE(), QStringLiteral("left")));
        radio->add(checkBox(160, 300, Bool::TRUE(), QStringLiteral("right")));
        page.add(radio);
        auto text = cell(nullptr, page, 100, 340, 560, 400);
        appendText(*text, QStringLiteral("Forms of page %1.").arg(n + 1), face("Tinos Regular", 12, color(0, 0, 0)));
    }
};

// Where the export and the view used to part: turned ellipses and pictures, fills at an opacity
// over other parts, parts and cells whose fill colour or opacity no level of the cascade sets, and
// a landscape book. The book's own part style sets neither a fill colour nor an opacity.
struct AgreementBooks {
    std::shared_ptr<CorePackage> pack = CorePackage::newPackage(std::make_shared<VnlFxFactory>());
    std::shared_ptr<CoreBook> book = pack->books().first();
    std::shared_ptr<CoreBook> wide = CoreBook::brandNew();
    std::vector<std::shared_ptr<Cell>> cells;

    AgreementBooks()
    {
        book->name(QStringLiteral("Agreement Book"));
        wide->name(QStringLiteral("Wide Book"));
        wide->pageSizeStyle(AbsPageSizeStyle::newPageSizeStyle(
            QString(AbsPageSizeStyle::letter), std::nullopt, AbsPageSizeStyle::landscape, 0, 0));
        pack->add(wide);
        for (const auto& b : { book, wide }) {
            b->graphStyle(GraphStyle::newGraphStyle(std::nullopt, color(0, 0, 0), 0.0, Inherit::opacity));
            while (b->pageCount() < (b == book ? 3 : 1))
                b->addNewPage();
            for (const auto& page : b->pages())
                page->graphStyle(GraphStyle::newGraphStyle(paperColor, std::nullopt, Inherit::lineThickness, 1.0));
        }
        turned(*book->pageFrameAt(0));
        translucent(*book->pageFrameAt(1));
        unset(*book->pageFrameAt(2));
        landscape(*wide->pageFrameAt(0));
        for (const auto& cell : cells)
            cell->shift33();
    }
    ~AgreementBooks() { pack->removeYourExp(*pack); }

    // A part at the rectangle with an opaque fill, added to the page.
    template <class P>
    static std::shared_ptr<P> add(CorePage& page, std::shared_ptr<P> part, QRectF at, VnlColor fill, double thickness,
        double opacity = 1.0)
    {
        placedAt(part, at.left(), at.top(), at.right(), at.bottom());
        part->graphStyle(GraphStyle::newGraphStyle(fill, color(0, 0, 0), thickness, opacity));
        page.add(part);
        return part;
    }
    static QRectF box(double x, double y, double x2, double y2) { return QRectF(QPointF(x, y), QPointF(x2, y2)); }

    std::shared_ptr<Cell> cell(CorePage& page, double x, double y, double x2, double y2, std::shared_ptr<GraphStyle> style,
        const QString& text)
    {
        auto c = Cell::brandNew(x, y, x2, y2);
        c->graphStyle(std::move(style));
        page.add(c);
        appendText(*c, text, face("Tinos Regular", 14, color(0, 0, 0)));
        cells.push_back(c);
        return c;
    }

    // A turned ellipse, a turned picture with a clip and one without.
    void turned(CorePage& page)
    {
        add(page, EllipsePart::brandNew(0, 0, 1, 1), box(60, 60, 300, 200), color(240, 170, 60), 2.0)->rotation(30);
        const QString clippedId = QStringLiteral("image-turned-clipped");
        auto clipped = placedAt(CoreImage::vnlNew(quarters(0), clippedId), 320, 250, 520, 400, clippedId);
        clipped->clip(placedAt(RectPart::brandNew(0, 0, 1, 1), 330, 260, 510, 390));
        clipped->rotation(20);
        page.add(clipped);
        const QString id = QStringLiteral("image-turned");
        auto plain = placedAt(CoreImage::vnlNew(quarters(40), id), 60, 450, 260, 600, id);
        plain->rotation(-45);
        page.add(plain);
    }
    // The middles of the four quarters of a picture turned about its middle.
    static std::vector<Probe> quarterProbes(double x, double y, double x2, double y2, double degrees)
    {
        const double a = degrees * M_PI / 180, mx = (x + x2) / 2, my = (y + y2) / 2;
        std::vector<Probe> probes;
        for (const double dx : { -(x2 - x) / 4, (x2 - x) / 4 })
            for (const double dy : { -(y2 - y) / 4, (y2 - y) / 4 })
                probes.push_back({ mx + dx * std::cos(a) - dy * std::sin(a), my + dx * std::sin(a) + dy * std::cos(a) });
        return probes;
    }
    static std::vector<Probe> turnedProbes()
    {
        std::vector<Probe> probes { { 180, 130 } };
        for (const auto& p : quarterProbes(320, 250, 520, 400, 20))
            probes.push_back(p);
        for (const auto& p : quarterProbes(60, 450, 260, 600, -45))
            probes.push_back(p);
        return probes;
    }

    // A rectangle and an ellipse at opacity 0.5 over opaque parts, and a path at 0.5 over both.
    void translucent(CorePage& page)
    {
        add(page, RectPart::brandNew(0, 0, 1, 1), box(60, 60, 300, 260), color(30, 60, 200), 1.0);
        add(page, RectPart::brandNew(0, 0, 1, 1), box(180, 160, 420, 360), color(220, 20, 20), 1.0, 0.5);
        add(page, RectPart::brandNew(0, 0, 1, 1), box(180, 420, 420, 520), color(240, 220, 40), 1.0);
        add(page, EllipsePart::brandNew(0, 0, 1, 1), box(60, 400, 300, 620), color(20, 160, 60), 1.0, 0.5);
        auto path = Path::brandNew();
        path->startNewSubpath();
        path->appendSegment(MoveSegment::make(250, 200));
        path->appendSegment(LineSegment::make(560, 200));
        path->appendSegment(LineSegment::make(560, 480));
        path->appendSegment(LineSegment::make(250, 480));
        path->closeSubpath();
        path->graphStyle(GraphStyle::newGraphStyle(color(120, 60, 160), color(0, 0, 0), 1.0, 0.5));
        page.add(path);
    }
    static std::vector<Probe> translucentProbes()
    {
        return { { 100, 100 }, { 200, 200 }, { 270, 230 }, { 350, 300 }, { 500, 250 }, { 120, 510 }, { 240, 470 },
            { 270, 460 }, { 380, 500 } };
    }

    // A rectangle and a cell with a fill colour but no opacity, cells without a fill colour with an
    // opacity and without: none is filled, so the paper and the part below show through.
    void unset(CorePage& page)
    {
        add(page, RectPart::brandNew(0, 0, 1, 1), box(300, 240, 560, 700), color(170, 210, 240), 0.0);
        add(page, RectPart::brandNew(0, 0, 1, 1), box(60, 60, 300, 200), color(220, 20, 20), 2.0, Inherit::opacity);
        const QString text = QStringLiteral("Words on what lies below the cell.");
        cell(page, 60, 250, 400, 350, GraphStyle::newGraphStyle(color(230, 240, 255), color(60, 60, 60), 1.0, Inherit::opacity),
            text);
        cell(page, 60, 400, 400, 500, GraphStyle::newGraphStyle(std::nullopt, color(60, 60, 60), 1.0, 1.0), text);
        cell(page, 60, 550, 400, 650, GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, Inherit::opacity), text);
    }
    static std::vector<Probe> unsetProbes()
    {
        return { { 180, 130 }, { 100, 330 }, { 350, 330 }, { 100, 480 }, { 350, 480 }, { 100, 630 }, { 350, 630 } };
    }

    // A page wider than high, its parts right of the Letter width too.
    void landscape(CorePage& page)
    {
        add(page, RectPart::brandNew(0, 0, 1, 1), box(650, 100, 760, 300), color(70, 130, 180), 2.0);
        add(page, EllipsePart::brandNew(0, 0, 1, 1), box(400, 350, 780, 580), color(240, 170, 60), 2.0);
        cell(page, 60, 60, 600, 160, GraphStyle::newGraphStyle(color(255, 255, 255), color(0, 0, 0), 1.0, 1.0),
            QStringLiteral("A landscape page keeps its width in the export."));
    }
    static std::vector<Probe> landscapeProbes() { return { { 700, 200 }, { 590, 465 }, { 740, 465 }, { 450, 465 } }; }
};

struct Outcome {
    int status = -1;
    QString output;
};

Outcome runTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return { -1, QStringLiteral("timed out") };
    }
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll()) };
}

bool have(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QDateTime fixedMoment()
{
    return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), QTimeZone::utc());
}

// A package built in code, saved, reopened through the application's factory (so its faces are
// embedded ones) and exported.
class ExportedPackage : public PackagedFaces {
protected:
    void TearDown() override
    {
        if (opened && opened->package())
            opened->package()->removeYourExp(*opened->package());
        opened.reset();
        PackagedFaces::TearDown();
    }

    // Saves the package and opens the file again.
    void reopen(const std::shared_ptr<CorePackage>& pack)
    {
        ASSERT_TRUE(dir.isValid());
        PackageBuilder saver(pack, file, true);
        ASSERT_TRUE(saver.saveToFileZip(file)) << log.codes().join(' ').toStdString();
        opened = std::make_unique<PackageBuilder>(nullptr, file, false);
        ASSERT_TRUE(opened->buildPackageFromVNL(std::make_shared<VnlFxFactory>())) << log.codes().join(' ').toStdString();
    }
    CoreBook& bookAt(int n) const { return *opened->package()->books().at(n); }

    QString exportOf(CoreBook& of, ExportFlavour flavour)
    {
        EXPECT_TRUE(exportBook(*opened, of, flavour, [] { return fixedMoment(); })) << log.codes().join(' ').toStdString();
        return dir.path() + QLatin1Char('/')
            + buildExportFileName(of.name(), 0.0f,
                flavour == ExportFlavour::Epub3 ? QStringLiteral("EPUB3") : QStringLiteral("KF8"))
            + QStringLiteral(".epub");
    }
    QString unpack(const QString& epub, const QString& name)
    {
        const QString out = dir.path() + QLatin1Char('/') + name;
        const Outcome r = runTool(QStringLiteral("unzip"), { QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("-d"), out, epub });
        EXPECT_EQ(r.status, 0) << r.output.toStdString();
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<FileDesc> file = FileDesc::newDesc(dir.path() + QStringLiteral("/Rich.vnl"));
    std::unique_ptr<PackageBuilder> opened;
};

// The rich book saved, reopened and exported in both flavours.
class EpubRichBook : public ExportedPackage {
protected:
    void SetUp() override
    {
        PackagedFaces::SetUp();
        {
            RichBook rich;
            ASSERT_NO_FATAL_FAILURE(reopen(rich.pack));
        }
        book = &bookAt(0);
        ASSERT_EQ(book->pageCount(), pageCount);
    }
    QString exportOf(ExportFlavour flavour) { return ExportedPackage::exportOf(*book, flavour); }

    CoreBook* book = nullptr;
};

// The lines epubcheck reports a finding on, but the information that TrueType faces have the
// older media type.
QStringList findings(const QString& output)
{
    QStringList lines;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if ((line.startsWith(QLatin1String("ERROR")) || line.startsWith(QLatin1String("WARNING"))
                || line.startsWith(QLatin1String("FATAL")) || line.startsWith(QLatin1String("USAGE"))
                || line.startsWith(QLatin1String("INFO")))
            && !line.startsWith(QLatin1String("INFO(CSS-007)")))
            lines << line;
    return lines;
}

TEST_F(EpubRichBook, ExportsInBothFlavoursThatOtherReadersAccept)
{
    for (const auto flavour : { ExportFlavour::Epub3, ExportFlavour::Kf8 }) {
        SCOPED_TRACE(flavour == ExportFlavour::Epub3 ? "EPUB 3" : "KF8");
        const QString epub = exportOf(flavour);
        auto names = entryNames(epub);
        ASSERT_TRUE(names);

        // Each picture and face stored once, one "fonts/" before the faces, each face listed.
        EXPECT_EQ(names->removeDuplicates(), 0);
        const QStringList images = names->filter(QRegularExpression(QStringLiteral("^images/")));
        EXPECT_EQ(images.size(), 1 + 2 * (pageCount / kinds) + 1) << images.join(' ').toStdString();
        EXPECT_EQ(images.filter(QStringLiteral("image-shared")).size(), 1);
        const QStringList fonts = names->filter(QRegularExpression(QStringLiteral("^fonts/")));
        ASSERT_EQ(fonts.size(), 5) << fonts.join(' ').toStdString();
        EXPECT_EQ(fonts.first(), QStringLiteral("fonts/"));
        EXPECT_EQ(names->indexOf(QStringLiteral("fonts/")), names->indexOf(QStringLiteral("package.opf")) + 1);
        const QString opf = QString::fromUtf8(entryBytes(epub, QStringLiteral("package.opf")).value_or(""));
        EXPECT_EQ(opf.count(QLatin1String("application/font-ttf")), 4);
        for (const QString& f : fonts.mid(1))
            EXPECT_EQ(opf.count(QStringLiteral("href=\"%1\"").arg(f)), 1) << f.toStdString();
        // The faces are those of the package file, copied.
        for (const QString& f : fonts.mid(1))
            EXPECT_EQ(entryBytes(epub, f), entryBytes(file->fullPath(), f)) << f.toStdString();

        const Outcome test = runTool(QStringLiteral("unzip"), { QStringLiteral("-t"), epub });
        EXPECT_EQ(test.status, 0) << test.output.toStdString();
        const QString out = unpack(epub, flavour == ExportFlavour::Epub3 ? QStringLiteral("e") : QStringLiteral("k"));
        QStringList pages;
        for (const QString& n : names->filter(QRegularExpression(QStringLiteral("^pages/"))))
            pages << out + QLatin1Char('/') + n;
        EXPECT_EQ(pages.size(), pageCount);
        if (have(QStringLiteral("xmllint"))) {
            const Outcome xml = runTool(QStringLiteral("xmllint"), QStringList { QStringLiteral("--noout") } + pages);
            EXPECT_EQ(xml.status, 0) << xml.output.toStdString();
        }
        if (have(QStringLiteral("pngcheck"))) {
            QStringList pngs;
            for (const QString& n : images)
                pngs << out + QLatin1Char('/') + n;
            const Outcome png = runTool(QStringLiteral("pngcheck"), pngs);
            EXPECT_EQ(png.status, 0) << png.output.toStdString();
        }
        // What the pages hold: every kind of written part, the clips, the faces.
        const QString page2 = QString::fromUtf8(fileBytes(out + QStringLiteral("/pages/page0002.xhtml")));
        for (const char* kind : { "varnel:type=\"rect\" transform=\"rotate(", "<ellipse", "<line x1", "<path ",
                 " Q ", " C ", "Z \"" })
            EXPECT_TRUE(page2.contains(QLatin1String(kind))) << kind;
        const QString page3 = QString::fromUtf8(fileBytes(out + QStringLiteral("/pages/page0003.xhtml")));
        EXPECT_TRUE(page3.contains(QLatin1String("clip-path=\"url(#")));
        EXPECT_TRUE(page3.contains(QLatin1String("<g varnel:type=\"cell\" transform=\"rotate(20.000,")));
        const QString page4 = QString::fromUtf8(fileBytes(out + QStringLiteral("/pages/page0004.xhtml")));
        EXPECT_EQ(page4.count(QLatin1String("xlink:href=\"../images/image-shared.png\"")), 2);
        const QString page1 = QString::fromUtf8(fileBytes(out + QStringLiteral("/pages/page0001.xhtml")));
        for (const char* family : { "Tinos_Regular", "Arimo_Regular", "Cousine_Regular", "DejaVu_Sans" })
            EXPECT_TRUE(page1.contains(QStringLiteral("@font-face {font-family:%1;").arg(QLatin1String(family))))
                << family;
        EXPECT_TRUE(page1.contains(QLatin1String("letter-spacing=\"")));

        if (QFileInfo::exists(QStringLiteral("/usr/share/java/epubcheck.jar"))) {
            const Outcome check = runTool(QStringLiteral("java"),
                { QStringLiteral("-jar"), QStringLiteral("/usr/share/java/epubcheck.jar"),
                    QStringLiteral("--failonwarnings"), epub },
                300000);
            EXPECT_EQ(check.status, 0) << check.output.toStdString();
            EXPECT_EQ(findings(check.output), QStringList {}) << check.output.toStdString();
        }
    }
}

// --- the browser against the application ---

// The page drawn by the application at 2 pixels per point (1224 × 1584 for Letter): dpp × zoom 2,
// reduction 0.96.
QImage appPage(const std::shared_ptr<CorePage>& page)
{
    auto root = StandInBlock::make(QStringLiteral("Root"), 0, 0, 4000, 4000);
    root->root = true;
    StandInPanel panel;
    panel.tran = std::make_shared<Transform>(2.0, 0.96, 1.0, 1.0, 0.1, 1.0, 1.0);
    root->panel = &panel;
    root->add(page);
    const auto r = page->boundary()->rect();
    const RectDouble disp(2 * r->x(), 2 * r->y(), 2 * r->x2(), 2 * r->y2());
    QImage image = whiteImage(int(disp.x2()) + 2, int(disp.y2()) + 2);
    {
        FX_GraphicContext gc(*panel.tran, 1, image);
        gc.pushClip(QStringLiteral("FX_AppBookPanel"), RectDouble::make(disp.x(), disp.y(), disp.x2(), disp.y2()));
        gc.fillRectDisp(disp, page->fillColorPage());
        gc.stack().scalePre(2.0); // as a book view's adapter scales its pages
        page->paint(gc, disp);
        gc.popClip();
    }
    root->remove(page.get());
    return image.copy(int(disp.x()), int(disp.y()), int(disp.w()), int(disp.h())).convertToFormat(QImage::Format_RGB32);
}

// The browser's screenshot of a document in a window of that size (the default: a Letter page
// at 2 pixels per point and the body's margin of 8 around it).
std::optional<QImage> browserPage(
    const QString& xhtml, const QString& shot, const QString& profile, QSize window = QSize(1240, 1600))
{
    const Outcome r = runTool(QStringLiteral("chromium"),
        { QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
            QStringLiteral("--hide-scrollbars"), QStringLiteral("--virtual-time-budget=2000"),
            QStringLiteral("--user-data-dir=") + profile,
            QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height()),
            QStringLiteral("--screenshot=") + shot, QStringLiteral("file://") + xhtml });
    QImage image(shot);
    if (r.status != 0 || image.isNull())
        return std::nullopt;
    return image.convertToFormat(QImage::Format_RGB32);
}

int channelGap(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
}

// The largest channel gap of the mean colours of the 8 × 8 blocks at (x, y) in a and (x + shift, y)
// in b.
int blockGap(const QImage& a, const QImage& b, int x, int y, int shift)
{
    if (x + shift < 0 || x + shift + 8 > b.width())
        return 255;
    int sa[3] = {}, sb[3] = {};
    for (int j = y; j < y + 8; ++j)
        for (int i = x; i < x + 8; ++i) {
            const QRgb pa = a.pixel(i, j), pb = b.pixel(i + shift, j);
            sa[0] += qRed(pa), sa[1] += qGreen(pa), sa[2] += qBlue(pa);
            sb[0] += qRed(pb), sb[1] += qGreen(pb), sb[2] += qBlue(pb);
        }
    int gap = 0;
    for (int c = 0; c < 3; ++c)
        gap = std::max(gap, std::abs(sa[c] - sb[c]) / 64);
    return gap;
}

// Where the page's cells lie, in pixels (a turned one: the square around its turning circle). The
// book view draws a word's glyphs spread over the width the layout measured at full size, the
// browser draws them at the reduced size alone (both by design), so a word's last glyphs lie up
// to 4 % of its width more to the left in the browser: blocks there may match a few pixels aside.
std::vector<QRect> textAreas(const CorePage& page)
{
    std::vector<QRect> areas;
    const auto& parts = *page.children();
    for (int i = 0; i < parts.count(); ++i) {
        const auto* cell = dynamic_cast<const Cell*>(parts.get(i).get());
        if (!cell || !cell->rect())
            continue;
        const auto r = cell->rect();
        QRectF area(2 * r->x(), 2 * r->y(), 2 * r->w(), 2 * r->h());
        if (cell->rotation() != 0) {
            const double radius = std::hypot(r->w(), r->h());
            area = QRectF(2 * cell->xMid() - radius, 2 * cell->yMid() - radius, 2 * radius, 2 * radius);
        }
        areas.push_back(area.toAlignedRect().adjusted(-4, -4, 4, 4));
    }
    return areas;
}

// The largest gap of the mean colours of 8 × 8 pixel blocks, and where it is; in text areas the
// smallest over sideways shifts of up to 10 pixels.
std::pair<int, QPoint> worstBlock(const QImage& a, const QImage& b, const std::vector<QRect>& text)
{
    std::pair<int, QPoint> worst { 0, QPoint() };
    for (int by = 0; by + 8 <= a.height(); by += 8)
        for (int bx = 0; bx + 8 <= a.width(); bx += 8) {
            const QRect block(bx, by, 8, 8);
            const bool inText
                = std::any_of(text.begin(), text.end(), [&block](const QRect& r) { return r.intersects(block); });
            int gap = blockGap(a, b, bx, by, 0);
            for (int shift = -10; inText && gap > 0 && shift <= 10; ++shift)
                gap = std::min(gap, blockGap(a, b, bx, by, shift));
            if (gap > worst.first)
                worst = { gap, QPoint(bx, by) };
        }
    return worst;
}

// The page of an unpacked export (out) as the browser draws it at 2 pixels per point: the page
// document itself for EPUB 3, whose SVG fills the window's width; for KF8, whose page is sized in
// export units, the document in a frame scaled to a tenth. Checks that the page lies at (8, 8),
// its paper colour inside and the body's white before it, and keeps the screenshot under shotName.
std::optional<QImage> browserPageOf(const QString& out, const QString& name, ExportFlavour flavour, const CorePage& page,
    const QString& shotName, const QString& profile)
{
    const auto r = page.boundary()->rect();
    const QSize size(int(2 * r->w()), int(2 * r->h()));
    QString target = out + QStringLiteral("/pages/") + name + QStringLiteral(".xhtml");
    if (flavour == ExportFlavour::Kf8) {
        // The frame's own body margin of 8, scaled, is the last 0.8 of the 8 pixels.
        const QString frame = out + QStringLiteral("/pages/") + name + QStringLiteral("-frame.html");
        EXPECT_TRUE(putFile(frame,
            QStringLiteral("<!DOCTYPE html><html><head><style>html,body{margin:0;background:#fff}iframe{border:0;"
                           "position:absolute;left:7.2px;top:7.2px;width:%1px;height:%2px;transform:scale(0.1);"
                           "transform-origin:0 0}</style></head><body><iframe scrolling=\"no\" src=\"%3.xhtml\">"
                           "</iframe></body></html>")
                .arg(size.width() * 10)
                .arg(size.height() * 10)
                .arg(name)
                .toUtf8()));
        target = frame;
    }
    const auto shot = browserPage(target, shotName, profile, size + QSize(16, 16));
    if (!shot)
        return std::nullopt;
    EXPECT_EQ(shot->size(), size + QSize(16, 16));
    // The far edge is not probed outside: under load it now and then lies a few pixels further out
    // (the browser's rounding of the scaled page); the frame's scaling blends its last pixel row.
    const VnlColor fill = page.fillColorPage();
    const QRgb paper = qRgb(fill.red(), fill.green(), fill.blue());
    EXPECT_LE(channelGap(shot->pixel(8, 8), paper), 1);
    EXPECT_LE(channelGap(shot->pixel(size.width() + 6, size.height() + 6), paper), 1);
    EXPECT_EQ(shot->pixel(7, 7), qRgb(255, 255, 255));
    return shot->copy(8, 8, size.width(), size.height());
}

// The browser's page against the application's: 8 × 8 block means within 40 (in text areas at
// the best sideways shift), the probes within 16.
void expectTheSameDrawing(
    const QImage& browser, const std::shared_ptr<CorePage>& page, const std::vector<Probe>& probes, const QString& name)
{
    const QImage app = appPage(page);
    browser.save(paintedImagePath(QStringLiteral("export-") + name + QStringLiteral("-browser")));
    app.save(paintedImagePath(QStringLiteral("export-") + name + QStringLiteral("-app")));
    const auto [gap, where] = worstBlock(browser, app, textAreas(*page));
    std::cout << name.toStdString() << ": largest block gap " << gap << " at " << where.x() << ", " << where.y()
              << "; drawings kept at " << paintedImagePath(QStringLiteral("export-") + name).toStdString()
              << "-{browser,app}.png\n";
    EXPECT_LE(gap, 40) << "block at " << where.x() << ", " << where.y();
    for (const Probe& p : probes) {
        const int x = int(p.x * 2), y = int(p.y * 2);
        EXPECT_LE(channelGap(browser.pixel(x, y), app.pixel(x, y)), 16) << "probe " << p.x << ", " << p.y;
    }
}

QString pageName(int n)
{
    return QStringLiteral("page%1").arg(n + 1, 4, 10, QLatin1Char('0'));
}

TEST_F(EpubRichBook, TheBrowserDrawsTheExportedPagesAsTheApplicationDoes)
{
    if (!have(QStringLiteral("chromium")))
        GTEST_SKIP() << "chromium is not installed";
    const QString out = unpack(exportOf(ExportFlavour::Epub3), QStringLiteral("browse"));
    const QString profile = dir.path() + QStringLiteral("/profile");
    // First and last page and one of each kind the export writes as the application draws it.
    const std::pair<int, std::vector<Probe>> pages[] = { { 0, {} }, { 1, RichBook::shapeProbes() }, { 2, {} },
        { 3, RichBook::pictureProbes() }, { 5, {} }, { pageCount - 1, RichBook::pictureProbes() } };
    for (const auto& [n, probes] : pages) {
        SCOPED_TRACE(n + 1);
        const QString name = pageName(n);
        const auto page = book->pages().at(n);
        const auto browser = browserPageOf(out, name, ExportFlavour::Epub3, *page,
            dir.path() + QLatin1Char('/') + name + QStringLiteral("-browser.png"), profile);
        ASSERT_TRUE(browser);
        expectTheSameDrawing(*browser, page, probes, name);
    }

    // The comparison tells a missing picture, a word on the wrong line and a wrong fill apart.
    const QString pictures = QString::fromUtf8(fileBytes(out + QStringLiteral("/pages/page0004.xhtml")));
    const QString shapes = QString::fromUtf8(fileBytes(out + QStringLiteral("/pages/page0002.xhtml")));
    QString moved = pictures;
    const QRegularExpression word(QStringLiteral("(<text x=\"[0-9.]+\" y=\")([0-9.]+)(\"[^>]*>Pictures</text>)"));
    const auto m = word.match(moved);
    ASSERT_TRUE(m.hasMatch());
    moved.replace(m.capturedStart(), m.capturedLength(),
        m.captured(1) + QString::number(m.captured(2).toDouble() + 170.0, 'f', 3) + m.captured(3));
    QString recoloured = shapes;
    recoloured.replace(QStringLiteral("fill=\"#4682B4\""), QStringLiteral("fill=\"#4682C8\""));
    const struct {
        const char* fault;
        QString page;
        int pageIndex;
        Probe probe;
    } faults[] = {
        { "missing picture", QString(pictures).replace(QStringLiteral("image-shared.png"), QStringLiteral("none.png")), 3,
            { 75, 68 } },
        { "word on the wrong line", moved, 3, { -1, -1 } },
        { "wrong fill", recoloured, 1, { 150, 100 } },
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.fault);
        const QString path = out + QStringLiteral("/pages/fault.xhtml");
        ASSERT_TRUE(putFile(path, f.page.toUtf8()));
        const auto shot = browserPage(path, dir.path() + QStringLiteral("/fault.png"), profile);
        ASSERT_TRUE(shot);
        const QImage browser = shot->copy(8, 8, 1224, 1584);
        const QImage app = appPage(book->pages().at(f.pageIndex));
        if (f.probe.x < 0)
            EXPECT_GT(worstBlock(browser, app, textAreas(*book->pages().at(f.pageIndex))).first, 40);
        else
            EXPECT_GT(channelGap(browser.pixel(int(f.probe.x * 2), int(f.probe.y * 2)),
                          app.pixel(int(f.probe.x * 2), int(f.probe.y * 2))),
                16);
    }
}

// The pages where the export and the view used to part, in both flavours.
class EpubAgreement : public ExportedPackage {
protected:
    void SetUp() override
    {
        PackagedFaces::SetUp();
        AgreementBooks books;
        ASSERT_NO_FATAL_FAILURE(reopen(books.pack));
    }
};

TEST_F(EpubAgreement, TheBrowserDrawsTurnedTranslucentAndUnfilledPartsAndLandscapePagesAsTheApplicationDoes)
{
    if (!have(QStringLiteral("chromium")))
        GTEST_SKIP() << "chromium is not installed";
    const QString profile = dir.path() + QStringLiteral("/profile");
    const struct {
        int book, page;
        std::vector<Probe> probes;
    } pages[] = { { 0, 0, AgreementBooks::turnedProbes() }, { 0, 1, AgreementBooks::translucentProbes() },
        { 0, 2, AgreementBooks::unsetProbes() }, { 1, 0, AgreementBooks::landscapeProbes() } };
    for (const auto flavour : { ExportFlavour::Epub3, ExportFlavour::Kf8 }) {
        const QString kind = flavour == ExportFlavour::Epub3 ? QStringLiteral("epub3") : QStringLiteral("kf8");
        SCOPED_TRACE(kind.toStdString());
        QString out[2];
        for (int b = 0; b < 2; ++b)
            out[b] = unpack(exportOf(bookAt(b), flavour), QStringLiteral("%1-%2").arg(kind).arg(b));
        for (const auto& [b, n, probes] : pages) {
            SCOPED_TRACE(QStringLiteral("book %1 page %2").arg(b + 1).arg(n + 1).toStdString());
            const auto page = bookAt(b).pages().at(n);
            const QString name = QStringLiteral("agreement-%1-%2-").arg(kind).arg(b + 1) + pageName(n);
            const auto browser = browserPageOf(
                out[b], pageName(n), flavour, *page, dir.path() + QLatin1Char('/') + name + QStringLiteral(".png"), profile);
            ASSERT_TRUE(browser);
            expectTheSameDrawing(*browser, page, probes, name);
        }
    }
}

} // namespace
} // namespace varnel::testing
