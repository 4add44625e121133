#pragma once

#include "base/AbsVNL.h"
#include "file/VnlArchive.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include "style/VnlColor.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace varnel {

class AbsPlatformFactory;
class AbsPlatformImage;
class AbsToken;
class Boundary;
class Cell;
class CellStyle;
class CheckBox;
class CompPart;
class CoreBook;
class CoreImage;
class CorePackage;
class DocComposite;
class FragmentStyle;
class GraphStyle;
class BookStyle;
class AbsPageSizeStyle;
class PackageBuilder;
class ParagStyle;
class Part;
class Path;
class Style;
class TextStyle;
class TwoPoint;
class VisibleLine;
class XmlDom;
class XmlNode;
class VnlReaderV000;

// How an open ended, as it crosses to the package builder.
enum class VnlReadStatus { Opened, IoFailure, ReadFailure };

// Thrown inside a read for a file that breaks its layout; the version reader turns it into
// ReadFailure.
struct VnlReadFailure {
    const char* what;
};

// Opens a document file: the archive, its "content.xml", the version mark, the reader of that
// layout. E004 is logged here for a file that does not open as an archive; every other failure
// is answered as ReadFailure for the builder to log. Nothing is written anywhere.
class VnlVersionReader final : public AbsVNL {
public:
    explicit VnlVersionReader(PackageBuilder& builder, const VnlArchive::Limits& limits = VnlArchive::defaultLimits());
    ~VnlVersionReader() override;

    // Reads the builder's file; on success the package is the builder's.
    VnlReadStatus buildPackage(std::shared_ptr<AbsPlatformFactory> factory);
    // The same over a file's bytes.
    VnlReadStatus buildPackageFromBytes(QByteArray bytes, std::shared_ptr<AbsPlatformFactory> factory);

    // Larger pictures in one file (decoded pixels, all images together) are left out.
    static constexpr int64_t maxPixelsPerFile = int64_t(256) * 1024 * 1024;
    // The longest identifier kept; longer ones are replaced.
    static constexpr int maxIdentifierLength = 128;

    const XmlNode* rootElement() const { return root_; }
    VnlArchive* archive() const { return archive_.get(); }
    PackageBuilder& packageBuilder() const { return builder_; }

    QString shortName() const override { return QStringLiteral("VnlVersionReader"); }

private:
    VnlReadStatus read(std::shared_ptr<AbsPlatformFactory> factory);
    VnlReadStatus refused(VnlArchive::OpenFailure why);

    PackageBuilder& builder_;
    VnlArchive::Limits limits_;
    std::unique_ptr<VnlArchive> archive_;
    std::unique_ptr<XmlDom> contentDocument_;
    const XmlNode* root_ = nullptr;
    std::unique_ptr<VnlReaderV000> reader_;
};

// The reader of the older layout and the frame both readers share: the order of building, the
// style lookup by name, the turning of text into tokens, the finishing passes.
class VnlReaderV000 : public AbsVNL {
public:
    explicit VnlReaderV000(VnlVersionReader& versionReader);
    ~VnlReaderV000() override;

    virtual std::shared_ptr<CorePackage> buildPackage(std::shared_ptr<AbsPlatformFactory> factory);

    // The style element of that name (the first); none when there is none. A nameless style
    // element before it fails the read.
    const XmlNode* styleElementNamed(const QString& name);
    // Places the tokens of text after `after` on its line; the last one placed.
    AbsToken* realizeAfter(const std::optional<QString>& text, std::shared_ptr<TextStyle> style, AbsToken& after);
    std::shared_ptr<BookStyle> buildBookStyle(const std::optional<QString>& name);
    std::shared_ptr<AbsPageSizeStyle> buildPageSizeStyle(const std::optional<QString>& name);

    QString shortName() const override { return QStringLiteral("VnlReaderV000"); }

protected:
    virtual void buildBook(const XmlNode& element, CorePackage& pack);
    virtual void buildContents(CoreBook& book, DocComposite& container, const XmlNode& element);
    virtual void buildGroup(CoreBook& book, DocComposite& container, const XmlNode& element,
        std::shared_ptr<CompPart> group, bool isPart);
    virtual void buildCell(CoreBook& book, DocComposite& container, const XmlNode& element);
    virtual void buildCheckBox(DocComposite& container, const XmlNode& element);
    virtual void buildImage(DocComposite& container, const XmlNode& element);
    virtual void buildPath(CoreBook& book, DocComposite& container, const XmlNode& element);
    virtual void buildTwoPoint(DocComposite& container, const XmlNode& element, std::shared_ptr<TwoPoint> part);
    virtual std::shared_ptr<GraphStyle> buildGraphStyle(const std::optional<QString>& name);
    virtual std::shared_ptr<CellStyle> buildCellStyle(const std::optional<QString>& name, bool bookLevel);
    virtual std::shared_ptr<ParagStyle> buildParagStyle(const std::optional<QString>& name);
    virtual std::shared_ptr<FragmentStyle> buildTextStyle(const std::optional<QString>& name);

    // --- shared pieces ---
    [[noreturn]] static void fail(const char* why);
    // Absent when missing or empty.
    static std::optional<QString> attr(const XmlNode& element, const char* name);
    static QString localName(const XmlNode& element);
    // The first element of that qualified name below element, in document order.
    static const XmlNode* below(const XmlNode& element, const char* name);
    static std::vector<const XmlNode*> childElements(const XmlNode& element, const char* name);
    static const XmlNode& required(const XmlNode* element, const char* why);
    static double decimal(const std::optional<QString>& text);
    static double sizeOr(const std::optional<QString>& text, double absent);
    static double decimalOr(const std::optional<QString>& text, double absent);
    static std::optional<VnlColor> colorOf(const std::optional<QString>& text);
    // A read identifier, or a fresh one of the part's kind when it is no plain name.
    QString checkedIdentifier(const std::optional<QString>& id, const Part& part, bool keepEmpty);
    // Repoints the chains of the book that name a replaced identifier, then links them.
    void linkChains(CoreBook& book);
    // The decoded picture of an entry, once per read; none when it cannot be had (E037 is the
    // caller's).
    std::shared_ptr<AbsPlatformImage> pictureOf(const QString& entryName, bool& missing);
    std::shared_ptr<Boundary> rectBoundary(Part& owner, const XmlNode& element, const char* xName, const char* yName);
    void readPathData(Path& path, const QString& data);
    void finish(CorePackage& pack);
    // The part's rotation from varnel:rotation when it is there.
    static void rotationOf(Part& part, const XmlNode& element);
    // A new line of the cell's canvas from a line element: a first line, a paragraph line with
    // a new mark (both carrying paragStyle()) or a plain line, and the token spans go after.
    std::pair<std::shared_ptr<VisibleLine>, AbsToken*> startLine(
        const XmlNode& element, Cell& cell, const std::function<std::shared_ptr<ParagStyle>()>& paragStyle);
    // Permission, value and name of a check box, as both layouts store them.
    void readCheckBoxState(CheckBox& box, const XmlNode& element);
    struct BookStyles {
        std::shared_ptr<CellStyle> cell;
        std::shared_ptr<BookStyle> book;
        std::shared_ptr<AbsPageSizeStyle> pageSize;
        std::shared_ptr<GraphStyle> pageGraph;
        std::shared_ptr<GraphStyle> partGraph;
    };
    // The book with its styles and name, added to the package, then its pages, numbers, chains.
    void addBook(const XmlNode& element, CorePackage& pack, const BookStyles& styles, const char* pageName);
    // A page or group: identifier, place in its container, parts, style; for a group its
    // rectangle and rotation.
    void fillGroup(CoreBook& book, DocComposite& container, const XmlNode& element, std::shared_ptr<CompPart> group,
        bool isPart, const std::optional<QString>& styleName, const char* xName, const char* yName);
    // The dispatch of part elements of either layout.
    void buildPartsOf(CoreBook& book, DocComposite& container, const XmlNode& element, bool older);
    // The package of both layouts: its books, then the passes; fonts only for "1.00".
    std::shared_ptr<CorePackage> buildPackageFrame(std::shared_ptr<AbsPlatformFactory> factory, bool loadFonts, const char* bookName);
    // A style already read under (name, family, book level).
    template <class S, class Make>
    std::shared_ptr<S> cached(const QString& name, int family, bool bookLevel, Make make);

    VnlVersionReader& versionReader_;
    std::shared_ptr<AbsPlatformFactory> factory_;

private:
    struct TextValues;
    TextValues textValues(const XmlNode& properties);
    void buildOldLine(const XmlNode& element, Cell& cell);
    void indexStyles();

    bool stylesIndexed_ = false;
    QHash<QString, int> styleIndex_; // first element of each name, by position
    std::vector<const XmlNode*> styleElements_;
    int firstNameless_ = -1;
    std::map<std::tuple<QString, int, bool>, std::shared_ptr<Style>> styleCache_;
    std::map<QString, std::shared_ptr<AbsPlatformImage>> pictures_;
    std::map<QString, bool> missingEntries_;
    int64_t pixelsDecoded_ = 0;

protected:
    // Identifiers replaced in the book being read: the stored text and its replacement.
    QHash<QString, QString> renamed_;
};

// The reader of layout "1.00", the one the writer writes.
class VnlReaderV100 final : public VnlReaderV000 {
public:
    using VnlReaderV000::VnlReaderV000;

    std::shared_ptr<CorePackage> buildPackage(std::shared_ptr<AbsPlatformFactory> factory) override;
    static bool nullStringOrEmpty(const std::optional<QString>& text);

    QString shortName() const override { return QStringLiteral("VnlReaderV100"); }

protected:
    void buildBook(const XmlNode& element, CorePackage& pack) override;
    void buildContents(CoreBook& book, DocComposite& container, const XmlNode& element) override;
    void buildGroup(CoreBook& book, DocComposite& container, const XmlNode& element,
        std::shared_ptr<CompPart> group, bool isPart) override;
    void buildCell(CoreBook& book, DocComposite& container, const XmlNode& element) override;
    void buildCheckBox(DocComposite& container, const XmlNode& element) override;
    void buildImage(DocComposite& container, const XmlNode& element) override;
    void buildPath(CoreBook& book, DocComposite& container, const XmlNode& element) override;
    void buildTwoPoint(DocComposite& container, const XmlNode& element, std::shared_ptr<TwoPoint> part) override;
    std::shared_ptr<GraphStyle> buildGraphStyle(const std::optional<QString>& name) override;
    std::shared_ptr<CellStyle> buildCellStyle(const std::optional<QString>& name, bool bookLevel) override;
    std::shared_ptr<ParagStyle> buildParagStyle(const std::optional<QString>& name) override;
    std::shared_ptr<FragmentStyle> buildTextStyle(const std::optional<QString>& name) override;

private:
    // The eight span values of a span-properties element.
    struct SpanValues;
    SpanValues spanValues(const XmlNode& properties);
    std::shared_ptr<VisibleLine> buildLine(CoreBook& book, const XmlNode& element, Cell& cell);
    std::shared_ptr<Part> buildClipPart(const XmlNode& element);
    static QString requiredPathData(const XmlNode& element);
};

} // namespace varnel
