/*
 * Builds in memory a package with fixed identifiers and known contents, and puts the font files
 * and the earlier archive that go with it into a temporary folder. The free functions make single
 * pieces: styles, tokens at the end of a canvas, framed parts and paths. The SampleDocument
 * constructor registers the faces first, then builds the two books, and last calls shift33 on the
 * cells that newCell gathered on the way. Pictures and image parts are gathered in public vectors
 * too, where a test can reach them. The destructor detaches the package's expressions while the
 * members are still alive.
 */
#pragma once

#include "common/FakeFontManager.h"
#include "common/FakePlatformImage.h"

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
#include "draw/AbsExtFont.h"
#include "expr/Security.h"
#include "expr/Value.h"
#include "file/PackageBuilder.h"
#include "geom/Boundary.h"
#include "geom/FrameBoundary.h"
#include "style/BookStyle.h"
#include "style/GraphStyle.h"
#include "style/PageSizeStyle.h"
#include "style/ParagStyle.h"
#include "style/TextStyle.h"
#include "text/BottomLine.h"
#include "text/ExpToken.h"
#include "text/PadTokens.h"
#include "text/ParagToken.h"
#include "text/TextCanvas.h"
#include "text/TextStream.h"
#include "text/VisibleLine.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

#include <memory>
#include <utility>
#include <vector>

namespace varnel::testing {

// A fixed identifier of kind prefix: the prefix and a version 4 UUID ending in n.
inline QString fixedId(const char* prefix, int n)
{
    // The number is padded with zeros to twelve decimal digits, so fixedId("page", 3) gives
    // page-00000000-0000-4000-8000-000000000003. Two calls with the same prefix and number give
    // the same identifier, so callers must not reuse a pair for two parts.
    return QString::fromLatin1(prefix)
        + QStringLiteral("-00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

inline VnlColor rgb(int r, int g, int b, int a = 255)
{
    return VnlColor(r, g, b, a);
}

// The parameters are ordered for the callers, with the colour last, while newFragmentStyle takes
// the colour before the size. What a caller leaves out is inherited, and both spacings are
// inherited in every case.
inline std::shared_ptr<FragmentStyle> spanStyle(
    const QString& font, double size, int32_t underline = Inherit::underline, OptColor color = std::nullopt)
{
    return FragmentStyle::newFragmentStyle(
        font, color, size, Inherit::wordSpace, Inherit::charSpace, underline);
}

// Appends the tokens of text (line feeds give paragraph marks) at the end of the canvas's text.
inline void appendText(TextCanvas& canvas, const QString& text, std::shared_ptr<TextStyle> style)
{
    TextStream stream(text, std::move(style));
    while (!stream.atEnd()) {
        const auto token = stream.nextToken();
        // The last visible line is looked up again for each token, so the loop keeps inserting at
        // the end even when an inserted token changes which line is last. Going in before the
        // right pad keeps that pad behind the text.
        VisibleLine* line = canvas.bottomLine()->prevVisLine();
        token->insertYourselfBefore(*line->rightPad(), *line);
    }
}

// Puts a token made elsewhere in the same place as appendText would, for tokens such as
// expressions that don't come out of a text stream.
inline void appendToken(TextCanvas& canvas, const std::shared_ptr<VisibleToken>& token)
{
    VisibleLine* line = canvas.bottomLine()->prevVisLine();
    token->insertYourselfBefore(*line->rightPad(), *line);
}

// Gives the part a rectangular frame and its identifier, and hands back the same pointer with its
// concrete type, so the call can be nested in an add or a clip. The boundaries are made with a raw
// pointer to the part they belong to.
template <class P>
std::shared_ptr<P> framed(
    std::shared_ptr<P> part, const QString& id, double x, double y, double x2, double y2)
{
    part->boundary(FrameBoundary::make(part.get(), RectBoundary::make(part.get(), x, y, x2, y2)));
    part->identifier(id);
    return part;
}

// The number sets both the identifier and the row: box 1 spans y 330 to 350 and box 5 spans 450 to
// 470, so boxes with different numbers are 20 high, 10 apart and don't overlap. An empty name is
// the default.
inline std::shared_ptr<CheckBox> box(int n, std::shared_ptr<DataType> value, const QString& name = QString())
{
    auto b = framed(std::make_shared<CheckBox>(), fixedId("check", n), 10, 300 + 30 * n, 30, 320 + 30 * n);
    b->value(std::move(value));
    b->name(name);
    b->security(CheckboxSecurity::securityForCode(QStringLiteral("CBS3")));
    return b;
}

// The first subpath is closed and the second is left open, so a writer meets both endings. Each
// subpath has to be started before its segments are appended. The segments cover move, line,
// quadratic and cubic, with one fractional coordinate among them.
inline std::shared_ptr<Path> twoSubpaths(const QString& id)
{
    auto path = Path::brandNew();
    path->identifier(id);
    path->startNewSubpath();
    path->appendSegment(MoveSegment::make(10, 10));
    path->appendSegment(LineSegment::make(60, 10));
    path->appendSegment(std::make_shared<QuadSegment>(80, 20, 60, 40));
    path->closeSubpath();
    path->startNewSubpath();
    path->appendSegment(MoveSegment::make(100, 100));
    path->appendSegment(std::make_shared<CubicSegment>(110, 90, 130, 90, 140, 100.5));
    return path;
}

// The package every writer test saves: two books (the second with all-inherit cell and graph
// styles), a page with its own graph style, a placeholder page, every kind of part, text with
// styled spans, a named expression token, an empty paragraph and a tab, and faces both from
// disk and from a previous file, all with fixed identifiers. `variant` changes one word of text,
// for a second content that differs.
struct SampleDocument {
    // Declared first and so destroyed last: the folder and its font files outlive the package and
    // the file descriptor that refer to them.
    QTemporaryDir dir;
    std::shared_ptr<FakePlatformFactory> factory = std::make_shared<FakePlatformFactory>();
    // Needs the factory, so it has to stay declared after it; the fonts pointer below needs the
    // package in turn.
    std::shared_ptr<CorePackage> pack = CorePackage::brandNew(factory);
    // Not owned: it points into the package's own font manager. The unchecked cast holds as long
    // as the factory is the fake one, whose manager is a FakeFontManager.
    FakeFontManager* fonts = static_cast<FakeFontManager*>(pack->fontManager());
    std::shared_ptr<FileDesc> previous;
    std::vector<std::shared_ptr<FakePlatformImage>> images;
    std::vector<std::shared_ptr<Cell>> cells;
    std::vector<std::shared_ptr<CoreImage>> imageParts;

    // The length is given because the text has a zero byte inside, where a plain C string would
    // end. Here 15 letters and spaces plus 3 control bytes make 18, and 40 repeats make 720 bytes;
    // the embedded face below has 15 times 30, or 450.
    static QByteArray diskFaceBytes() { return QByteArray("disk face bytes\0\1\2", 18).repeated(40); }
    static QByteArray embeddedFaceBytes() { return QByteArray("embedded face\0\xff", 15).repeated(30); }

    explicit SampleDocument(int variant = 0)
    {
        // The faces come before the books, whose styles name them. The shift33 calls come last,
        // when the text and the chain between the first two cells are in place.
        registerFaces();
        buildFirstBook(variant);
        buildSecondBook();
        for (const auto& cell : cells)
            cell->shift33(nullptr);
    }

    // Runs in the destructor's body, where the package and its cells still exist; the members are
    // released afterwards.
    ~SampleDocument() { pack->removeYourExp(*pack); }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // The builder of a package opened from the previous file.
    PackageBuilder builder() const { return PackageBuilder(pack, previous, false); }

    void registerFaces()
    {
        // The subfolder has to exist before the file is opened, as QFile creates no folders.
        QDir(dir.path()).mkpath(QStringLiteral("faces"));
        const QString diskPath = path(QStringLiteral("faces/Disk-Face.ttf"));
        QFile disk(diskPath);
        if (disk.open(QIODevice::WriteOnly))
            disk.write(diskFaceBytes());
        // Closing writes out what is still buffered, so the copy made below from this path gets
        // the full bytes.
        disk.close();
        fonts->records[QStringLiteral("Disk Face")]
            = std::make_shared<AbsExtFont>(QStringLiteral("Disk-Face.ttf"), diskPath,
                QStringLiteral("Disk Face"), AbsExtFont::userSource(), diskFaceBytes(), false);
        const QString anotherPath = path(QStringLiteral("faces/Another-Face.ttf"));
        QFile::copy(diskPath, anotherPath);
        fonts->records[QStringLiteral("Another Face")]
            = std::make_shared<AbsExtFont>(QStringLiteral("Another-Face.ttf"), anotherPath,
                QStringLiteral("Another Face"), AbsExtFont::packagedSource(), diskFaceBytes(), false);
        // This face has no file of its own on disk. Its record names an entry of the earlier
        // archive, so the name must match the one given to zip_file_add below.
        fonts->records[QStringLiteral("Embedded Face")] = std::make_shared<AbsExtFont>(
            QStringLiteral("fonts/Embedded Face.ttf"), AbsExtFont::zipStreamPath(),
            QStringLiteral("Embedded Face"), AbsExtFont::embeddedSource(), embeddedFaceBytes(), true);
        fonts->sources[QStringLiteral("Embedded Face")] = AbsExtFont::userSource();
        fonts->embeddedFonts << QStringLiteral("Embedded Face");
        // The file the package was opened from, holding the embedded face.
        previous = FileDesc::newDesc(path(QStringLiteral("previous.vnl")));
        int error = 0;
        zip_t* z = zip_open(
            QFile::encodeName(previous->fullPath()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        // libzip doesn't copy the buffer and reads it when the archive is closed, so the bytes
        // must live until zip_close. The final 0 tells it not to free them, as they belong to this
        // array.
        static const QByteArray bytes = embeddedFaceBytes();
        zip_source_t* src
            = zip_source_buffer(z, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        zip_file_add(z, "fonts/Embedded Face.ttf", src, ZIP_FL_ENC_UTF_8);
        zip_close(z);
    }

    std::shared_ptr<CorePage> newPage(CoreBook& book, int n)
    {
        auto page = book.addNewPage();
        page->identifier(fixedId("page", n));
        return page;
    }

    // The cell is added to the page and also recorded in cells, which is how the constructor finds
    // it later. A cell made without this method would miss the shift33 call.
    std::shared_ptr<Cell> newCell(CorePage& page, int n, double x, double y, double x2, double y2)
    {
        auto cell = Cell::brandNew(x, y, x2, y2);
        cell->identifier(fixedId("text", n));
        cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, rgb(0, 0, 0), 1.0, 1.0));
        page.add(cell);
        cells.push_back(cell);
        return cell;
    }

    std::shared_ptr<CoreImage> newImage(int n, double x, double y, double x2, double y2)
    {
        // Six pixels of opaque blue-grey with one half-transparent red among them, so that a lost
        // alpha value or a swapped colour channel shows up in a comparison.
        ArgbPixels pixels = ArgbPixels::filled(3, 2, 0xff336699u);
        pixels.at(1, 1) = 0x80ff0000u;
        auto picture = std::make_shared<FakePlatformImage>(pixels);
        images.push_back(picture);
        // The picture and the part get the same identifier. Unlike newCell, this leaves adding the
        // part to a page to the caller, since its clip is set first.
        auto part
            = framed(CoreImage::vnlNew(picture, fixedId("image", n)), fixedId("image", n), x, y, x2, y2);
        imageParts.push_back(part);
        return part;
    }

    void buildFirstBook(int variant)
    {
        auto book = CoreBook::brandNew();
        // The ampersand and the angle brackets have to be escaped in XML, so the name tests the
        // writer's attribute escaping.
        book->name(QStringLiteral("First & <Book>"));
        book->bookStyle(
            BookStyle::newBookStyle(2, QStringLiteral("vert"), 12.5, 7)); // view outside the table
        book->pageSizeStyle(AbsPageSizeStyle::newPageSizeStyle(
            QStringLiteral("Custom"), std::nullopt, AbsPageSizeStyle::notApplicable, 500, 700.25));
        pack->add(book);
        // Clears the pages the book already has, so that those left are the ones newPage gives
        // fixed identifiers.
        for (const auto& p : book->pages())
            book->removePage(p.get());

        // Page 1: the shapes, a page style of its own, the text.
        auto page = newPage(*book, 1);
        page->graphStyle(
            GraphStyle::newGraphStyle(rgb(250, 235, 215), std::nullopt, Inherit::lineThickness, 1.0));
        // The unit rectangle passed to brandNew is a placeholder, replaced at once by the frame
        // from 10, 20 to 110, 70. The other shapes made with brandNew(0, 0, 1, 1) work the same
        // way.
        auto rect = framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 1), 10, 20, 110, 70);
        rect->graphStyle(GraphStyle::newGraphStyle(rgb(1, 2, 3, 128), rgb(255, 0, 0), 0.5, 0.25));
        page->add(rect);
        auto ellipse = framed(EllipsePart::brandNew(0, 0, 1, 1), fixedId("ellipse", 1), 5, 5, 15.5, 25);
        ellipse->graphStyle(GraphStyle::inheritGraphStyle());
        ellipse->rotation(45);
        page->add(ellipse);
        // The end point has one very large and one very small coordinate, which a writer must
        // print without losing the value. The style is taken from the rectangle, so several parts
        // refer to the same one.
        auto line = framed(std::make_shared<LinePart>(), fixedId("line", 1), 0, 0, 1.0E7, 1.0E-4);
        line->graphStyle(rect->graphStyle());
        page->add(line);
        auto path = twoSubpaths(fixedId("path", 1));
        path->graphStyle(GraphStyle::newGraphStyle(std::nullopt, rgb(0, 128, 0), 2.0, Inherit::opacity));
        page->add(path);

        auto named = newCell(*page, 1, 10, 20, 110, 70);
        named->rotation(30);
        named->name(QStringLiteral("Total"));
        named->textStyle33(CellStyle::newCellStyle(QStringLiteral("Disk Face"), rgb(10, 20, 30), 12,
            Inherit::wordSpace, Inherit::charSpace, Inherit::underline, ParagStyle::alignCenter, 14.5,
            CellStyle::alignBottom));
        named->security(CellSecurity::securityForCode(QStringLiteral("CS2")));
        auto next = newCell(*page, 2, 10, 100, 210, 400);
        named->chainTo(*next);
        TextCanvas& canvas = *named->textCanvas();
        const auto plain = FragmentStyle::nullFragmentStyle();
        const auto bold
            = spanStyle(QStringLiteral("Embedded Face"), 14, TextStyle::underlined, rgb(200, 100, 0));
        const auto other = spanStyle(QStringLiteral("Another Face"), 9, TextStyle::notUnderlined);
        // Zero gives the standard text and any other number gives the changed word, with the rest
        // of the document staying the same.
        appendText(
            canvas, variant == 0 ? QStringLiteral("Two words ") : QStringLiteral("Two changed "), plain);
        appendText(canvas, QStringLiteral("styled"), bold);
        appendText(canvas, QStringLiteral(" plain\tafter "), plain);
        auto exp = ExpToken::make(QStringLiteral("1+2"), plain);
        appendToken(canvas, exp);
        exp->name(QStringLiteral("sum"));
        // The two line feeds in a row leave an empty paragraph between the two with text.
        appendText(canvas, QStringLiteral(" tail\n\nnext <&> paragraph "), plain);
        // No record is registered under this name, so the document also holds a span whose face
        // the font manager doesn't know.
        appendText(canvas, QStringLiteral("unknown"), spanStyle(QStringLiteral("Unknown Face"), 8));
        appendText(canvas, QStringLiteral(" face"), other);
        // The last paragraph has a style of its own; the empty one before it inherits.
        VisibleToken* last = nullptr;
        // Walks all tokens and keeps the last paragraph mark. The line feeds appended above give
        // at least one, so the pointer is set when it is used below.
        for (VisibleToken* t = canvas.firstToken(); t; t = t->nextVisToken()) {
            if (t->isParag())
                last = t;
        }
        // Sets just the character spacing and the alignment; the other values are inherited.
        last->textStyle33(
            ParagStyle::newParagStyle(QString(Inherit::fontName), std::nullopt, Inherit::fontSize,
                Inherit::wordSpace, 2.5, Inherit::underline, ParagStyle::alignJustify, Inherit::lineSpace));

        // Page 2: the images, the groups and the check boxes.
        auto second = newPage(*book, 2);
        auto clippedByRect = newImage(1, 20, 30, 220, 130);
        // This clip lies wholly inside its image, while the path used for the next image reaches
        // beyond that image's 50 by 50 frame.
        clippedByRect->clip(framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 2), 25, 35, 200, 120));
        second->add(clippedByRect);
        auto clippedByPath = newImage(2, 0, 0, 50, 50);
        clippedByPath->rotation(-90);
        clippedByPath->clip(twoSubpaths(fixedId("path", 2)));
        second->add(clippedByPath);

        auto outer = Group::brandNew();
        outer->identifier(fixedId("group", 1));
        auto inner = Group::brandNew();
        inner->identifier(fixedId("group", 2));
        inner->add(framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 3), 0, 0, 10, 10));
        inner->add(framed(EllipsePart::brandNew(0, 0, 1, 1), fixedId("ellipse", 2), 20, 0, 30, 10));
        // The inner group goes in before the rectangle, so the outer group's children are a group
        // followed by a plain part.
        outer->add(inner);
        auto after = framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 4), 0, 40, 10, 50);
        after->graphStyle(rect->graphStyle());
        outer->add(after);
        second->add(outer);

        second->add(box(1, Undefined::instance()));
        second->add(box(2, Bool::TRUE(), QStringLiteral("agreed")));
        second->add(box(3, Expression::make(QStringLiteral("1 > 0")), QStringLiteral("computed")));
        auto radio = std::make_shared<RadioGroup>();
        radio->identifier(fixedId("radio", 1));
        // The numbers go on from the boxes above, which keeps the identifiers distinct and puts
        // these two in the rows below.
        radio->add(box(4, Bool::FALSE(), QStringLiteral("left")));
        radio->add(box(5, Bool::TRUE(), QStringLiteral("right")));
        second->add(radio);

        auto placeholder = newPage(*book, 3);
        placeholder->placeholder(true);
        placeholder->add(framed(RectPart::brandNew(0, 0, 1, 1), fixedId("rect", 5), 0, 0, 1, 1));
    }

    void buildSecondBook()
    {
        auto book = CoreBook::brandNew();
        book->name(QStringLiteral("Second"));
        book->cellStyle(CellStyle::nullCellStyle());
        book->graphStyle(GraphStyle::inheritGraphStyle());
        book->graphPageStyle(GraphStyle::inheritGraphStyle());
        pack->add(book);
        for (const auto& p : book->pages())
            book->removePage(p.get());
        // Page and cell numbers continue from the first book, as identifiers must differ across
        // the whole package and not just within a book.
        auto page = newPage(*book, 4);
        auto cell = newCell(*page, 3, 0, 0, 100, 100);
        cell->textStyle33(CellStyle::newCellStyle(QString(Inherit::fontName), std::nullopt, Inherit::fontSize,
            Inherit::wordSpace, Inherit::charSpace, Inherit::underline, Inherit::alignmentHorz,
            Inherit::lineSpace, CellStyle::alignBottom));
        appendText(
            *cell->textCanvas(), QStringLiteral("second book"), spanStyle(QStringLiteral("Disk Face"), 12));
    }
};

} // namespace varnel::testing
