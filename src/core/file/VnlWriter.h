#pragma once

#include "file/AbsVnlWriter.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace varnel {

class AbsPageSizeStyle;
class BookStyle;
class CellStyle;
class GraphStyle;
class Part;
class Style;
class TextStyle;
class TokenSpan;
class TokenSpanParag;
class VisibleLine;
class VisibleToken;
class VnlXmlDocument;
class VnlXmlElement;
class VnlXmlNameSpace_Tag;

// The document file writer: the package walks itself through it, each visit appends its element
// to the content tree; the styles the walk needs are defined in the style section the first time
// each is met, and the tree, then the manifest, are printed into the archive after the fonts.
//
// Which styles this save has defined is kept here, one map per family from the interned style
// to its name; a new writer (one per save) starts with empty maps and counters at 1, so two
// saves of one package give the same names.
class VnlWriter final : public AbsVnlWriter {
public:
    VnlWriter(PackageBuilder& builder, std::shared_ptr<const FileDesc> sourceFile, bool jpegImages,
        float jpegQuality, std::shared_ptr<const FileDesc> targetFile);
    ~VnlWriter() override;

    // --- the writer visitor ---
    void endGroup() override;
    void writeBook(CoreBook& book) override;
    void writeBookEnd(CoreBook& book) override;
    void writeBookStart(CoreBook&) override { }
    void writeCell(Cell& cell) override;
    void writeCheckBox(CheckBox& box) override;
    void writeCloseSegment(const CloseSegment& segment) override;
    void writeCubicSegment(const CubicSegment& segment) override;
    void writeEllipse(EllipsePart& ellipse) override;
    void writeGroup(AbsGroup& group, const QString& kind) override;
    void writeImage(CoreImage& image) override;
    void writeLine(LinePart& line) override;
    using XMLWriterI::writeLine;
    void writeLineSegment(const LineSegment& segment) override;
    void writeMoveSegment(const MoveSegment& segment) override;
    void writePage(CorePage& page) override;
    void writePageEnd(CorePage&) override { }
    void writePath(Path& path) override;
    void writeQuadSegment(const QuadSegment& segment) override;
    void writeRectPart(RectPart& rect) override;
    void writeTextCanvas(TextCanvas& canvas) override;

    // --- the zip side ---
    void addToManifestFont(const QString& fontName) override;
    double imageScale(bool) override { return 1.0; }
    // The fonts, then "content.xml" and "manifest.xml".
    void saveFontsToZipFile() override;

    // --- cell text ---
    void writeLine(VisibleLine& line);
    void writeAllSpans(TokenSpanParag& cutter, VnlXmlElement& lineElement);
    void writeSpan(const TokenSpan& span, VnlXmlElement& lineElement);

    // --- the style section: each answers the name, none for a style this family leaves out ---
    QString writeBookStyle(const CoreBook& book);
    QString writePageSizeStyle(const CoreBook& book);
    std::optional<QString> writeCellStyle(const std::shared_ptr<CellStyle>& style);
    std::optional<QString> writeParagStyle(const VisibleToken& paragToken);
    std::optional<QString> writeFragStyle(const TokenSpan& span);
    std::optional<QString> writeGraphicStyle(const std::shared_ptr<GraphStyle>& style);

    const VnlXmlDocument& contentDocument() const { return *contentDocument_; }
    const VnlXmlDocument& manifestDocument() const { return *manifestDocument_; }

    QString shortName() const override { return QStringLiteral("VnlWriter"); }

private:
    enum Family { TextFamily, ParagFamily, CellFamily, GraphFamily, BookFamily, PageFamily, FamilyCount };

    std::shared_ptr<VnlXmlElement> appendPart(const VnlXmlNameSpace_Tag& tag, const Part& part);
    void writeTwoPoint(const VnlXmlNameSpace_Tag& tag, Part& part);
    void writeBoundaryXandX2(VnlXmlElement& element, const Part& part);
    void writeRotation(VnlXmlElement& element, const Part& part);
    void writeBoundaryXandX2andRotation(VnlXmlElement& element, const Part& part);
    void writeTransform(VnlXmlElement& element, const Part& part);
    void writeGraphStyleOf(VnlXmlElement& element, const Part& part);
    void writePathBoundaryForClip(VnlXmlElement& element, Path& path);
    QString pathDataOf(Path& path);
    void addToManifestImage(CoreImage& image);
    QString number(double value) const;
    // Drops, logging each, the chain links written since the last call that the reader could not
    // follow: to a cell not written in this book, named by an identifier two written cells share,
    // or one that would fork or close a loop. So a chain left naming a removed cell still gives a
    // file that opens.
    void settleChainLinks();
    // The name this save gave style; the first time, a new style element that fill completes.
    QString defineOnce(Family family, const std::shared_ptr<const Style>& style,
        const std::function<void(VnlXmlElement&)>& fill);
    void writeTextStyleSection(const TextStyle& style, VnlXmlElement& properties);
    void writeParagraphProperties(const TextStyle& style, VnlXmlElement& styleElement);

    std::unique_ptr<VnlXmlDocument> contentDocument_;
    std::unique_ptr<VnlXmlDocument> manifestDocument_;
    std::shared_ptr<VnlXmlElement> documentElement_;
    std::shared_ptr<VnlXmlElement> stylesElement_;
    std::shared_ptr<VnlXmlElement> packageElement_;
    std::shared_ptr<VnlXmlElement> bookElement_;
    std::shared_ptr<VnlXmlElement> pageElement_;
    std::shared_ptr<VnlXmlElement> containerElement_;
    std::shared_ptr<VnlXmlElement> cellElement_;
    std::shared_ptr<VnlXmlElement> canvasElement_;
    std::vector<std::shared_ptr<VnlXmlElement>> groupParents_;
    // The cells written in the current book, in order, and the links they wrote (the cell's
    // element, the cell, its next cell), judged once the book is done.
    struct ChainLink {
        std::shared_ptr<VnlXmlElement> element;
        const Cell* upper;
        const Cell* lower;
    };
    std::vector<const Cell*> writtenCells_;
    std::vector<ChainLink> chainLinks_;
    std::shared_ptr<VnlXmlElement> manifestElement_;
    std::shared_ptr<VnlXmlElement> fontListElement_;
    std::shared_ptr<VnlXmlElement> imageListElement_;
    // Keyed by the interned styles themselves, which the maps keep alive for the save.
    std::map<std::shared_ptr<const Style>, QString> styleNames_[FamilyCount];
    int32_t styleCounters_[FamilyCount] = { 1, 1, 1, 1, 1, 1 };
    int32_t precision_ = -1;
};

} // namespace varnel
