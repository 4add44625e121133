/*
 * Turns the content.xml of an opened archive into a package of books. The version mark picks one
 * of two readers; both share the frame, the style cache, the identifier checks and the chain
 * linking, and differ in the element and attribute names they look for. Control runs from the
 * package down to books, pages and nested parts, and styles are built on first use. A book's
 * chains are linked once its pages exist; expressions and layout follow after the last book. A
 * failed check throws, and read() turns that into a status before it closes the archive.
 */
#include "file/VnlReader.h"

#include "base/FileDesc.h"
#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "base/Util.h"
#include "base/XmlDom.h"
#include "doc/Cell.h"
#include "doc/Chain.h"
#include "doc/CheckBox.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "doc/Group.h"
#include "doc/PartIdentifier.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "draw/AbsFontManager.h"
#include "draw/AbsPlatformFactory.h"
#include "draw/AbsPlatformImage.h"
#include "expr/Security.h"
#include "expr/Value.h"
#include "file/PackageBuilder.h"
#include "geom/Boundary.h"
#include "geom/FrameBoundary.h"
#include "geom/PathSegments.h"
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

#include <QStringDecoder>

namespace varnel {

namespace {

// Part of the style cache key. Styles of different kinds are looked up by name in one section, so
// the same name may be asked for as a cell style and as a paragraph style, and the two results
// must not share a slot. cached() also relies on a family standing for one style class.
enum Family { GraphFamily, CellFamily, ParagFamily, TextFamily, BookFamily, PageFamily };

// Layout "1.00" is all UTF-8; a decoder that turned bad bytes into U+FFFD would change the text.
bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

// The stored mark for "no style" or "no value". The comparison is case-sensitive: the lower-case
// "null" is a different text, which the "1.00" buildBook() maps by itself.
const QString& nullName()
{
    static const QString name = QStringLiteral("NULL");
    return name;
}

} // namespace

// --- the version switch ---

VnlVersionReader::VnlVersionReader(PackageBuilder& builder, const VnlArchive::Limits& limits)
    : builder_(builder)
    , limits_(limits)
{
}

VnlVersionReader::~VnlVersionReader() = default;

// A builder without a file description leaves by the same way as a file that did not open: why
// keeps its initial NoArchive, so the result is IoFailure.
VnlReadStatus VnlVersionReader::buildPackage(std::shared_ptr<AbsPlatformFactory> factory)
{
    const auto& desc = builder_.fileDesc();
    VnlArchive::OpenFailure why = VnlArchive::OpenFailure::NoArchive;
    archive_ = desc ? VnlArchive::openFile(desc->fullPath(), limits_, &why) : nullptr;
    return archive_ ? read(std::move(factory)) : refused(why);
}

VnlReadStatus VnlVersionReader::buildPackageFromBytes(QByteArray bytes, std::shared_ptr<AbsPlatformFactory> factory)
{
    VnlArchive::OpenFailure why = VnlArchive::OpenFailure::NoArchive;
    archive_ = VnlArchive::openBytes(std::move(bytes), limits_, &why);
    return archive_ ? read(std::move(factory)) : refused(why);
}

// An archive with more entries than the limits allow also arrives here as NoArchive, because
// listing the entries leaves the reason as it was, and so it ends as E004 and IoFailure.
VnlReadStatus VnlVersionReader::refused(VnlArchive::OpenFailure why)
{
    // An archive listing a name twice is readable, but which entry is meant is not.
    if (why == VnlArchive::OpenFailure::NameTwice)
        return VnlReadStatus::ReadFailure;
    AbsLogger::logUserAndFile(codes::E004);
    return VnlReadStatus::IoFailure;
}

// The status starts as ReadFailure and a completed package is the one thing that changes it. A
// missing content.xml, text that does not parse, an unknown version and a thrown VnlReadFailure
// therefore give the same answer without a branch of their own.
VnlReadStatus VnlVersionReader::read(std::shared_ptr<AbsPlatformFactory> factory)
{
    VnlReadStatus status = VnlReadStatus::ReadFailure;
    const auto content = archive_->read(QStringLiteral("content.xml"), limits_.contentBytes);
    if (content && isUtf8(*content)) {
        QString error;
        if (auto dom = XmlDom::parse(*content, &error)) {
            contentDocument_ = std::make_unique<XmlDom>(std::move(*dom));
            // root_ points into the tree that contentDocument_ owns, so the document is moved into
            // the member before the pointer is taken. The node pointers the readers keep, such as
            // the style index, depend on the same tree staying alive.
            root_ = contentDocument_->documentElement().get();
        }
    }
    if (root_) {
        try {
            const XmlNode* version = AbsVNL::firstBelow(*root_, QStringLiteral("varnel:version"));
            const QString* mark = version ? version->attribute(QStringLiteral("varnel:vnl-version")) : nullptr;
            // A document with no version element counts as "v000", but an element without its mark
            // does not. So no element gives the V000 reader, "1.00" gives the V100 reader, and
            // "2.00" or an element lacking the attribute leaves reader_ null and the status at
            // ReadFailure.
            if (!version || (mark && *mark == QLatin1String("v000")))
                reader_ = std::make_unique<VnlReaderV000>(*this);
            else if (mark && *mark == QLatin1String("1.00"))
                reader_ = std::make_unique<VnlReaderV100>(*this);
            if (reader_) {
                auto pack = reader_->buildPackage(std::move(factory));
                // The builder gets the package after the whole build has succeeded; a failure
                // thrown halfway never reaches this line, so no partial package is handed over.
                builder_.package(std::move(pack));
                status = VnlReadStatus::Opened;
            }
        } catch (const VnlReadFailure&) {
            status = VnlReadStatus::ReadFailure;
        }
    }
    // The reader goes first because it reaches the archive through this object; while a reader
    // exists the archive has to be there.
    reader_.reset();
    archive_.reset(); // closed on every path
    return status;
}

// --- the frame ---

VnlReaderV000::VnlReaderV000(VnlVersionReader& versionReader)
    : versionReader_(versionReader)
{
}

VnlReaderV000::~VnlReaderV000() = default;

// Does not return, so callers may use the value they have just tested on the next line. The text
// travels in the exception, but read() does not pass it on; it serves whoever debugs a refused
// document.
void VnlReaderV000::fail(const char* why)
{
    throw VnlReadFailure { why };
}

// An empty value counts as absent, so a caller's test for a missing attribute also covers an empty
// one. Code that must tell the two apart asks element.attribute() directly, as startLine() and
// requiredPathData() do.
std::optional<QString> VnlReaderV000::attr(const XmlNode& element, const char* name)
{
    const QString* value = element.attribute(QString::fromLatin1(name));
    if (!value || value->isEmpty())
        return std::nullopt;
    return *value;
}

// Drops the prefix up to the first colon: "varnel:rectangle" gives "rectangle", and "rect" without
// a prefix comes back whole. Elements are thus told apart by local name whatever prefix the
// document gave them.
QString VnlReaderV000::localName(const XmlNode& element)
{
    const QString& name = element.name();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

const XmlNode* VnlReaderV000::below(const XmlNode& element, const char* name)
{
    return firstBelow(element, QString::fromLatin1(name));
}

// Looks at direct children, not deeper, and keeps document order, which becomes the order of
// pages, parts, lines and spans. A null name takes every child element. The pointers belong to the
// tree and are valid as long as it is.
std::vector<const XmlNode*> VnlReaderV000::childElements(const XmlNode& element, const char* name)
{
    std::vector<const XmlNode*> out;
    const QString wanted = name ? QString::fromLatin1(name) : QString();
    for (const auto& child : element.children()) {
        if (child->isElement() && (!name || child->name() == wanted))
            out.push_back(child.get());
    }
    return out;
}

const XmlNode& VnlReaderV000::required(const XmlNode* element, const char* why)
{
    if (!element)
        fail(why);
    return *element;
}

// An absent text and an unreadable one fail alike, which makes this the reader for mandatory
// numbers such as coordinates and page sizes.
double VnlReaderV000::decimal(const std::optional<QString>& text)
{
    const auto value = text ? Style::parseDouble(*text) : std::nullopt;
    if (!value)
        fail("not a decimal");
    return *value;
}

// The default replaces an absent value, not a bad one: with no opacity stored the caller's default
// is used, "0.5" gives 0.5, and "abc" refuses the document instead of silently becoming the
// default.
double VnlReaderV000::decimalOr(const std::optional<QString>& text, double absent)
{
    return text ? decimal(text) : absent;
}

// The same rule as decimalOr(), for texts in the form TextStyle::parseSize() accepts: absent takes
// the default, unreadable fails.
double VnlReaderV000::sizeOr(const std::optional<QString>& text, double absent)
{
    if (!text)
        return absent;
    const auto value = TextStyle::parseSize(*text);
    if (!value)
        fail("not a size");
    return *value;
}

// The parsed result has two layers. An empty outer one means the text could not be read and fails;
// the inner one may be empty too and is passed on as it is, so a style can carry no colour of its
// own.
std::optional<VnlColor> VnlReaderV000::colorOf(const std::optional<QString>& text)
{
    const auto color = Style::colorFromVNL(text);
    if (!color)
        fail("not a colour");
    return *color;
}

// Decides which identifier a part gets. An absent one stays empty or is newly made, as keepEmpty
// says; one that is a valid name within the length limit is kept; another is replaced by a fresh
// one. With keepEmpty false the part therefore never ends up without an identifier.
QString VnlReaderV000::checkedIdentifier(const std::optional<QString>& id, const Part& part, bool keepEmpty)
{
    if (!id)
        return keepEmpty ? QString() : newPartIdentifier(part.idPrefix());
    if (id->size() <= VnlVersionReader::maxIdentifierLength && Util::isValidName(*id))
        return *id;
    const QString fresh = newPartIdentifier(part.idPrefix());
    // Chains name their lower cell by the stored identifier, so the old text must remain
    // translatable to the new one. linkChains() applies these pairs at the end of the book,
    // because a chain may be read before the cell it names.
    renamed_.insert(*id, fresh);
    return fresh;
}

// Runs once, on the first style lookup. The flag is set before the section is looked for, so a
// document without styles is not searched again; its lookups then find an empty index and return
// null.
void VnlReaderV000::indexStyles()
{
    stylesIndexed_ = true;
    const XmlNode* styles = below(*versionReader_.rootElement(), "varnel:styles");
    if (!styles)
        return;
    styleElements_ = childElements(*styles, nullptr);
    for (int i = 0; i < static_cast<int>(styleElements_.size()); ++i) {
        const auto name = styleElements_[static_cast<size_t>(i)]->attribute(QStringLiteral("varnel:name"));
        if (!name) {
            if (firstNameless_ < 0)
                firstNameless_ = i;
        } else if (!styleIndex_.contains(*name)) {
            // The first element of a name wins and later duplicates are ignored, as a search from
            // the top of the section would have it.
            styleIndex_.insert(*name, i);
        }
    }
}

const XmlNode* VnlReaderV000::styleElementNamed(const QString& name)
{
    if (!stylesIndexed_)
        indexStyles();
    // As a walk of the section would: a nameless element met before the match fails.
    const auto it = styleIndex_.constFind(name);
    // A name that is not found counts as lying past the end. With the elements A, nameless, B: A
    // is at 0, before the nameless one at 1, and is returned; B at 2 fails; an unknown name gets 3
    // and fails as well, since a full walk would have passed the nameless element.
    const int at = it == styleIndex_.constEnd() ? static_cast<int>(styleElements_.size()) : *it;
    if (firstNameless_ >= 0 && firstNameless_ < at)
        fail("style element without a name");
    return it == styleIndex_.constEnd() ? nullptr : styleElements_[static_cast<size_t>(at)];
}

// Returns the style kept under name, family and level, or makes and keeps it, so parts naming the
// same style share one object. The static cast is right as long as a family is used with one S
// throughout. bookLevel is in the key because a cell style built for a book has its spacing set to
// zero and must not be given to a cell.
template <class S, class Make>
std::shared_ptr<S> VnlReaderV000::cached(const QString& name, int family, bool bookLevel, Make make)
{
    const auto key = std::make_tuple(name, family, bookLevel);
    if (const auto it = styleCache_.find(key); it != styleCache_.end())
        return std::static_pointer_cast<S>(it->second);
    std::shared_ptr<S> style = make();
    // Stored after make() has returned: if it throws, no entry is left behind for the name.
    styleCache_.emplace(key, style);
    return style;
}

// Splits the text into tokens and threads them in behind a given token. Each new token becomes the
// one to insert after, so they stay in reading order, and the last is returned for the next span
// to continue from. A text that yields no tokens returns the starting token unchanged.
AbsToken* VnlReaderV000::realizeAfter(const std::optional<QString>& text, std::shared_ptr<TextStyle> style, AbsToken& after)
{
    AbsToken* current = &after;
    TextStream stream(text, std::move(style));
    while (!stream.atEnd()) {
        auto token = stream.nextToken();
        AbsLine* line = current->line();
        if (!line)
            fail("token on no line");
        line->addAfter(*current, token);
        current = token.get();
    }
    return current;
}

// The column count and the page gap must be present and readable. The scroll direction and the
// preferred view may be absent and are then left to the functions that interpret them.
std::shared_ptr<BookStyle> VnlReaderV000::buildBookStyle(const std::optional<QString>& name)
{
    if (!name)
        fail("book without a book style");
    return cached<BookStyle>(*name, BookFamily, false, [&] {
        const XmlNode& element = required(styleElementNamed(*name), "no such book style");
        const XmlNode& properties = required(below(element, "varnel:book-properties"), "no book properties");
        const auto columnsText = attr(properties, "varnel:number-of-columns");
        const auto columns = columnsText ? BookStyle::numberOfColumnsFromVNL(*columnsText) : std::nullopt;
        if (!columns)
            fail("no column count");
        const QString direction = attr(properties, "varnel:page-scroll-direction").value_or(QString());
        const double gap = decimal(attr(properties, "varnel:page-gap"));
        const int view = AbsVNL::preferredViewFromVNL(attr(properties, "varnel:preferred-view"));
        return BookStyle::newBookStyle(*columns, direction, gap, view);
    });
}

// The name is mandatory here, unlike the cell and graphic style names of a book, which have a null
// or inherit style to fall back on in layout "1.00".
std::shared_ptr<AbsPageSizeStyle> VnlReaderV000::buildPageSizeStyle(const std::optional<QString>& name)
{
    if (!name)
        fail("book without a page size");
    return cached<AbsPageSizeStyle>(*name, PageFamily, false, [&] {
        const XmlNode& element = required(styleElementNamed(*name), "no such page size");
        const XmlNode* properties = below(element, "varnel:page-properties");
        // The properties may sit under either of two element names; the second is tried when the
        // first is absent, and having neither fails. Both are read with the same attributes.
        if (!properties)
            properties = below(element, "varnel:page-layout-properties");
        required(properties, "no page properties");
        const double width = decimal(attr(*properties, "varnel:page-width"));
        const double height = decimal(attr(*properties, "varnel:page-height"));
        const int32_t orientation = AbsPageSizeStyle::orientationFromVNL(
            attr(*properties, "varnel:print-orientation").value_or(QString()));
        return AbsPageSizeStyle::newPageSizeStyle(attr(*properties, "varnel:page-size-name"),
            QStringLiteral("XXX"), orientation, width, height);
    });
}

// The names of the first pair differ between layouts, so the caller gives them; x2 and y2 are
// named alike in both. All four must be readable. The owner's address goes into the boundary, so
// the part has to exist before its rectangle is read.
std::shared_ptr<Boundary> VnlReaderV000::rectBoundary(Part& owner, const XmlNode& element, const char* xName, const char* yName)
{
    const double x = decimal(attr(element, xName));
    const double y = decimal(attr(element, yName));
    const double x2 = decimal(attr(element, "varnel:x2"));
    const double y2 = decimal(attr(element, "varnel:y2"));
    return RectBoundary::make(&owner, x, y, x2, y2);
}

// Commands and numbers are separate words divided by spaces. "M 10 20 L 30 40 Z" starts a subpath,
// moves to 10,20, draws a line to 30,40 and closes it. Empty data adds nothing, and a word in
// command position whose first letter is not one of the five is passed over.
void VnlReaderV000::readPathData(Path& path, const QString& data)
{
    const QStringList tokens = data.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype i = 0;
    const auto next = [&] {
        // Tested before the word is taken, so "L 30" fails when it asks for its second number
        // instead of reading past the list.
        if (i >= tokens.size())
            fail("path data cut short");
        return decimal(tokens[i++]);
    };
    while (i < tokens.size()) {
        const QChar command = tokens[i++].front();
        if (command == QLatin1Char('M')) {
            // The numbers go into variables first because C++ leaves the evaluation order of
            // function arguments open; two next() calls written inside one call could swap x and
            // y.
            const double x = next();
            const double y = next();
            path.startNewSubpath();
            path.appendSegment(MoveSegment::make(x, y));
        } else if (command == QLatin1Char('L')) {
            const double x = next();
            const double y = next();
            path.appendSegment(LineSegment::make(x, y));
        } else if (command == QLatin1Char('Q')) {
            double n[4];
            // Filled in a loop for the same reason: the words must be consumed from left to right
            // before the segment is made.
            for (double& v : n)
                v = next();
            path.appendSegment(std::make_shared<QuadSegment>(n[0], n[1], n[2], n[3]));
        } else if (command == QLatin1Char('C')) {
            double n[6];
            for (double& v : n)
                v = next();
            path.appendSegment(std::make_shared<CubicSegment>(n[0], n[1], n[2], n[3], n[4], n[5]));
        } else if (command == QLatin1Char('Z')) {
            path.closeSubpath();
        }
    }
}

// Has two ways of giving no picture, which the callers treat differently. missing set means the
// archive has no such entry, and the read fails; a null picture with missing false means the entry
// exists but cannot be used, and that one image is left out.
std::shared_ptr<AbsPlatformImage> VnlReaderV000::pictureOf(const QString& entryName, bool& missing)
{
    missing = false;
    if (const auto it = pictures_.find(entryName); it != pictures_.end())
        return it->second;
    VnlArchive& archive = *versionReader_.archive();
    if (!archive.find(entryName)) {
        missing = true;
        return nullptr;
    }
    std::shared_ptr<AbsPlatformImage> picture;
    // An entry listed twice, over the image limit or damaged gives no bytes here although find()
    // saw it, so it counts as unusable, not as missing. Without a factory nothing can be decoded,
    // with the same outcome.
    if (auto bytes = archive.read(entryName, archive.limits().imageBytes); bytes && factory_)
        picture = factory_->newImage(*bytes);
    if (picture) {
        const int64_t pixels = picture->pixelCount();
        // Compared with what is left of the budget, not by adding first, so a huge count cannot
        // overflow the sum. Were the limit 100 with 70 used, a picture of 40 would be refused as
        // more than 30, and a later one of 30 would still fit.
        if (pixels <= 0 || pixels > VnlVersionReader::maxPixelsPerFile - pixelsDecoded_)
            picture = nullptr; // an empty picture would fail every later save
        else
            pixelsDecoded_ += pixels;
    }
    // A null result is kept too, so a bad entry used by many images is not unpacked again each
    // time, and a good one used repeatedly is charged to the pixel budget once.
    pictures_.emplace(entryName, picture);
    return picture;
}

// Must run when all pages of the book are built, since a chain may point forward to a cell on a
// later page. It first translates targets whose cells were given new identifiers, then has the
// book connect upper and lower cells by identifier. The walk uses its own stack and is skipped
// when nothing was renamed.
void VnlReaderV000::linkChains(CoreBook& book)
{
    if (!renamed_.isEmpty()) {
        for (const auto& page : book.pages()) {
            std::vector<DocComposite*> todo { page.get() };
            while (!todo.empty()) {
                DocComposite* node = todo.back();
                todo.pop_back();
                if (auto* cell = dynamic_cast<Cell*>(node)) {
                    if (const auto& chain = cell->chainOut()) {
                        // Only the lower end needs translating: the upper identifier was copied
                        // from the cell after its check and is already the final one.
                        if (const auto it = renamed_.constFind(chain->lowerId()); it != renamed_.constEnd())
                            chain->lowerId(*it);
                    }
                    // A cell ends the descent. Other composites, such as groups, are searched for
                    // cells nested inside them.
                    continue;
                }
                const auto& children = node->children();
                for (int i = 0; children && i < children->count(); ++i) {
                    if (auto* child = dynamic_cast<DocComposite*>(children->get(i).get()))
                        todo.push_back(child);
                }
            }
        }
    }
    // The pairs hold for one book. Kept longer, a stored identifier replaced in this book could
    // redirect a chain of the next book that uses the same text.
    renamed_.clear();
    if (!book.buildChainsClone())
        fail("a chain that names no cell or would loop or fork");
}

// Makes a line and returns it with the token its text goes behind. A line marked first starts
// after the token next to its left pad; one marked cr gets a carriage return behind the pad and
// starts after that; a plain continuation line starts at the pad itself. If both marks are
// present, first decides.
std::pair<std::shared_ptr<VisibleLine>, AbsToken*> VnlReaderV000::startLine(
    const XmlNode& element, Cell& cell, const std::function<std::shared_ptr<ParagStyle>()>& paragStyle)
{
    TextCanvas& canvas = *cell.textCanvas();
    std::shared_ptr<VisibleLine> line;
    AbsToken* start = nullptr;
    // Both count by presence, whatever their value.
    const bool first = element.attribute(QStringLiteral("varnel:first"));
    const bool cr = element.attribute(QStringLiteral("varnel:cr"));
    if (first) {
        line = VisibleLine::newFirstLine();
        // Inserting before the bottom line each time keeps that line last and the stored lines in
        // document order.
        canvas.insertBefore(*canvas.bottomLine(), line);
        start = line->leftPad()->nextVisToken();
    } else {
        line = VisibleLine::newParagLine();
        canvas.insertBefore(*canvas.bottomLine(), line);
        start = line->leftPad();
        if (cr) {
            auto mark = CarriageReturn::make(ParagStyle::nullParagStyle());
            line->addAfter(*start, mark);
            start = mark.get();
        }
    }
    // The style is resolved through the callback only for lines that open a paragraph. A
    // continuation line's style name is not looked up, so an unknown name there does not refuse
    // the document.
    if (first || cr) {
        if (auto* mark = dynamic_cast<ParagToken*>(start))
            mark->textStyle33(paragStyle());
    }
    return { line, start };
}

// Shared by both layouts, which store these attributes under the same names. The permission is
// mandatory. A formula takes precedence over a stored value, and the value is demanded when there
// is no formula.
void VnlReaderV000::readCheckBoxState(CheckBox& box, const XmlNode& element)
{
    const auto security = attr(element, "varnel:checkbox-security");
    if (!security)
        fail("check box without a permission");
    box.security(CheckboxSecurity::securityForCode(*security)); // an unknown code keeps the default
    if (const auto formula = attr(element, "varnel:formula")) {
        box.value(Expression::make(*formula));
    } else {
        const auto value = attr(element, "varnel:value");
        if (!value)
            fail("check box without a value");
        // The comparison is exact: "undefined" gives the undefined value, "true" gives true, and
        // any other text, "TRUE" included, gives false.
        if (*value == QLatin1String("undefined"))
            box.value(Undefined::instance());
        else
            box.value(*value == QLatin1String("true") ? Bool::TRUE() : Bool::FALSE());
    }
    if (const auto name = attr(element, "varnel:name"))
        box.name(*name);
}

// The inner braces matter: they end the batch, and with it the spreading of the new names, before
// cachePropagate() starts. Called once, after the last book is built.
void VnlReaderV000::finish(CorePackage& pack)
{
    {
        // The measuring pass below measures every holder with every name in place (nothing is
        // shown yet), so the wave of the new names only computes the values, telling no holder.
        CorePackage::PropagationBatch batch(pack, CorePackage::PropagationBatch::End::MeasuredAfter);
        pack.addYourExp(pack);
    }
    // No separate measuring walk: outside a reflow pass a token keeps no metrics, and the layout
    // below measures every token of every line itself.
    pack.cachePropagate();
}

// The steps both layouts share; the arguments say whether stored fonts are loaded and which
// element is a book. buildBook() and what it calls are replaced by the newer reader, so the same
// loop produces either layout. A document without a package element fails, while one without books
// gives an empty package.
std::shared_ptr<CorePackage> VnlReaderV000::buildPackageFrame(
    std::shared_ptr<AbsPlatformFactory> factory, bool loadFonts, const char* bookName)
{
    factory_ = std::move(factory);
    auto pack = CorePackage::brandNew(factory_);
    const XmlNode& packageElement = required(below(*versionReader_.rootElement(), "varnel:package"), "no package");
    const auto& desc = versionReader_.packageBuilder().fileDesc();
    // Comes before the books, since building one makes styles that carry font names and then
    // paginates. A builder without a file description gets no embedded fonts.
    if (loadFonts && pack->fontManager() && desc)
        pack->fontManager()->loadEmbeddedFonts(*desc, versionReader_.archive()->handle());
    for (const XmlNode* book : childElements(packageElement, bookName))
        buildBook(*book, *pack);
    finish(*pack);
    return pack;
}

std::shared_ptr<CorePackage> VnlReaderV000::buildPackage(std::shared_ptr<AbsPlatformFactory> factory)
{
    return buildPackageFrame(std::move(factory), false, "svg:g");
}

// --- layout "1.00" ---

struct VnlReaderV100::SpanValues {
    QString fontName;
    int32_t underline;
    double fontSize;
    OptColor color;
    // Both spacings stay as text and are parsed by the style builder that needs them, whereas the
    // fields above are already converted. An unreadable spacing thus fails in that builder, not
    // when the properties are collected.
    std::optional<QString> wordSpace;
    std::optional<QString> charSpace;
};

// Three spellings of "none": absent, empty and "NULL". Used for paragraph and text styles, chain
// targets and formulas of layout "1.00".
bool VnlReaderV100::nullStringOrEmpty(const std::optional<QString>& text)
{
    return !text || text->isEmpty() || *text == nullName();
}

std::shared_ptr<CorePackage> VnlReaderV100::buildPackage(std::shared_ptr<AbsPlatformFactory> factory)
{
    return buildPackageFrame(std::move(factory), true, "varnel:book");
}

VnlReaderV100::SpanValues VnlReaderV100::spanValues(const XmlNode& properties)
{
    SpanValues values;
    values.fontName = attr(properties, "varnel:font-name").value_or(QString(Inherit::fontName));
    values.underline = TextStyle::fontUnderlinedToVNL(attr(properties, "varnel:text-decoration"));
    values.fontSize = sizeOr(attr(properties, "varnel:font-size"), Inherit::fontSize);
    values.color = colorOf(attr(properties, "varnel:text-fill-color"));
    values.wordSpace = attr(properties, "varnel:word-space");
    values.charSpace = attr(properties, "varnel:char-space");
    return values;
}

// Two cases end in the shared inherit style: no name or "NULL", and an element found without
// graphic properties. A name with no element still fails. The second case is kept in the cache
// under its name, so it is resolved once.
std::shared_ptr<GraphStyle> VnlReaderV100::buildGraphStyle(const std::optional<QString>& name)
{
    if (!name || *name == nullName())
        return GraphStyle::inheritGraphStyle();
    return cached<GraphStyle>(*name, GraphFamily, false, [&] {
        const XmlNode& element = required(styleElementNamed(*name), "no such graphic style");
        const XmlNode* properties = below(element, "varnel:graphic-properties");
        if (!properties)
            return GraphStyle::inheritGraphStyle();
        const double opacity = decimalOr(attr(*properties, "varnel:shape-fill-opacity"), Inherit::opacity);
        const OptColor fill = colorOf(attr(*properties, "varnel:shape-fill-color"));
        const double width = sizeOr(attr(*properties, "varnel:shape-line-width"), Inherit::lineThickness);
        const OptColor line = colorOf(attr(*properties, "varnel:shape-line-color"));
        return GraphStyle::newGraphStyle(fill, line, width, opacity);
    });
}

// A style element must hold span, paragraph and cell properties; lacking one fails. Values inside
// them may be absent and then inherit.
std::shared_ptr<CellStyle> VnlReaderV100::buildCellStyle(const std::optional<QString>& name, bool bookLevel)
{
    if (!name || *name == nullName())
        return CellStyle::nullCellStyle();
    return cached<CellStyle>(*name, CellFamily, bookLevel, [&] {
        const XmlNode& element = required(styleElementNamed(*name), "no such cell style");
        const SpanValues span = spanValues(required(below(element, "varnel:span-properties"), "no span properties"));
        double wordSpace = sizeOr(span.wordSpace, Inherit::wordSpace);
        double charSpace = sizeOr(span.charSpace, Inherit::charSpace);
        // At book level the stored spacing is parsed and then dropped for zero. An unreadable
        // spacing therefore refuses the document at this level as well.
        if (bookLevel)
            wordSpace = charSpace = 0.0;
        const XmlNode& parag = required(below(element, "varnel:paragraph-properties"), "no paragraph properties");
        const int32_t align = ParagStyle::alignmentFromVNL(attr(parag, "varnel:text-horizontal-align"));
        const double lineSpace = sizeOr(attr(parag, "varnel:line-space"), Inherit::lineSpace);
        const XmlNode& cell = required(below(element, "varnel:cell-properties"), "no cell properties");
        const int32_t vert = CellStyle::alignmentVertFromVNL(attr(cell, "varnel:text-vertical-align"));
        return CellStyle::newCellStyle(span.fontName, span.color, span.fontSize, wordSpace, charSpace,
            span.underline, align, lineSpace, vert);
    });
}

// Like the cell style but without cell properties and without a book level. Alignment and line
// space come from the paragraph properties, the rest from the span properties.
std::shared_ptr<ParagStyle> VnlReaderV100::buildParagStyle(const std::optional<QString>& name)
{
    if (nullStringOrEmpty(name))
        return ParagStyle::nullParagStyle();
    return cached<ParagStyle>(*name, ParagFamily, false, [&] {
        const XmlNode& element = required(styleElementNamed(*name), "no such paragraph style");
        const SpanValues span = spanValues(required(below(element, "varnel:span-properties"), "no span properties"));
        const XmlNode& parag = required(below(element, "varnel:paragraph-properties"), "no paragraph properties");
        const int32_t align = ParagStyle::alignmentFromVNL(attr(parag, "varnel:text-horizontal-align"));
        const double lineSpace = sizeOr(attr(parag, "varnel:line-space"), Inherit::lineSpace);
        return ParagStyle::newParagStyle(span.fontName, span.color, span.fontSize,
            sizeOr(span.wordSpace, Inherit::wordSpace), sizeOr(span.charSpace, Inherit::charSpace), span.underline,
            align, lineSpace);
    });
}

std::shared_ptr<FragmentStyle> VnlReaderV100::buildTextStyle(const std::optional<QString>& name)
{
    if (nullStringOrEmpty(name))
        return FragmentStyle::nullFragmentStyle();
    return cached<FragmentStyle>(*name, TextFamily, false, [&] {
        const XmlNode& element = required(styleElementNamed(*name), "no such text style");
        const SpanValues span = spanValues(required(below(element, "varnel:span-properties"), "no span properties"));
        return FragmentStyle::newFragmentStyle(span.fontName, span.color, span.fontSize,
            sizeOr(span.wordSpace, Inherit::wordSpace), sizeOr(span.charSpace, Inherit::charSpace), span.underline);
    });
}

// Resolves the styles before the book is made, so an unusable style fails before the package has a
// new book in it.
void VnlReaderV100::buildBook(const XmlNode& element, CorePackage& pack)
{
    // Earlier writers printed a style a book did not define as "null": the all-inherit style.
    const auto orNull = [&](const char* name) {
        auto value = attr(element, name);
        return value && *value == QLatin1String("null") ? std::nullopt : value;
    };
    const auto cellStyle = buildCellStyle(orNull("varnel:text-style"), true);
    const auto bookStyle = buildBookStyle(attr(element, "varnel:book-style"));
    auto pageStyleName = attr(element, "varnel:page-style");
    // The page style name "B1" is looked up as "PS1"; other names are used as stored.
    if (pageStyleName && *pageStyleName == QLatin1String("B1"))
        pageStyleName = QStringLiteral("PS1");
    const auto pageSize = buildPageSizeStyle(pageStyleName);
    const auto pageGraph = buildGraphStyle(orNull("varnel:page-graph-style"));
    const auto partGraph = buildGraphStyle(orNull("varnel:part-graph-style"));
    // The styles are matched by position: cell, book, page size, page graphic, part graphic. The
    // last two have the same type, so exchanging them would compile and give pages the style meant
    // for parts.
    addBook(element, pack, { cellStyle, bookStyle, pageSize, pageGraph, partGraph }, "varnel:page");
}

void VnlReaderV100::buildGroup(
    CoreBook& book, DocComposite& container, const XmlNode& element, std::shared_ptr<CompPart> group, bool isPart)
{
    fillGroup(book, container, element, std::move(group), isPart, attr(element, "varnel:graph-style"), "varnel:x", "varnel:y");
}

void VnlReaderV100::buildContents(CoreBook& book, DocComposite& container, const XmlNode& element)
{
    buildPartsOf(book, container, element, false);
}

void VnlReaderV100::buildTwoPoint(DocComposite& container, const XmlNode& element, std::shared_ptr<TwoPoint> part)
{
    // The style name is accepted from a second attribute when the first is absent. With neither,
    // buildGraphStyle() answers with the inherit style.
    auto styleName = attr(element, "varnel:graph-style");
    if (!styleName)
        styleName = attr(element, "svg:class");
    part->graphStyle(buildGraphStyle(styleName));
    part->identifier(checkedIdentifier(attr(element, "xml:id"), *part, true));
    auto rect = rectBoundary(*part, element, "varnel:x", "varnel:y");
    rotationOf(*part, element);
    // The frame is made from the part as well as the rectangle, so the rotation is set on the part
    // beforehand. Cells and check boxes keep the same order.
    part->boundary(FrameBoundary::make(part.get(), std::move(rect)));
    container.add(part);
}

// Builds the cell with its styles, geometry and permission, hangs it into the container, notes its
// chain and then fills in the text lines. The identifier is settled before the chain copies it. A
// cell stored without one keeps an empty identifier in this layout.
void VnlReaderV100::buildCell(CoreBook& book, DocComposite& container, const XmlNode& element)
{
    const auto graph = buildGraphStyle(attr(element, "varnel:graph-style"));
    const auto style = buildCellStyle(attr(element, "varnel:text-style"), false);
    const auto storedId = attr(element, "xml:id");
    auto cell = Cell::vnlNew(QString(), graph, style);
    cell->identifier(checkedIdentifier(storedId, *cell, true));
    auto rect = rectBoundary(*cell, element, "varnel:x", "varnel:y");
    rotationOf(*cell, element);
    const auto security = attr(element, "varnel:cell-security");
    if (!security)
        fail("cell without a permission");
    cell->security(CellSecurity::securityForCode(*security)); // an unknown code keeps the default
    const auto target = attr(element, "varnel:chained-to");
    cell->boundary(FrameBoundary::make(cell.get(), std::move(rect)));
    const XmlNode& canvasElement = required(below(element, "varnel:text-canvas"), "cell without a canvas");
    if (const auto name = attr(canvasElement, "varnel:name"))
        cell->name(*name);
    container.add(cell);
    // Records the target by its stored text alone, as the cell it names may not have been read
    // yet; linkChains() makes the connection later. An absent target or "NULL" means the text does
    // not flow on.
    if (!nullStringOrEmpty(target)) {
        auto chain = std::make_shared<Chain>();
        chain->upperCell(cell.get());
        chain->upperId(cell->identifier());
        chain->lowerId(*target);
        cell->chainOut(chain);
    }
    TextCanvas* canvas = cell->textCanvas();
    for (const XmlNode* lineElement : childElements(canvasElement, "varnel:text-line"))
        buildLine(book, *lineElement, *cell);
    (void)canvas;
}

// Puts the spans of one line in order behind the start token. A span with a formula becomes a
// single expression token and its text content is ignored; other spans are split into text tokens.
// current follows the last token inserted, so the following span continues there.
std::shared_ptr<VisibleLine> VnlReaderV100::buildLine(CoreBook& book, const XmlNode& element, Cell& cell)
{
    auto [line, start] = startLine(element, cell, [&] { return buildParagStyle(attr(element, "varnel:text-style")); });
    AbsToken* current = start;
    for (const XmlNode* span : childElements(element, "varnel:span")) {
        const auto style = buildTextStyle(attr(*span, "varnel:text-style"));
        const auto formula = attr(*span, "varnel:formula");
        if (nullStringOrEmpty(formula)) {
            current = realizeAfter(span->textContent(), style, *current);
        } else {
            auto token = ExpToken::make(*formula, style);
            if (const auto name = attr(*span, "varnel:name"))
                token->name(*name);
            line->addAfter(*current, token);
            current = token.get();
        }
    }
    (void)book;
    return line;
}

void VnlReaderV100::buildCheckBox(DocComposite& container, const XmlNode& element)
{
    auto box = std::make_shared<CheckBox>();
    box->graphStyle(buildGraphStyle(attr(element, "varnel:graph-style")));
    // The empty name stands unless readCheckBoxState() finds a stored one.
    box->name(QString());
    box->identifier(checkedIdentifier(attr(element, "xml:id"), *box, true));
    auto rect = rectBoundary(*box, element, "varnel:x", "varnel:y");
    rotationOf(*box, element);
    box->boundary(FrameBoundary::make(box.get(), std::move(rect)));
    readCheckBoxState(*box, element);
    container.add(box);
}

// Asks the element itself, since attr() would report an empty value as absent and so refuse an
// empty path.
QString VnlReaderV100::requiredPathData(const XmlNode& element)
{
    // Present but empty is a path without subpaths, as the writer stores one.
    const QString* data = element.attribute(QStringLiteral("varnel:d"));
    if (!data)
        fail("path without data");
    return *data;
}

// Makes the shape that limits what is shown of an image. A rectangle is looked for before a path,
// and with neither the result is null and the image has no clip. The clip belongs to the image: it
// gets no identifier and is not added to the container.
std::shared_ptr<Part> VnlReaderV100::buildClipPart(const XmlNode& element)
{
    static const VnlColor white(255, 255, 255, 255);
    static const VnlColor black(0, 0, 0, 255);
    const auto clipStyle = GraphStyle::newGraphStyle(white, black, 0.0, 0.0);
    if (const XmlNode* rectElement = below(element, "varnel:rectangle")) {
        auto rect = std::make_shared<RectPart>();
        rect->graphStyle(clipStyle);
        rect->boundary(FrameBoundary::make(rect.get(), rectBoundary(*rect, *rectElement, "varnel:x", "varnel:y")));
        return rect;
    }
    if (const XmlNode* pathElement = below(element, "varnel:path")) {
        auto path = std::make_shared<Path>();
        path->graphStyle(clipStyle);
        readPathData(*path, requiredPathData(*pathElement));
        return path;
    }
    return nullptr;
}

// The image is fully read even when its picture is unusable, so a bad style, rectangle or clip
// still fails the document; the unusable picture by itself costs just this image.
void VnlReaderV100::buildImage(DocComposite& container, const XmlNode& element)
{
    const auto storedId = attr(element, "xml:id");
    bool missing = false;
    // The entry name comes from the identifier as stored, before checkedIdentifier() may replace
    // it; the new identifier would name an entry the archive does not have.
    auto picture = pictureOf(CoreImage::fileNameBackslash(storedId.value_or(QString())), missing);
    if (missing)
        fail("image entry missing");
    auto image = CoreImage::vnlNew(picture, QString());
    // keepEmpty is false here, unlike for other parts: an image without an identifier is given
    // one.
    image->identifier(checkedIdentifier(storedId, *image, false));
    image->graphStyle(buildGraphStyle(attr(element, "varnel:graph-style")));
    image->boundary(rectBoundary(*image, element, "varnel:x", "varnel:y"));
    rotationOf(*image, element);
    image->clip(buildClipPart(element));
    if (!picture) {
        AbsLogger::logUserAndFile(codes::E037);
        return; // left out, as an unreadable entry
    }
    container.add(image);
}

void VnlReaderV100::buildPath(CoreBook& book, DocComposite& container, const XmlNode& element)
{
    (void)book;
    auto path = std::make_shared<Path>();
    path->graphStyle(buildGraphStyle(attr(element, "varnel:graph-style")));
    path->identifier(checkedIdentifier(attr(element, "xml:id"), *path, true));
    container.add(path);
    readPathData(*path, requiredPathData(element));
}

// --- layout "v000" ---

namespace {

// Un-prefixed class, id and d read as the empty text when absent.
QString plain(const XmlNode& element, const char* name)
{
    const QString* value = element.attribute(QString::fromLatin1(name));
    return value ? *value : QString();
}

// Narrower than nullStringOrEmpty(): an empty name is not null here. A class attribute that is
// absent arrives from plain() as empty text and is looked up as a style of that name.
bool isNullStyleName(const std::optional<QString>& name)
{
    return !name || *name == nullName();
}

} // namespace

struct VnlReaderV000::TextValues {
    QString fontName;
    int32_t underline;
    double fontSize;
    OptColor color;
    // Of the styles built from these values, the text style is the one that uses both spacings;
    // cell and paragraph styles take their word space from the paragraph properties instead.
    std::optional<QString> wordSpace;
    std::optional<QString> charSpace;
};

VnlReaderV000::TextValues VnlReaderV000::textValues(const XmlNode& properties)
{
    TextValues values;
    values.fontName = attr(properties, "svg:font-family").value_or(QString(Inherit::fontName));
    values.underline = TextStyle::fontUnderlinedToVNL(attr(properties, "svg:text-decoration"));
    values.fontSize = sizeOr(attr(properties, "svg:font-size"), Inherit::fontSize);
    values.color = colorOf(attr(properties, "svg:color"));
    values.wordSpace = attr(properties, "varnel:word-space");
    values.charSpace = attr(properties, "varnel:char-space");
    return values;
}

// An absent rotation leaves the part as it was made, while an unreadable one fails. Used by both
// layouts, which share the attribute name.
void VnlReaderV000::rotationOf(Part& part, const XmlNode& element)
{
    if (const auto rotation = attr(element, "varnel:rotation"))
        part.rotation(decimal(rotation));
}

// Has no inherit fallback, unlike the newer layout: an absent name is looked up as the empty name,
// "NULL" is a name like any other, and an element without graphic properties fails.
std::shared_ptr<GraphStyle> VnlReaderV000::buildGraphStyle(const std::optional<QString>& name)
{
    const QString key = name.value_or(QString());
    return cached<GraphStyle>(key, GraphFamily, false, [&] {
        const XmlNode& element = required(styleElementNamed(key), "no such graphic style");
        const XmlNode& properties = required(below(element, "varnel:graphic-properties"), "no graphic properties");
        const double opacity = decimalOr(attr(properties, "svg:fill-opacity"), Inherit::opacity);
        const OptColor fill = colorOf(attr(properties, "svg:fill"));
        const double width = sizeOr(attr(properties, "svg:stroke-width"), Inherit::lineThickness);
        const OptColor line = colorOf(attr(properties, "svg:stroke"));
        return GraphStyle::newGraphStyle(fill, line, width, opacity);
    });
}

// In this layout both alignments and the word space are found in the paragraph properties, and the
// character space is not taken from the document: it is inherited, or zero at book level.
std::shared_ptr<CellStyle> VnlReaderV000::buildCellStyle(const std::optional<QString>& name, bool bookLevel)
{
    if (isNullStyleName(name))
        return CellStyle::nullCellStyle();
    return cached<CellStyle>(*name, CellFamily, bookLevel, [&] {
        const XmlNode& element = required(styleElementNamed(*name), "no such cell style");
        const TextValues text = textValues(required(below(element, "varnel:text-properties"), "no text properties"));
        const XmlNode& parag = required(below(element, "varnel:paragraph-properties"), "no paragraph properties");
        const int32_t align = ParagStyle::alignmentFromVNL(attr(parag, "varnel:text-horizontal-align"));
        const int32_t vert = CellStyle::alignmentVertFromVNL(attr(parag, "varnel:text-vertical-align"));
        const double lineSpace = sizeOr(attr(parag, "varnel:line-space"), Inherit::lineSpace);
        double wordSpace = sizeOr(attr(parag, "varnel:word-space"), Inherit::wordSpace);
        double charSpace = Inherit::charSpace;
        if (bookLevel)
            wordSpace = charSpace = 0.0;
        return CellStyle::newCellStyle(text.fontName, text.color, text.fontSize, wordSpace, charSpace,
            text.underline, align, lineSpace, vert);
    });
}

// Takes the word space from the paragraph properties and inherits the character space, as the cell
// style of this layout does; a character space among the text properties has no effect here.
std::shared_ptr<ParagStyle> VnlReaderV000::buildParagStyle(const std::optional<QString>& name)
{
    if (isNullStyleName(name))
        return ParagStyle::nullParagStyle();
    return cached<ParagStyle>(*name, ParagFamily, false, [&] {
        const XmlNode& element = required(styleElementNamed(*name), "no such paragraph style");
        const TextValues text = textValues(required(below(element, "varnel:text-properties"), "no text properties"));
        const XmlNode& parag = required(below(element, "varnel:paragraph-properties"), "no paragraph properties");
        const int32_t align = ParagStyle::alignmentFromVNL(attr(parag, "varnel:text-horizontal-align"));
        const double lineSpace = sizeOr(attr(parag, "varnel:line-space"), Inherit::lineSpace);
        const double wordSpace = sizeOr(attr(parag, "varnel:word-space"), Inherit::wordSpace);
        return ParagStyle::newParagStyle(text.fontName, text.color, text.fontSize, wordSpace, Inherit::charSpace,
            text.underline, align, lineSpace);
    });
}

std::shared_ptr<FragmentStyle> VnlReaderV000::buildTextStyle(const std::optional<QString>& name)
{
    if (isNullStyleName(name))
        return FragmentStyle::nullFragmentStyle();
    return cached<FragmentStyle>(*name, TextFamily, false, [&] {
        const XmlNode& element = required(styleElementNamed(*name), "no such text style");
        const TextValues text = textValues(required(below(element, "varnel:text-properties"), "no text properties"));
        return FragmentStyle::newFragmentStyle(text.fontName, text.color, text.fontSize,
            sizeOr(text.wordSpace, Inherit::wordSpace), sizeOr(text.charSpace, Inherit::charSpace), text.underline);
    });
}

// A missing cell style gives the null cell style, but the book style and both graphic styles are
// needed, as their builders have no fallback in this layout.
void VnlReaderV000::buildBook(const XmlNode& element, CorePackage& pack)
{
    const auto cellStyle = buildCellStyle(attr(element, "varnel:cell-style"), true);
    const auto bookStyle = buildBookStyle(attr(element, "varnel:book-style"));
    const auto pageGraph = buildGraphStyle(attr(element, "varnel:page-style"));
    const auto partGraph = buildGraphStyle(attr(element, "varnel:part-style"));
    // The layout stores no page size: the one of every new book.
    addBook(element, pack, { cellStyle, bookStyle, AbsPageSizeStyle::defaultPageSizeStyle(), pageGraph, partGraph }, "svg:g");
}

// Builds a book in a fixed order: styles, then pages, then pagination, then chains. Pages go
// through buildGroup() like groups, with isPart false because a page has no rectangle of its own
// to read. The chains come last since they need the cells of every page.
void VnlReaderV000::addBook(const XmlNode& element, CorePackage& pack, const BookStyles& styles, const char* pageName)
{
    auto book = std::make_shared<CoreBook>();
    book->cellStyle(styles.cell);
    book->bookStyle(styles.book);
    book->pageSizeStyle(styles.pageSize);
    book->graphPageStyle(styles.pageGraph);
    book->graphStyle(styles.partGraph);
    if (const auto name = attr(element, "varnel:name"))
        book->name(*name); // else the constructor's "New Book"
    pack.add(book);
    for (const XmlNode* pageElement : childElements(element, pageName))
        buildGroup(*book, *book, *pageElement, std::make_shared<CorePage>(), false);
    book->paginate();
    linkChains(*book);
}

void VnlReaderV000::buildGroup(
    CoreBook& book, DocComposite& container, const XmlNode& element, std::shared_ptr<CompPart> group, bool isPart)
{
    fillGroup(book, container, element, std::move(group), isPart, plain(element, "class"), "x", "y");
}

// The shared step of the recursion: contents may hold groups, which come back here through
// buildGroup(), so the call depth follows the nesting in the document. The group joins its
// container before its members are built, so these are added to a group that already has its
// place.
void VnlReaderV000::fillGroup(CoreBook& book, DocComposite& container, const XmlNode& element,
    std::shared_ptr<CompPart> group, bool isPart, const std::optional<QString>& styleName, const char* xName,
    const char* yName)
{
    group->identifier(checkedIdentifier(attr(element, "xml:id"), *group, true));
    container.add(group);
    buildContents(book, *group, element);
    // Style and rectangle are set after the members are in, so the stored rectangle is the one
    // that remains. Pages skip the rectangle.
    group->graphStyle(buildGraphStyle(styleName));
    if (isPart) {
        // The stored rectangle, as the grouping command made it: the members lie in its
        // coordinates, so one computed from them would move the whole group.
        group->boundary(rectBoundary(*group, element, xName, yName));
        rotationOf(*group, element);
    }
}

void VnlReaderV000::buildContents(CoreBook& book, DocComposite& container, const XmlNode& element)
{
    buildPartsOf(book, container, element, true);
}

// Sorts the children of a page or group by kind and hands each to its builder, in document order.
// Elements that match no case are skipped without failing. The order of the tests matters: kinds
// given by a type attribute are settled before the plain shapes, which are recognised by element
// name.
void VnlReaderV000::buildPartsOf(CoreBook& book, DocComposite& container, const XmlNode& element, bool older)
{
    // The older layout marks cells, images and check boxes by type, the current one by name.
    const QLatin1String rectangle = older ? QLatin1String("rect") : QLatin1String("rectangle");
    for (const XmlNode* child : childElements(element, nullptr)) {
        const QString local = localName(*child);
        const auto type = attr(*child, "varnel:type");
        // In the older layout an element with varnel:type "cell" is a cell whatever its name; in
        // the current one varnel:cell is a cell whatever its type. Groups and radio groups are
        // marked by type in both, hence the separate typeIs().
        const auto is = [&](const char* kind) {
            return older ? type && *type == QLatin1String(kind) : local == QLatin1String(kind);
        };
        const auto typeIs = [&](const char* t) { return type && *type == QLatin1String(t); };
        if (is("cell"))
            buildCell(book, container, *child);
        else if (typeIs("pageRect"))
            continue;
        else if (is("image"))
            buildImage(container, *child);
        else if (is("checkbox"))
            buildCheckBox(container, *child);
        else if (typeIs("group"))
            buildGroup(book, container, *child, Group::brandNew(), true);
        else if (typeIs("radio"))
            buildGroup(book, container, *child, std::make_shared<RadioGroup>(), true);
        else if (local == QLatin1String("path"))
            buildPath(book, container, *child);
        else if (local == rectangle)
            buildTwoPoint(container, *child, std::make_shared<RectPart>());
        else if (local == QLatin1String("line"))
            buildTwoPoint(container, *child, std::make_shared<LinePart>());
        else if (local == QLatin1String("ellipse"))
            buildTwoPoint(container, *child, std::make_shared<EllipsePart>());
    }
}

void VnlReaderV000::buildTwoPoint(DocComposite& container, const XmlNode& element, std::shared_ptr<TwoPoint> part)
{
    part->graphStyle(buildGraphStyle(plain(element, "class")));
    part->identifier(checkedIdentifier(attr(element, "xml:id"), *part, true));
    auto rect = rectBoundary(*part, element, "x", "y");
    rotationOf(*part, element);
    part->boundary(FrameBoundary::make(part.get(), std::move(rect)));
    container.add(part);
}

// The cell is spread over three elements here: text style, identifier, permission and chain target
// on the element itself, graphic style, geometry and rotation on its svg:rect, and name and lines
// on its first svg:g.
void VnlReaderV000::buildCell(CoreBook& book, DocComposite& container, const XmlNode& element)
{
    (void)book;
    const XmlNode& geometry = required(below(element, "svg:rect"), "cell without a rectangle");
    const auto graph = buildGraphStyle(plain(geometry, "class"));
    const auto style = buildCellStyle(plain(element, "class"), false);
    const auto storedId = attr(element, "xml:id");
    // Stricter than the newer layout, which accepts a cell without an identifier.
    if (!storedId)
        fail("cell without an identifier");
    auto cell = Cell::vnlNew(QString(), graph, style);
    cell->identifier(checkedIdentifier(storedId, *cell, true));
    auto rect = rectBoundary(*cell, geometry, "x", "y");
    rotationOf(*cell, geometry);
    const auto security = attr(element, "varnel:cell-security");
    if (!security)
        fail("cell without a permission");
    cell->security(CellSecurity::securityForCode(*security));
    const auto target = attr(element, "varnel:chained-to");
    cell->boundary(FrameBoundary::make(cell.get(), std::move(rect)));
    const XmlNode& canvasElement = required(below(element, "svg:g"), "cell without a canvas");
    if (const auto name = attr(canvasElement, "varnel:name"))
        cell->name(*name);
    container.add(cell);
    // A present target makes a chain whatever its text; "NULL" has no special meaning here and
    // would be looked up as an identifier.
    if (target) {
        auto chain = std::make_shared<Chain>();
        chain->upperCell(cell.get());
        chain->upperId(cell->identifier());
        chain->lowerId(*target);
        cell->chainOut(chain);
    }
    for (const XmlNode* lineElement : childElements(canvasElement, "svg:g"))
        buildOldLine(*lineElement, *cell);
}

// Position and height must be present and numeric although nothing is done with them, so a line
// lacking either refuses the document.
void VnlReaderV000::buildOldLine(const XmlNode& element, Cell& cell)
{
    decimal(attr(element, "y")); // read and not used
    decimal(attr(element, "height"));
    auto [line, start] = startLine(element, cell, [&] { return buildParagStyle(plain(element, "class")); });
    AbsToken* current = start;
    for (const XmlNode* span : childElements(element, "svg:text")) {
        const auto style = buildTextStyle(plain(*span, "class"));
        // A formula counts when present and not empty; the text "NULL" is not set apart as in the
        // newer layout.
        if (const auto formula = attr(*span, "varnel:formula")) {
            auto token = ExpToken::make(*formula, style);
            if (const auto name = attr(*span, "varnel:name"))
                token->name(*name);
            line->addAfter(*current, token);
            current = token.get();
        } else {
            current = realizeAfter(span->textContent(), style, *current);
        }
    }
}

// Graphic style, geometry and rotation come from the inner svg:rect, while identifier, permission,
// value and name are on the element itself.
void VnlReaderV000::buildCheckBox(DocComposite& container, const XmlNode& element)
{
    const XmlNode& geometry = required(below(element, "svg:rect"), "check box without a rectangle");
    auto box = std::make_shared<CheckBox>();
    box->graphStyle(buildGraphStyle(plain(geometry, "class")));
    box->name(QString());
    box->identifier(checkedIdentifier(attr(element, "xml:id"), *box, true));
    auto rect = rectBoundary(*box, geometry, "x", "y");
    rotationOf(*box, geometry);
    box->boundary(FrameBoundary::make(box.get(), std::move(rect)));
    readCheckBoxState(*box, element);
    container.add(box);
}

// Identifier and rectangle are stored in the clip path inside the definitions, and each level down
// to it is mandatory. The rectangle gives the image its boundary; no clip shape is set on the
// image in this layout.
void VnlReaderV000::buildImage(DocComposite& container, const XmlNode& element)
{
    const XmlNode& defs = required(below(element, "svg:defs"), "image without definitions");
    const XmlNode& clipPath = required(below(defs, "svg:clipPath"), "image without a clip path");
    const QString storedId = plain(clipPath, "id");
    const XmlNode& geometry = required(below(clipPath, "svg:rect"), "image without a rectangle");
    bool missing = false;
    auto picture = pictureOf(CoreImage::fileNameBackslash(storedId), missing);
    if (missing)
        fail("image entry missing");
    auto image = CoreImage::vnlNew(picture, QString());
    // An image without an identifier gets one, so it is stored under a name of its own.
    image->identifier(checkedIdentifier(storedId.isEmpty() ? std::nullopt : std::optional<QString>(storedId), *image, false));
    image->graphStyle(buildGraphStyle(plain(element, "class")));
    image->boundary(rectBoundary(*image, geometry, "x", "y"));
    rotationOf(*image, geometry);
    // Tested after the other attributes are read, so errors in them still fail the document, while
    // an unusable picture leaves out this one image.
    if (!picture) {
        AbsLogger::logUserAndFile(codes::E037);
        return;
    }
    container.add(image);
}

// The identifier is the plain id, not xml:id, and an empty one stays empty. Missing path data
// reads as empty text and gives a path without segments, where the newer layout would fail.
void VnlReaderV000::buildPath(CoreBook& book, DocComposite& container, const XmlNode& element)
{
    (void)book;
    auto path = std::make_shared<Path>();
    path->graphStyle(buildGraphStyle(plain(element, "class")));
    const QString id = plain(element, "id");
    path->identifier(id.isEmpty() ? QString() : checkedIdentifier(id, *path, true));
    container.add(path);
    readPathData(*path, plain(element, "d"));
}

} // namespace varnel
