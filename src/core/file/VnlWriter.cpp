/*
 * Builds two XML trees in memory while a package is walked: the content document with its styles
 * and books, and the manifest with its fonts and images. The write calls share a cursor: writeBook
 * sets the current book, writePage the current page and container, writeGroup and endGroup move
 * the container down and up, and writeCell sets the cell that writeTextCanvas fills. A style is
 * defined in the styles section when something first uses it, and the user keeps just the returned
 * name. Chain links between cells are written at once but checked at the end of the book.
 * saveFontsToZipFile comes last, since it prints both trees into package entries.
 */
#include "file/VnlWriter.h"

#include "base/LogCodes.h"
#include "base/Util.h"
#include "base/VnlXmlDocument.h"
#include "base/VnlXmlTag.h"
#include "doc/Cell.h"
#include "doc/Chain.h"
#include "doc/CheckBox.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "doc/Group.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "draw/AbsExtFont.h"
#include "draw/AbsFontManager.h"
#include "expr/Value.h"
#include "file/PackageBuilder.h"
#include "geom/PathBoundary.h"
#include "style/BookStyle.h"
#include "style/GraphStyle.h"
#include "style/PageSizeStyle.h"
#include "style/ParagStyle.h"
#include "style/TextStyle.h"
#include "text/ExpToken.h"
#include "text/PadTokens.h"
#include "text/ParagToken.h"
#include "text/TextCanvas.h"
#include "text/TokenSpan.h"
#include "text/VisibleLine.h"

#include <QHash>

#include <functional>
#include <unordered_map>

namespace varnel {

namespace {

// Builds a tag in the varnel namespace. The text goes through fromLatin1, so tag names have to
// stay within Latin-1.
VnlXmlNameSpace_Tag v(const char* local)
{
    return VnlXmlNameSpace_Tag(QString::fromLatin1(local), &VnlNamespaces::varnel());
}

VnlXmlNameSpace_Tag svg(const char* local)
{
    return VnlXmlNameSpace_Tag(QString::fromLatin1(local), &VnlNamespaces::svg());
}

// A tag without a namespace, used for the manifest's item elements and their attributes.
VnlXmlNameSpace_Tag bare(const char* local)
{
    return VnlXmlNameSpace_Tag(QString::fromLatin1(local));
}

// One shared tag for the xml:id attribute, built on first use, since parts, groups and pages need
// it over and over.
const VnlXmlNameSpace_Tag& xmlId()
{
    static const VnlXmlNameSpace_Tag tag(QStringLiteral("id"), &VnlNamespaces::xml());
    return tag;
}

// The text a book writes for a style that has no definition: the readers take it as all-inherit.
const QString& nullName()
{
    static const QString name = QStringLiteral("NULL");
    return name;
}

// Both tables are indexed by Family, so their order has to follow that enumeration: text,
// paragraph, cell, graphic, book, page. The prefixes must differ from one another, because each
// family counts separately and the names share one styles section: P1 is a paragraph style and PS1
// a page style.
const char* const familyText[] = { "text", "paragraph", "cell", "graphic", "book", "page" };
const char* const familyPrefix[] = { "T", "P", "C", "G", "B", "PS" };

// True when none of the four properties that writeGraphicStyle emits is set. The two must stay in
// step: a property added there but not here would be lost for a style that sets nothing else, as
// such a style gets no definition.
bool graphInheritsAll(const GraphStyle& s)
{
    return !s.fillColor() && !s.lineColor() && s.opacity() == Inherit::opacity
        && s.lineThickness() == Inherit::lineThickness;
}

// Passes -1 where number() passes precision_, so path coordinates and opacity do not depend on the
// precision chosen for this writer.
QString shortest(double value)
{
    return Util::doubleToString(value, -1);
}

} // namespace

// Lays down the skeleton of both documents, so that later calls only append to elements that
// already exist.
VnlWriter::VnlWriter(PackageBuilder& builder, std::shared_ptr<const FileDesc> sourceFile, bool jpegImages,
    float jpegQuality, std::shared_ptr<const FileDesc> targetFile)
    : AbsVnlWriter(builder, std::move(sourceFile), jpegImages, jpegQuality, std::move(targetFile))
    , contentDocument_(std::make_unique<VnlXmlDocument>())
    , manifestDocument_(std::make_unique<VnlXmlDocument>())
{
    writeOwnAttributes_ = true;
    initWriteFlag();

    documentElement_ = VnlXmlElement::newElement(v("document"));
    documentElement_->addNameSpaceDeclaration(VnlNamespaces::varnel());
    documentElement_->addNameSpaceDeclaration(VnlNamespaces::xml());
    documentElement_->addNameSpaceDeclaration(VnlNamespaces::svg());
    contentDocument_->setRoot(documentElement_);

    // The font and image lists are created empty and in this order; addToManifestFont and
    // addToManifestImage fill them later, in whatever order the calls come.
    manifestElement_ = VnlXmlElement::newElement(v("manifest"));
    manifestElement_->addNameSpaceDeclaration(VnlNamespaces::varnel());
    manifestDocument_->setRoot(manifestElement_);
    fontListElement_ = VnlXmlElement::newElement(v("font-list"));
    imageListElement_ = VnlXmlElement::newElement(v("image-list"));
    manifestElement_->appendChild(fontListElement_);
    manifestElement_->appendChild(imageListElement_);

    auto version = VnlXmlElement::newElement(v("version"));
    setAttribute(*version, v("vnl-version"), QStringLiteral("1.00"));
    documentElement_->appendChild(version);
    // The styles element is attached ahead of the package element, so definitions stand before
    // their uses in the output even though they are added while the books are being written.
    stylesElement_ = VnlXmlElement::newElement(v("styles"));
    documentElement_->appendChild(stylesElement_);
    packageElement_ = VnlXmlElement::newElement(v("package"));
    documentElement_->appendChild(packageElement_);
    saveImages_ = true;
}

// Destroying the unique_ptr members needs the full VnlXmlDocument type, which is included here.
VnlWriter::~VnlWriter() = default;

QString VnlWriter::number(double value) const
{
    return Util::doubleToString(value, precision_);
}

// --- parts ---

std::shared_ptr<VnlXmlElement> VnlWriter::appendPart(const VnlXmlNameSpace_Tag& tag, const Part& part)
{
    auto element = VnlXmlElement::newElement(tag);
    if (containerElement_)
        containerElement_->appendChild(element);
    setAttribute(*element, xmlId(), part.identifier());
    return element;
}

// Writes the two corners rather than a width and height. A part without a boundary gets four
// zeros, so the attributes are present in either case.
void VnlWriter::writeBoundaryXandX2(VnlXmlElement& element, const Part& part)
{
    const Boundary* b = part.boundary().get();
    setAttribute(element, v("x"), number(b ? b->x() : 0.0));
    setAttribute(element, v("x2"), number(b ? b->x2() : 0.0));
    setAttribute(element, v("y"), number(b ? b->y() : 0.0));
    setAttribute(element, v("y2"), number(b ? b->y2() : 0.0));
}

void VnlWriter::writeRotation(VnlXmlElement& element, const Part& part)
{
    setAttribute(element, v("rotation"), number(part.rotation()));
}

void VnlWriter::writeBoundaryXandX2andRotation(VnlXmlElement& element, const Part& part)
{
    writeBoundaryXandX2(element, part);
    writeRotation(element, part);
}

// Writes the rotation a second time in SVG form, around the centre of the part. An angle of 30
// around the point 50, 20 gives "rotate(30,50, 20)". An unrotated part gets no transform, while
// writeRotation still records its zero.
void VnlWriter::writeTransform(VnlXmlElement& element, const Part& part)
{
    if (part.rotation() == 0.0)
        return;
    setAttribute(element, svg("transform"),
        QStringLiteral("rotate(") + number(part.rotation()) + QLatin1Char(',') + number(part.xMid())
            + QStringLiteral(", ") + number(part.yMid()) + QLatin1Char(')'));
}

// No attribute is written when the style is missing or inherits everything.
void VnlWriter::writeGraphStyleOf(VnlXmlElement& element, const Part& part)
{
    if (const auto name = writeGraphicStyle(part.graphStyle()))
        setAttribute(element, v("graph-style"), *name);
}

// Shared by rectangle, ellipse and line, which differ in the tag alone: two corners and a rotation
// describe each of them.
void VnlWriter::writeTwoPoint(const VnlXmlNameSpace_Tag& tag, Part& part)
{
    const auto element = appendPart(tag, part);
    writeGraphStyleOf(*element, part);
    writeBoundaryXandX2andRotation(*element, part);
}

void VnlWriter::writeRectPart(RectPart& rect)
{
    writeTwoPoint(v("rectangle"), rect);
}

void VnlWriter::writeEllipse(EllipsePart& ellipse)
{
    writeTwoPoint(v("ellipse"), ellipse);
}

void VnlWriter::writeLine(LinePart& line)
{
    writeTwoPoint(v("line"), line);
}

// Starts a book and makes it the target for the pages that follow. Unlike parts, which leave out
// an attribute when they have no style, a book writes the null name for its text and graphic
// styles. Book and page size styles fall back to defaults, so those two attributes name a real
// definition.
void VnlWriter::writeBook(CoreBook& book)
{
    book_ = &book;
    bookElement_ = VnlXmlElement::newElement(v("book"));
    setAttribute(*bookElement_, v("name"), book.name());
    setAttribute(*bookElement_, v("text-style"), writeCellStyle(book.cellStyle()).value_or(nullName()));
    setAttribute(*bookElement_, v("book-style"), writeBookStyle(book));
    setAttribute(*bookElement_, v("page-style"), writePageSizeStyle(book));
    setAttribute(
        *bookElement_, v("page-graph-style"), writeGraphicStyle(book.graphPageStyle()).value_or(nullName()));
    setAttribute(
        *bookElement_, v("part-graph-style"), writeGraphicStyle(book.graphStyle()).value_or(nullName()));
    packageElement_->appendChild(bookElement_);
}

// Links are settled for each book separately, because an identifier has to be unique only among
// the cells of one book.
void VnlWriter::writeBookEnd(CoreBook&)
{
    settleChainLinks();
}

// Drops the chained-to attributes that a reader could not resolve to exactly one cell, or that
// would give a cell two predecessors or close a loop. It works on the raw cell pointers gathered
// by writeCell, so those cells must still be alive when it runs.
void VnlWriter::settleChainLinks()
{
    // The reader links each chain to the cell of its book with that identifier.
    QHash<QString, const Cell*> named;
    for (const Cell* cell : writtenCells_) {
        const auto it = named.constFind(cell->identifier());
        // A second cell with the same identifier turns the entry into null, and further ones leave
        // it null, so an ambiguous identifier matches no cell in the test below.
        named.insert(cell->identifier(), it == named.constEnd() ? cell : nullptr);
    }
    std::unordered_map<const Cell*, const Cell*> upperOf; // the links kept, by lower cell
    for (const ChainLink& link : chainLinks_) {
        // The lower cell must have been written in this batch under an unambiguous identifier, and
        // must not have a predecessor yet. When two cells chain to the same one, the link written
        // first wins.
        bool keep = named.value(link.lower->identifier()) == link.lower && !upperOf.count(link.lower);
        // Climbs from the upper cell through the links kept so far and rejects the link if it
        // meets the lower cell. With A to B already kept, B to A starts at B, climbs to A, finds
        // the lower cell and is dropped. A cell chained to itself fails at the first step. The
        // climb ends because the kept links never form a loop.
        for (const Cell* c = link.upper; keep && c;) {
            keep = c != link.lower;
            const auto up = upperOf.find(c);
            c = up == upperOf.end() ? nullptr : up->second;
        }
        if (keep) {
            upperOf.emplace(link.lower, link.upper);
        } else {
            link.element->removeAttribute(v("chained-to"));
            logStep(codes::E045, false); // the text stays; only the link is lost
        }
    }
    // Emptying both lists starts the next book afresh and makes a repeated call harmless, as the
    // one from saveFontsToZipFile usually is.
    writtenCells_.clear();
    chainLinks_.clear();
}

// Starts a page and makes it the container for the parts that follow. Clearing the group stack
// drops any group left open on the page before, so its leftovers cannot redirect parts of this
// page.
void VnlWriter::writePage(CorePage& page)
{
    pageElement_ = VnlXmlElement::newElement(v("page"));
    setAttribute(*pageElement_, xmlId(), page.identifier());
    if (const auto name = writeGraphicStyle(page.graphStyle()))
        setAttribute(*pageElement_, v("graph-style"), *name);
    if (bookElement_)
        bookElement_->appendChild(pageElement_);
    containerElement_ = pageElement_;
    groupParents_.clear();
}

// Writes the group and then makes it the container, so parts written from here on nest inside it
// until the matching endGroup.
void VnlWriter::writeGroup(AbsGroup& group, const QString& kind)
{
    auto element = VnlXmlElement::newElement(svg("g"));
    setAttribute(*element, v("type"), kind);
    setAttribute(*element, xmlId(), group.identifier());
    writeRotation(*element, group);
    if (containerElement_)
        containerElement_->appendChild(element);
    writeGraphStyleOf(*element, group);
    // One rectangle for all six values: a group computes it from its members on every request.
    const Boundary* b = group.boundary().get();
    const auto r = b ? b->rect() : RectDouble::make(0.0, 0.0, 0.0, 0.0);
    setAttribute(*element, v("x"), number(r->x()));
    setAttribute(*element, v("x2"), number(r->x2()));
    setAttribute(*element, svg("width"), number(r->w()));
    setAttribute(*element, v("y"), number(r->y()));
    setAttribute(*element, v("y2"), number(r->y2()));
    setAttribute(*element, svg("height"), number(r->h()));
    // The container is saved before it is replaced. With group B inside group A on a page, the
    // stack holds page and A while B is the container; the first endGroup returns to A, the second
    // to the page.
    groupParents_.push_back(containerElement_);
    containerElement_ = element;
}

void VnlWriter::endGroup()
{
    // An endGroup without an open group leaves the container as it is.
    if (groupParents_.empty())
        return;
    containerElement_ = groupParents_.back();
    groupParents_.pop_back();
}

// Writes the attributes of a cell and remembers its element; the text follows in a separate
// writeTextCanvas call, which has to come before the next cell is written.
void VnlWriter::writeCell(Cell& cell)
{
    const auto element = appendPart(v("cell"), cell);
    writtenCells_.push_back(&cell);
    if (const Cell* next = cell.nextCell()) {
        // Written provisionally, since the next cell may not have been written yet. The element is
        // kept with the link so that settleChainLinks can take the attribute off again.
        setAttribute(*element, v("chained-to"), next->identifier());
        chainLinks_.push_back({ element, &cell, next });
    }
    writeTransform(*element, cell);
    if (const auto name = writeCellStyle(cell.cellStyle()))
        setAttribute(*element, v("text-style"), *name);
    writeGraphStyleOf(*element, cell);
    if (cell.security())
        setAttribute(*element, v("cell-security"), cell.security()->code());
    writeBoundaryXandX2andRotation(*element, cell);
    cellElement_ = element;
}

// The value has three states: a missing or undefined value is written as "undefined", not as
// "false". For an expression both are stored, its current truth in value and its source text in
// formula.
void VnlWriter::writeCheckBox(CheckBox& box)
{
    const auto element = appendPart(v("checkbox"), box);
    writeGraphStyleOf(*element, box);
    const auto value = box.value();
    QString truth = QStringLiteral("false");
    if (!value || value->isUndefined())
        truth = QStringLiteral("undefined");
    else if (value->boolValue())
        truth = QStringLiteral("true");
    setAttribute(*element, v("value"), truth);
    if (!box.name().isEmpty())
        setAttribute(*element, v("name"), box.name());
    if (value && value->isExpression())
        setAttribute(*element, v("formula"), value->rawString().value_or(QString()));
    if (box.security())
        setAttribute(*element, v("checkbox-security"), box.security()->code());
    writeBoundaryXandX2andRotation(*element, box);
}

// --- paths ---

void VnlWriter::writeMoveSegment(const MoveSegment& segment)
{
    pathData_ += QStringLiteral("M ") + shortest(segment.x2()) + QLatin1Char(' ') + shortest(segment.y2())
        + QLatin1Char(' ');
}

void VnlWriter::writeLineSegment(const LineSegment& segment)
{
    pathData_ += QStringLiteral("L ") + shortest(segment.x2()) + QLatin1Char(' ') + shortest(segment.y2())
        + QLatin1Char(' ');
}

void VnlWriter::writeQuadSegment(const QuadSegment& segment)
{
    pathData_ += QStringLiteral("Q ");
    for (const double n :
        { segment.control()->x(), segment.control()->y(), segment.end()->x(), segment.end()->y() })
        pathData_ += shortest(n) + QLatin1Char(' ');
}

// Both control points go before the end point, the order that the C command of SVG path data
// expects.
void VnlWriter::writeCubicSegment(const CubicSegment& segment)
{
    pathData_ += QStringLiteral("C ");
    for (const double n : { segment.control1()->x(), segment.control1()->y(), segment.control2()->x(),
             segment.control2()->y(), segment.end()->x(), segment.end()->y() })
        pathData_ += shortest(n) + QLatin1Char(' ');
}

void VnlWriter::writeCloseSegment(const CloseSegment&)
{
    pathData_ += QStringLiteral("Z ");
}

// Collects the data of a whole path by handing this writer to each segment in turn. A line from 0,
// 0 to 10, 0 that is then closed gives "M 0 0 L 10 0 Z ". The buffer is a shared member, so it is
// cleared first and the result is returned as a copy. A path without a boundary gives an empty
// string.
QString VnlWriter::pathDataOf(Path& path)
{
    pathData_.clear();
    const PathBoundary* b = path.pathBoundary();
    for (int i = 0; b && i < b->subPathCount(); ++i) {
        const auto subpath = b->subPath(i);
        for (int j = 0; subpath && j < subpath->count(); ++j)
            subpath->segment(j)->writeVNL(*this);
    }
    return pathData_;
}

// Writes no corner attributes, unlike the other parts: the coordinates in d carry the geometry.
void VnlWriter::writePath(Path& path)
{
    const auto element = appendPart(v("path"), path);
    writeGraphStyleOf(*element, path);
    writeRotation(*element, path);
    setAttribute(*element, v("d"), pathDataOf(path));
}

void VnlWriter::writePathBoundaryForClip(VnlXmlElement& element, Path& path)
{
    setAttribute(element, v("d"), pathDataOf(path));
}

// --- images ---

void VnlWriter::writeImage(CoreImage& image)
{
    const auto element = appendPart(v("image"), image);
    writeTransform(*element, image);
    writeGraphStyleOf(*element, image);
    writeBoundaryXandX2andRotation(*element, image);
    auto canvas = VnlXmlElement::newElement(v("image-canvas"));
    element->appendChild(canvas);
    const QString entryName = image.fileName();
    if (const auto& clip = image.clip()) {
        // A path clip keeps its outline as path data; any other clip is reduced to the rectangle
        // of its boundary. The type attribute marks the child as a clip rather than a drawn shape.
        if (auto* clipPath = dynamic_cast<Path*>(clip.get())) {
            auto clipElement = VnlXmlElement::newElement(v("path"));
            setAttribute(*clipElement, v("type"), QStringLiteral("clip"));
            writePathBoundaryForClip(*clipElement, *clipPath);
            element->appendChild(clipElement);
        } else {
            auto clipElement = VnlXmlElement::newElement(v("rectangle"));
            setAttribute(*clipElement, v("type"), QStringLiteral("clip"));
            const Boundary* b = clip->boundary().get();
            setAttribute(*clipElement, v("x"), number(b ? b->x() : 0.0));
            setAttribute(*clipElement, v("x2"), number(b ? b->x2() : 0.0));
            setAttribute(*clipElement, v("y"), number(b ? b->y() : 0.0));
            setAttribute(*clipElement, v("y2"), number(b ? b->y2() : 0.0));
            element->appendChild(clipElement);
        }
    }
    const Boundary* b = image.boundary().get();
    setAttribute(*canvas, v("x"), number(b ? b->x() : 0.0));
    setAttribute(*canvas, v("y"), number(b ? b->y() : 0.0));
    setAttribute(*canvas, v("x2"), number(b ? b->x2() : 0.0));
    setAttribute(*canvas, v("y2"), number(b ? b->y2() : 0.0));
    // Storing comes before listing, because addToManifestImage asks imageStored() whether there is
    // an entry to list.
    saveImageToZip(image, entryName);
    addToManifestImage(image);
}

void VnlWriter::addToManifestImage(CoreImage& image)
{
    if (!imageStored())
        return;
    auto item = VnlXmlElement::newElement(bare("item"));
    const CorePage* page = image.page();
    const int64_t pageNum = page ? page->pageNumber() : -1;
    // Page numbers are written one higher than pageNumber() returns them: 0 becomes 1. An image
    // without a page starts from -1 and is written as 0.
    setAttribute(*item, bare("page-num"), QString::number(pageNum + 1));
    // The file name and the media type below both follow jpegImages_ and have to agree on the
    // format.
    setAttribute(*item, bare("href"), image.fileNameJpgOrPng(jpegImages_));
    setAttribute(
        *item, bare("media-type"), jpegImages_ ? QStringLiteral("image/jpeg") : QStringLiteral("image/png"));
    imageListElement_->appendChild(item);
}

// --- manifest and entries ---

void VnlWriter::addToManifestFont(const QString& fontName)
{
    const AbsFontManager* fonts
        = packageBuilder().package() ? packageBuilder().package()->fontManager() : nullptr;
    const auto record = fonts ? fonts->getExtFont(fontName) : nullptr;
    if (!record)
        return;
    auto item = VnlXmlElement::newElement(bare("item"));
    setAttribute(*item, bare("font-name"), fontName);
    setAttribute(*item, bare("id"), Util::underscored(fontName));
    setAttribute(*item, bare("href"), record->fileName());
    setAttribute(*item, bare("media-type"), QStringLiteral("application/font-ttf"));
    // For an embedded font the source is asked of the font manager by name; otherwise the record's
    // own source is used.
    setAttribute(*item, bare("font-source"),
        record->embedded() ? fonts->getExtFontSource(fontName) : record->source());
    fontListElement_->appendChild(item);
}

// Finishes the output. Both trees are printed here, so anything added to them afterwards would not
// reach the package.
void VnlWriter::saveFontsToZipFile()
{
    settleChainLinks(); // cells written outside a book
    // Runs before the printing below, so that whatever it adds to the manifest is still included.
    AbsVnlWriter::saveFontsToZipFile();
    // Printed straight into the bytes the entry keeps: no text form, no copy.
    if (!addEntry(QStringLiteral("content.xml"), contentDocument_->printed())
        || !addEntry(QStringLiteral("manifest.xml"), manifestDocument_->printed()))
        fail(codes::E030);
}

// --- cell text ---

void VnlWriter::writeTextCanvas(TextCanvas& canvas)
{
    canvasElement_ = VnlXmlElement::newElement(v("text-canvas"));
    if (cellElement_)
        cellElement_->appendChild(canvasElement_);
    if (const Cell* cell = canvas.cell(); cell && !cell->name().isEmpty())
        setAttribute(*canvasElement_, v("name"), cell->name());
    for (AbsLine* line = canvas.topLine() ? canvas.topLine()->nextLine() : nullptr; line && !line->isPad();
         line = line->nextLine()) {
        if (auto* visible = dynamic_cast<VisibleLine*>(line))
            writeLine(*visible);
    }
}

// Writes one line of text below the current canvas element, which writeTextCanvas must have set
// first. The overload for LinePart draws a shape and has nothing to do with this one.
void VnlWriter::writeLine(VisibleLine& line)
{
    auto element = VnlXmlElement::newElement(v("text-line"));
    canvasElement_->appendChild(element);
    VisibleToken* start = line.leftPad() ? line.leftPad()->nextVisToken() : nullptr;
    // A paragraph mark at the start of a line becomes attributes of the line instead of a span:
    // its style, and either first or cr depending on isFirst(). It is then stepped over so that it
    // does not show up in the text. A line without a mark merely continues its paragraph and gets
    // neither attribute.
    if (start && start->isParag()) {
        if (const auto name = writeParagStyle(*start))
            setAttribute(*element, v("text-style"), *name);
        setAttribute(*element, start->isFirst() ? v("first") : v("cr"), QStringLiteral("true"));
        start = start->nextVisToken();
    }
    const VisibleToken* end = line.rightPad() ? line.rightPad()->nextVisToken() : nullptr;
    TokenSpanParag cutter(start, end);
    writeAllSpans(cutter, *element);
}

// The cutter advances with each nextSpan(), so it can be used for one pass only. Empty spans are
// dropped and leave no element.
void VnlWriter::writeAllSpans(TokenSpanParag& cutter, VnlXmlElement& lineElement)
{
    while (!cutter.atEnd()) {
        const TokenSpan span = cutter.nextSpan();
        if (!span.isEmpty())
            writeSpan(span, lineElement);
    }
}

// Writes a run of text with its style name. A run whose style is missing or null gets no
// text-style attribute.
void VnlWriter::writeSpan(const TokenSpan& span, VnlXmlElement& lineElement)
{
    const auto style = span.fragStyle();
    const auto name = writeFragStyle(span);
    auto element = VnlXmlElement::newElement(v("span"));
    lineElement.appendChild(element);
    if (style && !style->isNull() && name)
        setAttribute(*element, v("text-style"), *name);
    // An expression keeps its source in formula, empty if it has none, while the element's text
    // holds the string shown for it.
    if (const auto* exp = dynamic_cast<const ExpToken*>(span.startToken().get())) {
        setAttribute(*element, v("formula"),
            exp->expression() ? exp->expression()->rawString().value_or(QString()) : QString());
        if (!exp->name().isEmpty())
            setAttribute(*element, v("name"), exp->name());
    }
    element->setText(clean(span.stringUnformated()));
}

// --- the style section ---

QString VnlWriter::defineOnce(
    Family family, const std::shared_ptr<const Style>& style, const std::function<void(VnlXmlElement&)>& fill)
{
    const auto& names = styleNames_[family];
    if (const auto it = names.find(style); it != names.end())
        return it->second;
    const QString name
        = QString::fromLatin1(familyPrefix[family]) + QString::number(styleCounters_[family]++);
    styleNames_[family].emplace(style, name);
    auto element = VnlXmlElement::newElement(v("style"));
    setAttribute(*element, v("name"), name);
    setAttribute(*element, v("family"), QString::fromLatin1(familyText[family]));
    stylesElement_->appendChild(element);
    // Called before this method returns, which is why the callers' lambdas may capture their local
    // style by reference.
    fill(*element);
    return name;
}

// A book without a style uses the default one, so a name is returned in every case.
QString VnlWriter::writeBookStyle(const CoreBook& book)
{
    const std::shared_ptr<BookStyle> style
        = book.bookStyle() ? book.bookStyle() : BookStyle::defaultBookStyle();
    return defineOnce(BookFamily, style, [this, &style](VnlXmlElement& element) {
        auto properties = VnlXmlElement::newElement(v("book-properties"));
        setAttribute(*properties, v("number-of-columns"),
            BookStyle::numberOfColumnsToVNL(style->storedNumberOfColumns()));
        setAttribute(*properties, v("page-scroll-direction"), style->pageScrollDirection());
        setAttribute(*properties, v("page-gap"), number(style->pageGap()));
        // A view that has no text form is written as "-1".
        setAttribute(*properties, v("preferred-view"),
            BookStyle::preferredViewToVNL(style->preferredView()).value_or(QStringLiteral("-1")));
        element.appendChild(properties);
    });
}

QString VnlWriter::writePageSizeStyle(const CoreBook& book)
{
    const std::shared_ptr<AbsPageSizeStyle> style
        = book.pageSizeStyle() ? book.pageSizeStyle() : AbsPageSizeStyle::defaultPageSizeStyle();
    return defineOnce(PageFamily, style, [this, &style](VnlXmlElement& element) {
        auto properties = VnlXmlElement::newElement(v("page-properties"));
        // A size without a name is written under the custom name; width and height are stored in
        // either case.
        setAttribute(*properties, v("page-size-name"),
            style->pageSizeName().value_or(QString(AbsPageSizeStyle::custom)));
        setAttribute(*properties, v("page-width"), number(style->pageWidth()));
        setAttribute(*properties, v("page-height"), number(style->pageHeight()));
        setAttribute(*properties, v("print-orientation"),
            AbsPageSizeStyle::orientationToVNL(style->printOrientation()).value_or(QStringLiteral("-1")));
        setAttribute(*properties, v("backgroud-color"), QStringLiteral("#FFFFFF"));
        element.appendChild(properties);
    });
}

// Used for both cell and paragraph styles. Both property elements are written even when nothing is
// set in them. Values equal to their Inherit constant are left out, which keeps "inherited"
// distinct from a value set explicitly.
void VnlWriter::writeParagraphProperties(const TextStyle& style, VnlXmlElement& styleElement)
{
    auto paragraph = VnlXmlElement::newElement(v("paragraph-properties"));
    if (const auto* parag = dynamic_cast<const ParagStyle*>(&style)) {
        if (parag->alignmentHorz() != Inherit::alignmentHorz)
            setAttribute(
                *paragraph, v("text-horizontal-align"), ParagStyle::alignmentToVNL(parag->alignmentHorz()));
        if (parag->lineSpace() != Inherit::lineSpace)
            setAttribute(*paragraph, v("line-space"), TextStyle::lineSpaceToVNL(parag->lineSpace()));
    }
    styleElement.appendChild(paragraph);
    auto span = VnlXmlElement::newElement(v("span-properties"));
    writeTextStyleSection(style, *span);
    styleElement.appendChild(span);
}

std::optional<QString> VnlWriter::writeCellStyle(const std::shared_ptr<CellStyle>& style)
{
    // A missing or null style gives no name and no definition. What that means is left to the
    // caller: writeBook substitutes the null name, writeCell omits the attribute.
    if (!style || style->isNull())
        return std::nullopt;
    return defineOnce(CellFamily, style, [this, &style](VnlXmlElement& element) {
        auto cell = VnlXmlElement::newElement(v("cell-properties"));
        if (style->alignmentVert() != Inherit::alignmentVert)
            setAttribute(
                *cell, v("text-vertical-align"), CellStyle::alignmentVertToVNL(style->alignmentVert()));
        element.appendChild(cell);
        writeParagraphProperties(*style, element);
    });
}

// A token that is not a ParagToken is treated like one without a style and gives no name.
std::optional<QString> VnlWriter::writeParagStyle(const VisibleToken& paragToken)
{
    const auto* mark = dynamic_cast<const ParagToken*>(&paragToken);
    const std::shared_ptr<ParagStyle> style = mark ? mark->paragStyle() : nullptr;
    if (!style || style->isNull())
        return std::nullopt;
    return defineOnce(ParagFamily, style,
        [this, &style](VnlXmlElement& element) { writeParagraphProperties(*style, element); });
}

std::optional<QString> VnlWriter::writeFragStyle(const TokenSpan& span)
{
    const auto style = span.fragStyle();
    if (!style || style->isNull())
        return std::nullopt;
    return defineOnce(TextFamily, style, [this, &style](VnlXmlElement& element) {
        auto properties = VnlXmlElement::newElement(v("span-properties"));
        writeTextStyleSection(*style, *properties);
        element.appendChild(properties);
    });
}

std::optional<QString> VnlWriter::writeGraphicStyle(const std::shared_ptr<GraphStyle>& style)
{
    if (!style || graphInheritsAll(*style))
        return std::nullopt;
    return defineOnce(GraphFamily, style, [this, &style](VnlXmlElement& element) {
        auto properties = VnlXmlElement::newElement(v("graphic-properties"));
        if (style->lineThickness() != Inherit::lineThickness)
            setAttribute(
                *properties, v("shape-line-width"), GraphStyle::lineThicknessToSVG(style->lineThickness()));
        // Colours signal inheritance by being null, while thickness and opacity do it through
        // Inherit constants.
        if (style->lineColor())
            setAttribute(*properties, v("shape-line-color"), Style::colorToVNL(style->lineColor()));
        if (style->fillColor())
            setAttribute(*properties, v("shape-fill-color"), Style::colorToVNL(style->fillColor()));
        if (style->opacity() != Inherit::opacity)
            setAttribute(*properties, v("shape-fill-opacity"), shortest(style->opacity()));
        element.appendChild(properties);
    });
}

// Writes the text properties that are set, for span, paragraph and cell styles alike.
void VnlWriter::writeTextStyleSection(const TextStyle& style, VnlXmlElement& properties)
{
    if (style.fontColor())
        setAttribute(properties, v("text-fill-color"), Style::colorToVNL(style.fontColor()));
    if (style.fontName() != Inherit::fontName) {
        setAttribute(properties, v("font-name"), style.fontName());
        // Fonts are gathered here as a side effect of defining styles. Once per definition is
        // enough, since later uses of the same style name the same font.
        usedFontNames_.insert(style.fontName());
    }
    if (style.fontSize() != Inherit::fontSize)
        setAttribute(properties, v("font-size"), TextStyle::fontSizeToVNL(style.fontSize()));
    if (style.fontUnderlined() != Inherit::underline)
        setAttribute(properties, v("text-decoration"), TextStyle::underlineToVNL(style.fontUnderlined()));
    if (style.wordSpace() != Inherit::wordSpace)
        setAttribute(properties, v("word-space"), TextStyle::wordSpaceToVNL(style.wordSpace()));
    if (style.charSpace() != Inherit::charSpace)
        setAttribute(properties, v("char-space"), TextStyle::charSpaceToVNL(style.charSpace()));
}

} // namespace varnel
