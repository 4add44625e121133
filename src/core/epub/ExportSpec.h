#pragma once

#include "base/VnlObj.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace varnel {

// The two kinds of export. The values are the codes the settings reader is given; any code
// other than Epub3's reads as Kf8.
enum class ExportFlavour { Epub3 = 2, Kf8 = 3 };

// Where an export takes "now" from: the stamp of the publication. Tests hand in a fixed moment.
using ExportClock = std::function<QDateTime()>;

// One entry of the table of contents: a label and the 1-based page it points to.
class TocPageItem : public VnlObj {
public:
    TocPageItem(QString text, int32_t pageNumber)
        : text(std::move(text))
        , pageNumber(pageNumber)
    {
    }

    QString text;
    int32_t pageNumber;

    QString shortName() const override { return QStringLiteral("TocPageItem"); }
};

// One landmark: a table-of-contents entry with its structural type (one of validEpubTypes).
class LandmarksPageItem final : public TocPageItem {
public:
    LandmarksPageItem(QString type, int32_t pageNumber, QString text)
        : TocPageItem(std::move(text), pageNumber)
        , type(std::move(type))
    {
    }

    QString type;

    QString shortName() const override { return QStringLiteral("LandmarksPageItem"); }
};

// The settings of one export, made afresh for every export: metadata, the size and scale of the
// output pages, digits after the point, image factors, the navigation entries and where the
// page labels change from "c" to Roman to Arabic. A plain record.
class ExportSpec final : public VnlObj {
public:
    QString title;
    QString identifier;
    QString version;
    QString creator;
    QString subject;
    QString language;
    QString rezidevuv; // the publisher
    QString format;
    QString rights;
    QString modified;
    QString orientation;
    std::optional<QString> spread; // none until a settings file was read
    QString coverBackgroundColor;
    QList<TocPageItem> toc;
    QList<LandmarksPageItem> landmarks;
    double coverJpegQuality = 1.0;
    double coverScale = 1.0;
    double imageScale = 1.0;
    double pageWidth = 612.0;
    double pageHeight = 792.0;
    // Whether the settings file named the page's width or height; where it did not, the book's
    // own page size is taken (takeBookPageSize).
    bool pageWidthGiven = false;
    bool pageHeightGiven = false;
    double translateX = 0.0;
    double translateY = 0.0;
    int32_t globalScale = 10;
    int32_t precision = 3;
    int32_t prePageOne = 1;
    int32_t pageOne = 1;

    // The built-in settings with a fresh identifier and the clock's moment as the stamp (the
    // system clock without one); format and globalScale are the caller's.
    static ExportSpec DefaultExportSpecs(const ExportClock& clock = {});
    // The built-in settings of a flavour: "EPUB 3.0" with scale 10, or "KF8" with scale 20.
    static ExportSpec defaultsOf(ExportFlavour flavour, const ExportClock& clock = {});
    // "urn:uuid:" and a new random UUID in lower case.
    static QString uuid();
    // The moment in UTC, "YYYY-MM-DDThh:mm:ssZ".
    static QString stamp(const QDateTime& moment);

    // Where the settings name no page width or height, the book's page size (points) stands in,
    // so that a page is exported at the size it is laid out at. A book size that gives no whole
    // export unit (or is not a number) leaves the built-in one.
    void takeBookPageSize(double width, double height);

    // The page size in export units, truncated toward zero (saturating, NaN giving 0).
    int32_t unitsWide() const;
    int32_t unitsHigh() const;

    // Whether an export can be written under these settings: a global scale of at least 1, a
    // precision from -1 to 20, at least one unit of page each way, and a title, identifier and
    // language that are not blank, the language a tag of the form epubcheck accepts.
    bool usable() const;

    // Empty once white space (every character up to U+0020) is collapsed, as a reader of the
    // written XML sees it.
    static bool isBlank(const QString& text);
    // Runs of white space made one blank, none at either end.
    static QString collapsed(const QString& text);
    // [A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})* after collapsing.
    static bool isLanguageTag(const QString& text);

    QString shortName() const override { return QStringLiteral("ExportSpec"); }
};

} // namespace varnel
