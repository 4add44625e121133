#pragma once

#include "epub/ExportSpec.h"
#include "file/AbsVnlWriter.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace varnel {

class Block;
class CorePage;
class Part;
class RectDouble;
class TextStyle;
class VisibleLine;
class VnlColor;
class VnlXmlDocument;
class VnlXmlElement;

// The export writer: one book walks itself through it and becomes one fixed-layout EPUB 3
// package, a zip of the stored "mimetype", one XHTML page document per written page (the page
// as inline SVG), "META-INF/container.xml", the navigation document "nav.xhtml", the package
// document "package.opf" and the faces the text uses. The flavours (EPUB3Writer, MobiWriter)
// differ in their settings, a few metadata and the page viewport.
//
// A writer serves one export and owns every XML tree it builds. It is made in two steps
// (newWriter): the constructor stores what it is given, then setExportSpec reads the settings,
// which may abandon the export before anything is written.
//
// Every entry is one step: a failing step logs its code and fails the export (failed()), and
// the walk goes on; a face whose bytes cannot be had (E039, E040) fails it too, as its pages
// would ask for a face the publication lacks.
// A book without a written page cannot be a publication: E080 at its end.
class AbsEPUB3Writer : public AbsVnlWriter {
protected:
    // Only newWriter makes a flavour, so that no writer goes without its settings.
    class Passkey {
        friend class AbsEPUB3Writer;
        Passkey() = default;
    };

public:
    // The writer of that flavour with its settings read, or none when the settings abandon the
    // export (E121 logged by the reader).
    static std::unique_ptr<AbsEPUB3Writer> newWriter(ExportFlavour flavour, CoreBook& book, PackageBuilder& builder,
        std::shared_ptr<const FileDesc> outputFile, std::shared_ptr<const FileDesc> packageFile, bool jpegFlag,
        float jpegQuality, ExportClock clock = {});

    ~AbsEPUB3Writer() override;

    // --- the writer visitor ---
    void endGroup() override { }
    void writeBook(CoreBook& book) override;
    void writeBookEnd(CoreBook& book) override;
    void writeBookStart(CoreBook&) override { }
    void writeCell(Cell& cell) override;
    // Check boxes and radio groups do not appear in exported pages.
    void writeCheckBox(CheckBox&) override { }
    void writeCloseSegment(const CloseSegment& segment) override;
    void writeCubicSegment(const CubicSegment& segment) override;
    void writeEllipse(EllipsePart& ellipse) override;
    // Groups write no element: their members go straight into the page at their page positions.
    void writeGroup(AbsGroup&, const QString&) override { }
    void writeImage(CoreImage& image) override;
    void writeLine(LinePart& line) override;
    using XMLWriterI::writeLine;
    void writeLine(VisibleLine& line);
    void writeLineSegment(const LineSegment& segment) override;
    void writeMoveSegment(const MoveSegment& segment) override;
    void writePage(CorePage& page) override;
    void writePageEnd(CorePage& page) override;
    void writePath(Path& path) override;
    void writeQuadSegment(const QuadSegment& segment) override;
    void writeRectPart(RectPart& rect) override;
    void writeTextCanvas(TextCanvas& canvas) override;

    // --- the zip side ---
    // The faces are listed in the package document at the book's end, so this adds nothing.
    void addToManifestFont(const QString&) override { }
    double imageScale(bool firstOrLastPage) override;
    // "fonts/" and the faces useFont read, sorted by font name; nothing when there is none.
    void saveFontsToZipFile() override;

    // --- the documents ---
    // "page%04d" of n and ".xhtml".
    static QString pageFileNameAndExt(int64_t n);
    // The page label of the 1-based page n: "c" before prePageOne, Roman up to pageOne, then
    // Arabic from 1.
    static QString printedPageNumber(int64_t n, int32_t prePageOne, int32_t pageOne);
    QString printedPageNumber(int64_t n) const
    {
        return printedPageNumber(n, exportSpec_.prePageOne, exportSpec_.pageOne);
    }
    // Lower case, "Invalid Roman Number Value" outside 1 to 3999.
    static QString IntegerToRomanNumeral(int64_t n);

    const ExportSpec& exportSpec() const { return exportSpec_; }

    // --- number texts: value × globalScale with that many decimals ---
    QString doubleToString(double value, int decimals) const;
    QString doubleToStringFontSize(double value, int decimals) const { return doubleToString(value, decimals); }
    QString doubleToStringStrokeWidth(double value, int decimals) const { return doubleToString(value, decimals); }
    double pageWidthMargined() const { return exportSpec_.pageWidth * exportSpec_.globalScale; }
    double pageHeightMargined() const { return exportSpec_.pageHeight * exportSpec_.globalScale; }
    // The CSS and SVG name of a font: one identifier token per font name, the same on every page.
    QString fontToken(const QString& fontName);
    bool embedFonts() const { return embedFonts_; }
    void embedFonts(bool on) { embedFonts_ = on; }

    const VnlXmlDocument* navDocument() const { return navDocument_.get(); }
    const VnlXmlDocument* packageDocument() const { return packageDocument_.get(); }
    const VnlXmlDocument* containerDocument() const { return containerDocument_.get(); }

    QString shortName() const override { return QStringLiteral("AbsEPUB3Writer"); }

protected:
    AbsEPUB3Writer(CoreBook& book, PackageBuilder& builder, std::shared_ptr<const FileDesc> outputFile,
        std::shared_ptr<const FileDesc> packageFile, bool jpegFlag, float jpegQuality, ExportClock clock);

    // The flavour's viewport: the page's "meta", the outer SVG and the page's SVG.
    virtual void addMetaBookPageAttributes(VnlXmlElement& meta, VnlXmlElement& outerSvg, VnlXmlElement& pageSvg) = 0;
    // The package document's skeleton and common metadata; the flavours append their own.
    virtual void initOpf(CoreBook& book);
    // Reads the flavour's settings into exportSpec; false when they abandon the export.
    virtual bool setExportSpec() = 0;

    // A meta element of the package document with these attributes, in order, and that text.
    std::shared_ptr<VnlXmlElement> appendMeta(
        std::initializer_list<std::pair<const char*, QString>> attributes, std::optional<QString> text = {});
    // Reads the settings of that flavour beside the package file into exportSpec; false when they
    // abandon the export.
    bool readExportSpec(ExportFlavour flavour);

private:
    void saveMimeType();
    void initNav(CoreBook& book);
    // The image part that stands first among the first page's own parts; none without.
    static const CoreImage* coverImage(CoreBook& book);
    void addManifestItem(const CorePage& page);
    void addSpineItem(const CorePage& page);
    void addPageListItem(const CorePage& page);
    void addFontItems();
    void writeNav();
    void writeLandmarks();
    void addTocItem(int64_t pageNumber, const QString& text);
    void addLandmarksItem(int64_t pageNumber, const QString& type, const QString& text);
    void saveBookMetaInf();
    void saveNav();
    void savePackageOPF();
    void savePageToZip(const QString& fileName);

    // --- the page content ---
    // Takes the part's page offset; false for a part off any page, which is not written.
    bool enterPart(Block& part);
    QString posX(double x) const;
    QString posY(double y) const;
    QString length(double l) const { return doubleToString(l, exportSpec_.precision); }
    QString angle(double degrees) const;
    std::shared_ptr<VnlXmlElement> appendSvg(VnlXmlElement& parent, const char* local);
    void writeBoundary(VnlXmlElement& element, const RectDouble& rect);
    void writeRotationTransform(VnlXmlElement& element, const Part& part);
    void addGraphStyleAttributesToSVG(VnlXmlElement& element, double lineThickness, const std::optional<VnlColor>& line,
        const std::optional<VnlColor>& fill, double opacity);
    void addPartGraphStyle(VnlXmlElement& element, const Part& part);
    void addTextStyleAttributesToSVG(const TextStyle* style, VnlXmlElement& element);
    void addFontFaceSVGDeclaration(VnlXmlElement& head);
    // id, or the first of "id-2", "id-3", ... not yet used in this page document.
    QString unusedPageId(const QString& id);
    void addClipRect(VnlXmlElement& parent, const QString& id, const RectDouble& rect);
    void addPoint(double x, double y);
    // The picture's item, when the last store wrote its entry.
    void addToManifestImage(CoreImage& image);
    // Prints a document into an entry; false (after E029 when the printing failed) otherwise.
    bool saveDocument(const VnlXmlDocument& document, const QString& entryName);
    // id, or the first of "id-2", "id-3", ... not yet used in the package document.
    QString unusedManifestId(const QString& id) const;

    std::unique_ptr<VnlXmlDocument> navDocument_;
    std::unique_ptr<VnlXmlDocument> packageDocument_;
    std::unique_ptr<VnlXmlDocument> containerDocument_;
    std::unique_ptr<VnlXmlDocument> pageDocument_;
    std::shared_ptr<VnlXmlElement> packageElement_;
    std::shared_ptr<VnlXmlElement> metadataElement_;
    std::shared_ptr<VnlXmlElement> manifestElement_;
    std::shared_ptr<VnlXmlElement> spineElement_;
    std::shared_ptr<VnlXmlElement> coverMeta_;
    std::shared_ptr<VnlXmlElement> tocList_;
    std::shared_ptr<VnlXmlElement> pageListList_;
    std::shared_ptr<VnlXmlElement> landmarksList_;
    std::shared_ptr<VnlXmlElement> landmarksNav_;
    std::shared_ptr<VnlXmlElement> navHtml_;
    std::shared_ptr<VnlXmlElement> bookElement_;
    std::shared_ptr<VnlXmlElement> pageSvg_;
    std::shared_ptr<VnlXmlElement> currentParent_;
    std::shared_ptr<VnlXmlElement> lastElement_;       // the cell group just written
    std::shared_ptr<VnlXmlElement> currentTextCanvas_; // the cell's text-canvas group
    std::shared_ptr<VnlXmlElement> overflowClipTarget_; // where the next canvas refers to its clip
    QString overflowClipId_;
    double offsetX_ = 0.0; // the page offset of the part being written
    double offsetY_ = 0.0;
    std::set<QString> pageIds_;              // ids used in the page document being written
    std::map<QString, QString> fontTokens_;  // by font name
    std::set<QString> takenFontTokens_;
    ExportSpec exportSpec_;
    CorePage* currentPage_ = nullptr;
    bool embedFonts_ = false;
    ExportClock clock_;
    QString coverId_;
    std::set<int64_t> writtenPages_;   // 1-based numbers of the pages that have a document
    std::set<QString> manifestIds_;    // every id the package document uses
};

} // namespace varnel
