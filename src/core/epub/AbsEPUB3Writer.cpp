/*
 * Builds an EPUB 3 publication as XML trees in memory and adds them to an archive. writeBook
 * starts the package and navigation documents, each writePage and writePageEnd pair stores one
 * page and appends its manifest, spine and page-list entries, and writeBookEnd fills in the rest
 * and saves both documents. Settings must be read into exportSpec_ before writeBook, which takes
 * titles and metadata from it. manifestIds_ and writtenPages_ record what has been listed so far,
 * and the closing steps use them to avoid duplicate ids and links to absent pages.
 */
#include "epub/AbsEPUB3Writer.h"

#include "base/LogCodes.h"
#include "base/Util.h"
#include "base/VnlXmlDocument.h"
#include "base/VnlXmlTag.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePage.h"
#include "style/TextStyle.h"
#include "draw/AbsExtFont.h"
#include "epub/ExportSpecsReader.h"
#include "epub/FlavourWriters.h"


namespace varnel {

namespace {

VnlXmlNameSpace_Tag in(const VnlNamespace& ns, const char* local)
{
    return VnlXmlNameSpace_Tag(QString::fromLatin1(local), &ns);
}

VnlXmlNameSpace_Tag bare(const char* local)
{
    return VnlXmlNameSpace_Tag(QString::fromLatin1(local));
}

std::shared_ptr<VnlXmlElement> element(const VnlNamespace& ns, const char* local)
{
    return VnlXmlElement::newElement(in(ns, local));
}

// A new element appended to parent.
VnlXmlElement& child(VnlXmlElement& parent, const VnlNamespace& ns, const char* local)
{
    // The reference is taken before the move, since e is empty afterwards; the parent then keeps
    // the element alive.
    auto e = element(ns, local);
    VnlXmlElement& ref = *e;
    parent.appendChild(std::move(e));
    return ref;
}

void attr(VnlXmlElement& e, const char* name, const QString& value)
{
    // XML gives an unprefixed attribute no namespace, even under a default namespace, so the name
    // is built without one.
    e.setAttribute(bare(name), value);
}

// The root of a document with ns as its namespace and default namespace.
std::shared_ptr<VnlXmlElement> defaultRoot(const VnlNamespace& ns, const char* local)
{
    auto root = element(ns, local);
    root->addNameSpaceDeclaration(ns);
    root->setDefaultNameSpace(&ns);
    return root;
}

// A manifest id the package document may carry: an XML name without colon, ASCII only.
bool isPlainNCName(const QString& id)
{
    if (id.isEmpty())
        return false;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const char16_t u = id.at(i).unicode();
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
        const bool more = (u >= '0' && u <= '9') || u == '.' || u == '-';
        // Digits, dots and hyphens are allowed after the first character only: "a-1" passes, "1-a"
        // does not.
        if (!letter && (i == 0 || !more))
            return false;
    }
    return true;
}

QString madeNCName(const QString& name)
{
    const QString id = AbsVnlWriter::flatName(name);
    // The underscore mends an empty id or a bad first character, so "3D" as an id becomes "_3D";
    // it does nothing for a forbidden character further in, which flatName must have removed.
    return isPlainNCName(id) ? id : QLatin1Char('_') + id;
}

} // namespace

std::unique_ptr<AbsEPUB3Writer> AbsEPUB3Writer::newWriter(ExportFlavour flavour, CoreBook& book,
    PackageBuilder& builder, std::shared_ptr<const FileDesc> outputFile, std::shared_ptr<const FileDesc> packageFile,
    bool jpegFlag, float jpegQuality, ExportClock clock)
{
    std::unique_ptr<AbsEPUB3Writer> writer;
    if (flavour == ExportFlavour::Epub3)
        writer = std::make_unique<EPUB3Writer>(Passkey {}, book, builder, std::move(outputFile),
            std::move(packageFile), jpegFlag, jpegQuality, std::move(clock));
    else
        writer = std::make_unique<MobiWriter>(Passkey {}, book, builder, std::move(outputFile),
            std::move(packageFile), jpegFlag, jpegQuality, std::move(clock));
    // Setting the export spec is a step apart from the constructor, which could not answer false:
    // on failure the writer is destroyed and the caller gets null before writeBook can run.
    if (!writer->setExportSpec())
        return nullptr;
    return writer;
}

AbsEPUB3Writer::AbsEPUB3Writer(CoreBook& book, PackageBuilder& builder, std::shared_ptr<const FileDesc> outputFile,
    std::shared_ptr<const FileDesc> packageFile, bool jpegFlag, float jpegQuality, ExportClock clock)
    : AbsVnlWriter(builder, std::move(packageFile), jpegFlag, jpegQuality, std::move(outputFile))
    , clock_(std::move(clock))
{
    writeOwnAttributes_ = false;
    initWriteFlag();
    saveImages_ = true;
    // Set here and not only in writeBook, because readExportSpec takes the page size from the
    // book.
    book_ = &book;
    deflateLevel(8);
}

AbsEPUB3Writer::~AbsEPUB3Writer() = default;

bool AbsEPUB3Writer::readExportSpec(ExportFlavour flavour)
{
    ExportSpecsReader reader(sourceFile(), flavour, clock_);
    ExportSpecsResult result = reader.readFromFile();
    if (result.abandoned())
        return false;
    exportSpec_ = std::move(result.spec);
    // The book's own page size goes in after the spec has been moved, or the move would overwrite
    // it.
    if (const AbsPageSizeStyle* size = book_ ? book_->pageSizeStyle().get() : nullptr)
        exportSpec_.takeBookPageSize(size->pWidth(), size->pHeight());
    return true;
}

double AbsEPUB3Writer::imageScale(bool firstOrLastPage)
{
    return firstOrLastPage ? exportSpec_.coverScale : exportSpec_.imageScale;
}

QString AbsEPUB3Writer::pageFileNameAndExt(int64_t n)
{
    // Four digits are a minimum: 7 gives "page0007.xhtml", 12345 gives "page12345.xhtml". The
    // manifest, the spine and the navigation links use this one name, so they agree on the page.
    return QString::asprintf("page%04lld", static_cast<long long>(n)) + QStringLiteral(".xhtml");
}

// Three runs of numbering: with prePageOne 3 and pageOne 7, page 2 is "c", page 3 is "i", page 6
// is "iv" and page 7 is "1".
QString AbsEPUB3Writer::printedPageNumber(int64_t n, int32_t prePageOne, int32_t pageOne)
{
    if (n < prePageOne)
        return QStringLiteral("c");
    if (n < pageOne)
        return IntegerToRomanNumeral(n - prePageOne + 1);
    return QString::number(n - pageOne + 1);
}

QString AbsEPUB3Writer::IntegerToRomanNumeral(int64_t n)
{
    // The cast lets one comparison refuse both ends: 0 and negative numbers wrap to huge values,
    // and 4000 gives 3999.
    if (static_cast<uint64_t>(n) - 1 >= 3999)
        return QStringLiteral("Invalid Roman Number Value");
    static const std::pair<int, const char*> steps[] = { { 1000, "m" }, { 900, "cm" }, { 500, "d" }, { 400, "cd" },
        { 100, "c" }, { 90, "xc" }, { 50, "l" }, { 40, "xl" }, { 10, "x" }, { 9, "ix" }, { 5, "v" }, { 4, "iv" },
        { 1, "i" } };
    QString numeral;
    // Taking the largest value that still fits works because the subtractive pairs have rows of
    // their own: 1994 gives m, cm, xc, iv, so "mcmxciv".
    for (const auto& [value, text] : steps) {
        while (n >= value) {
            numeral += QLatin1String(text);
            n -= value;
        }
    }
    return numeral;
}

bool AbsEPUB3Writer::saveDocument(const VnlXmlDocument& document, const QString& entryName)
{
    return addEntry(entryName, document.printed());
}

// --- the book ---

void AbsEPUB3Writer::writeBook(CoreBook& book)
{
    // The EPUB container format requires mimetype to be the first entry and uncompressed, so it is
    // added before the rest and with addStoredEntry.
    saveMimeType();
    initNav(book);
    initOpf(book);
    book_ = &book;
    // Holds a page's svg while the page is being filled; writePageEnd takes it out again.
    bookElement_ = element(VnlNamespaces::varnel(), "book");
}

void AbsEPUB3Writer::saveMimeType()
{
    if (!addStoredEntry(QStringLiteral("mimetype"), QByteArrayLiteral("application/epub+zip")))
        fail(codes::E076);
}

void AbsEPUB3Writer::writeBookEnd(CoreBook&)
{
    if (writtenPages_.empty()) {
        fail(codes::E080); // an empty spine is no publication
        return;
    }
    if (embedFonts_)
        addFontItems();
    VnlXmlElement& nav = child(*manifestElement_, VnlNamespaces::opf(), "item");
    attr(nav, "id", QStringLiteral("toc"));
    attr(nav, "href", QStringLiteral("nav.xhtml"));
    attr(nav, "properties", QStringLiteral("nav"));
    attr(nav, "media-type", QStringLiteral("application/xhtml+xml"));
    manifestIds_.insert(QStringLiteral("toc"));
    saveBookMetaInf();
    writeNav();
    writeLandmarks();
    saveNav();
    // A cover whose picture was never stored would name an item the manifest lacks.
    if (coverMeta_ && !coverId_.isEmpty() && !manifestIds_.count(coverId_))
        attr(*coverMeta_, "content", QString());
    // Saved last, since the item and cover changes above alter the tree that is printed here.
    savePackageOPF();
}

void AbsEPUB3Writer::saveBookMetaInf()
{
    containerDocument_ = std::make_unique<VnlXmlDocument>();
    const VnlNamespace& ns = VnlNamespaces::container();
    auto root = element(ns, "container");
    root->addNameSpaceDeclaration(ns);
    attr(*root, "version", QStringLiteral("1.0"));
    VnlXmlElement& rootfile = child(child(*root, ns, "rootfiles"), ns, "rootfile");
    // A reading system opens this entry to find the package document, so the path has to match the
    // name savePackageOPF stores.
    attr(rootfile, "full-path", QStringLiteral("package.opf"));
    attr(rootfile, "media-type", QStringLiteral("application/oebps-package+xml"));
    containerDocument_->setRoot(std::move(root));
    if (!saveDocument(*containerDocument_, QStringLiteral("META-INF/container.xml")))
        fail(codes::E077);
}

// --- the package document ---

void AbsEPUB3Writer::initOpf(CoreBook& book)
{
    packageDocument_ = std::make_unique<VnlXmlDocument>();
    const VnlNamespace& opf = VnlNamespaces::opf();
    packageElement_ = defaultRoot(opf, "package");
    attr(*packageElement_, "version", QStringLiteral("3.0"));
    attr(*packageElement_, "prefix", QStringLiteral("rendition: http://www.idpf.org/vocab/rendition/#"));
    // Refers to the id of the identifier element written below, so "pub-id" has to stay the same
    // in both places.
    attr(*packageElement_, "unique-identifier", QStringLiteral("pub-id"));
    packageDocument_->setRoot(packageElement_);
    // The package format fixes the order metadata, manifest, spine; the three are appended in that
    // order.
    metadataElement_ = element(opf, "metadata");
    metadataElement_->addNameSpaceDeclaration(VnlNamespaces::dc());
    packageElement_->appendChild(metadataElement_);
    // Ids must be unique in an XML document, so the ones used in the metadata are reserved before
    // unusedManifestId chooses any for the faces.
    manifestIds_ = { QStringLiteral("pub-id"), QStringLiteral("version"), QStringLiteral("creator") };

    const ExportSpec& spec = exportSpec_;
    const VnlNamespace& dc = VnlNamespaces::dc();
    // An element the settings leave blank is left out: an empty one is no valid metadata.
    const auto dcText = [&](const char* local, const char* id, const QString& text) {
        if (ExportSpec::isBlank(text))
            return;
        VnlXmlElement& e = child(*metadataElement_, dc, local);
        if (id)
            attr(e, "id", QString::fromLatin1(id));
        e.setText(text);
    };
    dcText("title", nullptr, spec.title);
    dcText("identifier", "pub-id", spec.identifier);
    dcText("identifier", "version", spec.version);
    dcText("creator", "creator", spec.creator);
    dcText("subject", nullptr, spec.subject);
    dcText("language", nullptr, spec.language);
    dcText("publisher", nullptr, spec.rezidevuv);
    dcText("format", nullptr, QStringLiteral("epub"));
    dcText("rights", nullptr, spec.rights);
    appendMeta({ { "property", QStringLiteral("dcterms:modified") } }, spec.modified);
    appendMeta({ { "property", QStringLiteral("rendition:layout") } }, QStringLiteral("pre-paginated"));
    // The id is worked out before the pages are written, so the element is kept in coverMeta_ for
    // writeBookEnd to blank if no such item ever appears.
    coverId_ = imageManifestID(coverImage(book));
    coverMeta_ = appendMeta({ { "name", QStringLiteral("cover") }, { "content", coverId_ } });

    manifestElement_ = element(opf, "manifest");
    packageElement_->appendChild(manifestElement_);
    spineElement_ = element(opf, "spine");
    packageElement_->appendChild(spineElement_);
}

// Appends to metadataElement_, which must exist already, and hands the element back so a caller
// can change it later, as writeBookEnd does with the cover.
std::shared_ptr<VnlXmlElement> AbsEPUB3Writer::appendMeta(
    std::initializer_list<std::pair<const char*, QString>> attributes, std::optional<QString> text)
{
    auto meta = element(VnlNamespaces::opf(), "meta");
    for (const auto& [name, value] : attributes)
        attr(*meta, name, value);
    meta->setText(std::move(text));
    metadataElement_->appendChild(meta);
    return meta;
}

// Only direct children of the first page are tried, in their stored order, so a picture inside
// another part is not found. The pointer is not owned; null means no first page or no picture
// directly on it.
const CoreImage* AbsEPUB3Writer::coverImage(CoreBook& book)
{
    const auto first = book.pageFrameAt(0);
    if (!first)
        return nullptr;
    for (const auto& part : first->children()->iterator()) {
        if (const auto* image = dynamic_cast<const CoreImage*>(part.get()))
            return image;
    }
    return nullptr;
}

void AbsEPUB3Writer::addManifestItem(const CorePage& page)
{
    // pageNumber() counts from 0 and file names from 1. The same text serves as the item id, which
    // addSpineItem repeats as idref.
    const QString name = pageFileNameAndExt(page.pageNumber() + 1);
    VnlXmlElement& item = child(*manifestElement_, VnlNamespaces::opf(), "item");
    attr(item, "id", name);
    attr(item, "href", QStringLiteral("pages/") + name);
    attr(item, "media-type", QStringLiteral("application/xhtml+xml"));
    // EPUB requires this property on a content document with embedded SVG, which each page has.
    attr(item, "properties", QStringLiteral("svg"));
    manifestIds_.insert(name);
}

void AbsEPUB3Writer::addSpineItem(const CorePage& page)
{
    VnlXmlElement& itemref = child(*spineElement_, VnlNamespaces::opf(), "itemref");
    attr(itemref, "idref", pageFileNameAndExt(page.pageNumber() + 1));
    // The first page has number 0 and goes right, number 1 goes left, as in a bound book read left
    // to right.
    attr(itemref, "properties",
        page.pageNumber() % 2 != 0 ? QStringLiteral("page-spread-left") : QStringLiteral("page-spread-right"));
}

// Tries the id itself, then numbered forms: with "Serif" and "Serif-2" taken it answers "Serif-3".
// It reserves nothing, so the caller inserts the answer into manifestIds_ before asking again.
QString AbsEPUB3Writer::unusedManifestId(const QString& id) const
{
    QString candidate = id;
    for (int n = 2; manifestIds_.count(candidate); ++n)
        candidate = id + QLatin1Char('-') + QString::number(n);
    return candidate;
}

void AbsEPUB3Writer::addFontItems()
{
    for (const auto& [name, face] : usedFaces()) {
        const QString id = unusedManifestId(madeNCName(Util::underscored(name)));
        manifestIds_.insert(id);
        VnlXmlElement& item = child(*manifestElement_, VnlNamespaces::opf(), "item");
        attr(item, "id", id);
        attr(item, "href", face.entryName);
        attr(item, "media-type", QStringLiteral("application/font-ttf"));
    }
}

void AbsEPUB3Writer::savePackageOPF()
{
    if (!saveDocument(*packageDocument_, QStringLiteral("package.opf")))
        fail(codes::E079);
}

// --- the navigation document ---

void AbsEPUB3Writer::initNav(CoreBook& book)
{
    navDocument_ = std::make_unique<VnlXmlDocument>();
    const VnlNamespace& xhtml = VnlNamespaces::xhtml();
    const VnlNamespace& epub = VnlNamespaces::epub();
    navHtml_ = defaultRoot(xhtml, "html");
    navHtml_->addNameSpaceDeclaration(epub);
    navHtml_->setAttribute(in(VnlNamespaces::xml(), "lang"), QStringLiteral("en"));
    navDocument_->setRoot(navHtml_);
    VnlXmlElement& head = child(*navHtml_, xhtml, "head");
    // A title that reads as empty is no valid title: the publication's stands in.
    child(head, xhtml, "title").setText(ExportSpec::isBlank(book.name()) ? exportSpec_.title : book.name());
    attr(child(head, xhtml, "meta"), "charset", QStringLiteral("utf-8"));
    VnlXmlElement& body = child(*navHtml_, xhtml, "body");

    // Builds one nav with an empty list and stores that list through the reference, so the add
    // methods can append entries later without searching the tree.
    const auto nav = [&](const char* type, const char* id, std::shared_ptr<VnlXmlElement>& list, bool listType) {
        auto n = element(xhtml, "nav");
        n->setAttribute(in(epub, "type"), QString::fromLatin1(type));
        if (id)
            attr(*n, "id", QString::fromLatin1(id));
        list = element(xhtml, "ol");
        if (listType)
            list->setAttribute(in(epub, "type"), QStringLiteral("list"));
        n->appendChild(list);
        body.appendChild(n);
        return n;
    };
    // The nav itself is kept for this one alone, because writeLandmarks may have to remove it.
    landmarksNav_ = nav("landmarks", nullptr, landmarksList_, false);
    nav("toc", "toc", tocList_, true);
    nav("page-list", "page-list", pageListList_, true);
}

void AbsEPUB3Writer::addPageListItem(const CorePage& page)
{
    const int64_t n = page.pageNumber() + 1;
    VnlXmlElement& a = child(child(*pageListList_, VnlNamespaces::xhtml(), "li"), VnlNamespaces::xhtml(), "a");
    attr(a, "href", QStringLiteral("pages/") + pageFileNameAndExt(n));
    // The link follows the page's position in the book while the text shows its printed number, so
    // the two can differ.
    a.setText(printedPageNumber(n));
}

void AbsEPUB3Writer::addTocItem(int64_t pageNumber, const QString& text)
{
    VnlXmlElement& a = child(child(*tocList_, VnlNamespaces::xhtml(), "li"), VnlNamespaces::xhtml(), "a");
    attr(a, "href", QStringLiteral("pages/") + pageFileNameAndExt(pageNumber));
    a.setText(text);
}

void AbsEPUB3Writer::addLandmarksItem(int64_t pageNumber, const QString& type, const QString& text)
{
    VnlXmlElement& a = child(child(*landmarksList_, VnlNamespaces::xhtml(), "li"), VnlNamespaces::xhtml(), "a");
    attr(a, "href", QStringLiteral("pages/") + pageFileNameAndExt(pageNumber));
    a.setAttribute(in(VnlNamespaces::epub(), "type"), type);
    a.setText(text);
}

// Entries point at written pages only, and carry text; an empty table gets one entry for the
// first page, since a navigation list needs one.
void AbsEPUB3Writer::writeNav()
{
    bool any = false;
    for (const TocPageItem& item : exportSpec_.toc) {
        // writtenPages_ counts from 1, so the page numbers in the settings are matched on that
        // base.
        if (!writtenPages_.count(item.pageNumber) || ExportSpec::isBlank(item.text))
            continue;
        addTocItem(item.pageNumber, item.text);
        any = true;
    }
    // Taking begin() needs at least one written page; writeBookEnd returns early when there is
    // none.
    if (!any)
        addTocItem(*writtenPages_.begin(), QStringLiteral("Page 1"));
}

// As the table of contents, and a type already given to a page is not given to it again; without
// any landmark the list is left out.
void AbsEPUB3Writer::writeLandmarks()
{
    std::set<std::pair<QString, int64_t>> written;
    for (const LandmarksPageItem& item : exportSpec_.landmarks) {
        // The insert has to stay the last condition: a skipped item put into the set would block a
        // later valid one for the same page and type, and would make the list look filled below.
        if (!writtenPages_.count(item.pageNumber) || ExportSpec::isBlank(item.text)
            || !written.insert({ item.type, item.pageNumber }).second)
            continue;
        addLandmarksItem(item.pageNumber, item.type, item.text);
    }
    if (written.empty() && landmarksNav_ && landmarksNav_->parent())
        landmarksNav_->parent()->removeChild(landmarksNav_.get());
}

void AbsEPUB3Writer::saveNav()
{
    if (!saveDocument(*navDocument_, QStringLiteral("nav.xhtml")))
        fail(codes::E078);
}

// --- the pages ---

void AbsEPUB3Writer::writePage(CorePage& page)
{
    // Starts the page's svg and leaves it open: currentParent_ points to it for the content
    // written until writePageEnd.
    pageSvg_ = element(VnlNamespaces::svg(), "svg");
    pageSvg_->addNameSpaceDeclaration(VnlNamespaces::varnel());
    setAttribute(*pageSvg_, in(VnlNamespaces::varnel(), "type"), QStringLiteral("page"));
    if (bookElement_)
        bookElement_->appendChild(pageSvg_);
    // SVG paints in document order, so the page fill has to be the first child to lie beneath the
    // content.
    VnlXmlElement& background = child(*pageSvg_, VnlNamespaces::svg(), "rect");
    attr(background, "x", QStringLiteral("0"));
    attr(background, "y", QStringLiteral("0"));
    attr(background, "width", Util::doubleToString(pageWidthMargined(), exportSpec_.precision));
    attr(background, "height", Util::doubleToString(pageHeightMargined(), exportSpec_.precision));
    // The book view fills a page opaque whatever its opacity: an unset one is written so.
    const double opacity = page.opacityPage();
    addGraphStyleAttributesToSVG(background, 0.0, VnlColor(0, 0, 0, 255), page.fillColorPage(),
        opacity == Inherit::opacity ? 1.0 : opacity);
    currentParent_ = pageSvg_;
    // The page-break span's id is the page document's first id.
    pageIds_ = { QString::asprintf("page%04lld", static_cast<long long>(page.pageNumber() + 1)) };
}

void AbsEPUB3Writer::writePageEnd(CorePage& page)
{
    // Null when no writePage came before, or when the page was already finished, as the end of
    // this method resets it.
    if (!pageSvg_)
        return;
    currentPage_ = &page;
    const VnlNamespace& xhtml = VnlNamespaces::xhtml();
    const VnlNamespace& svg = VnlNamespaces::svg();
    const int64_t n = page.pageNumber() + 1;
    const QString name = pageFileNameAndExt(n);

    auto html = defaultRoot(xhtml, "html");
    html->addNameSpaceDeclaration(VnlNamespaces::epub());
    VnlXmlElement& head = child(*html, xhtml, "head");
    child(head, xhtml, "title").setText(name);
    VnlXmlElement& meta = child(head, xhtml, "meta");
    // The book's font is declared on the page that first names it, the first one included.
    const TextStyle* bookStyle = book_ ? book_->cellStyle().get() : nullptr;
    if (bookStyle && bookStyle->fontName() != Inherit::fontName)
        useFont(bookStyle->fontName());
    // Comes after the page content and the useFont call above, so that faces first named on this
    // page can be declared in its head.
    addFontFaceSVGDeclaration(head);
    VnlXmlElement& body = child(*html, xhtml, "body");
    // The svg moves from bookElement_ to the page document; pageSvg_ holds a reference, so removal
    // does not destroy it.
    if (pageSvg_->parent())
        pageSvg_->parent()->removeChild(pageSvg_.get());
    pageDocument_ = std::make_unique<VnlXmlDocument>();
    pageDocument_->setRoot(html);
    addTextStyleAttributesToSVG(bookStyle, *pageSvg_);
    auto outer = defaultRoot(svg, "svg");
    outer->addNameSpaceDeclaration(VnlNamespaces::xml());
    addMetaBookPageAttributes(meta, *outer, *pageSvg_);
    outer->appendChild(pageSvg_);
    body.appendChild(outer);
    VnlXmlElement& span = child(body, xhtml, "span");
    attr(span, "id", QString::asprintf("page%04lld", static_cast<long long>(n)));
    span.setAttribute(in(VnlNamespaces::epub(), "type"), QStringLiteral("pagebreak"));

    // Spine and page list take pages in the order of these calls, so pages must be finished in
    // reading order.
    addManifestItem(page);
    addSpineItem(page);
    addPageListItem(page);
    writtenPages_.insert(n);
    savePageToZip(name);
    pageSvg_.reset();
    currentParent_.reset();
}

void AbsEPUB3Writer::savePageToZip(const QString& fileName)
{
    // The manifest already names the page: a page that is not stored fails the export.
    if (!saveDocument(*pageDocument_, QStringLiteral("pages/") + fileName))
        fail(codes::E080);
}

// --- the faces ---

void AbsEPUB3Writer::saveFontsToZipFile()
{
    if (!embedFonts_ || usedFaces().empty())
        return; // no folder entry without a face in it
    if (!addFolderEntry(QStringLiteral("fonts/"))) {
        fail(codes::E044);
        return;
    }
    for (const auto& [name, face] : usedFaces()) {
        // The package document names every face already: one that is not stored breaks it.
        if (!addEntry(face.entryName, face.bytes)) {
            fail(codes::E044);
            // One failed face does not stop the others, but only a stored one reaches
            // addToManifestFont.
            continue;
        }
        addToManifestFont(name);
    }
}

} // namespace varnel
