/*
 * Resolves a request for a page size to one of six fixed standard instances or to a custom size,
 * and interns the result so that equal requests share one object. There are two notions of
 * equality: the registry compares name, sizes and orientation, while the virtual equals of each
 * kind compares less, for the page setup dialog. Standard sizes store portrait measures and turn
 * them when asked for the laid-out width and height; custom sizes are used as stored.
 */
#include "style/PageSizeStyle.h"

#include "expr/Value.h"
#include "style/StyleRegistry.h"

#include <algorithm>

namespace varnel {

namespace {

// Makes the registry use registryEquals instead of the virtual equals, which would merge custom
// sizes that differ only in name or orientation.
struct PageSizeKey {
    static int32_t hash(const AbsPageSizeStyle& style) { return style.hashCode(); }
    static bool equal(const AbsPageSizeStyle& registered, const AbsPageSizeStyle& probe)
    {
        return registered.registryEquals(probe);
    }
};

StyleRegistry<AbsPageSizeStyle, PageSizeKey>& pageSizeRegistry()
{
    static StyleRegistry<AbsPageSizeStyle, PageSizeKey> registry;
    return registry;
}

} // namespace

// --- AbsPageSizeStyle ---

AbsPageSizeStyle::AbsPageSizeStyle(std::optional<QString> pageSizeName, std::optional<QString> sizeText,
                                   int32_t printOrientation, double pageWidth, double pageHeight)
    : pageSizeName_(std::move(pageSizeName))
    , sizeText_(std::move(sizeText))
    , pageWidth_(pageWidth)
    , pageHeight_(pageHeight)
    , printOrientation_(printOrientation)
{
}

const std::array<std::shared_ptr<PageSizeStyleStandard>, 6>& AbsPageSizeStyle::standardStyles()
{
    // Function statics are destroyed in reverse order of construction, so the registry outlives
    // the six styles. The call is needed here because make does not touch the registry, unlike the
    // factories of the other styles.
    pageSizeRegistry(); // the registry is made first
    // Built directly: each enters the registry when the factory first answers it.
    const auto make = [](QLatin1String name, const char* sizeText, int32_t orientation, double w, double h) {
        return std::make_shared<PageSizeStyleStandard>(Token{}, QString(name), QString::fromLatin1(sizeText),
                                                       orientation, w, h);
    };
    // Landscape rows repeat the portrait measures on purpose; pWidth and pHeight do the turning.
    // Swapping them here would change the registry key and the stored sizes.
    static const std::array<std::shared_ptr<PageSizeStyleStandard>, 6> styles{
        make(letter, "8.5 X 11", portrait, 612.0, 792.0),   make(letter, "8.5 X 11", landscape, 612.0, 792.0),
        make(legal, "8.5 X 14", portrait, 612.0, 1008.0),   make(legal, "8.5 X 14", landscape, 612.0, 1008.0),
        make(tabloid, "11 X 17", portrait, 792.0, 1224.0),  make(tabloid, "11 X 17", landscape, 792.0, 1224.0),
    };
    return styles;
}

std::shared_ptr<AbsPageSizeStyle> AbsPageSizeStyle::newPageSizeStyle(const std::optional<QString>& pageSizeName,
                                                                     const std::optional<QString>& sizeText,
                                                                     int32_t printOrientation, double pageWidth,
                                                                     double pageHeight)
{
    std::shared_ptr<AbsPageSizeStyle> style;
    for (const auto& standard : standardStyles()) {
        // An absent name matches none of the six, since each has a name. "Letter" with orientation
        // 3 matches none either and becomes a custom size that happens to be called "Letter".
        if (pageSizeName == standard->pageSizeName() && printOrientation == standard->printOrientation()) {
            style = standard;
            break;
        }
    }
    if (!style) {
        style = std::make_shared<PageSizeStyleCustom>(Token{}, pageSizeName, sizeText, printOrientation, pageWidth,
                                                      pageHeight);
    }
    // For a custom size, an equal one registered earlier is answered in place of the new object,
    // so its size text is the one kept, even if this request passed another.
    return pageSizeRegistry().intern(style);
}

// Name and orientation match the first standard style, so the result is that instance and the
// measures passed serve only as documentation.
std::shared_ptr<AbsPageSizeStyle> AbsPageSizeStyle::defaultPageSizeStyle()
{
    return newPageSizeStyle(QString(letter), QStringLiteral("8.5 X 11"), portrait, 612.0, 792.0);
}

QString AbsPageSizeStyle::displayString() const
{
    const QString null = QStringLiteral("null");
    return pageSizeName_.value_or(null) + QStringLiteral(" - ") + sizeText_.value_or(null);
}

// The kind is not compared. Through the factory a custom size cannot carry both the name and the
// orientation of a standard one, so the two kinds do not meet under one key.
bool AbsPageSizeStyle::registryEquals(const AbsPageSizeStyle& other) const
{
    return pageSizeName_ == other.pageSizeName_ && pageWidth_ == other.pageWidth_
        && pageHeight_ == other.pageHeight_ && printOrientation_ == other.printOrientation_;
}

// Uses exactly the fields of registryEquals. A field added to only one of the two could give equal
// styles different hashes, and the registry would then hold duplicates.
int32_t AbsPageSizeStyle::hashCode() const
{
    uint32_t h = 17;
    h = 31u * h + uint32_t(stringHash(pageSizeName_));
    h = 31u * h + uint32_t(printOrientation_);
    h = 31u * h + uint32_t(doubleHash(pageWidth_));
    h = 31u * h + uint32_t(doubleHash(pageHeight_));
    return int32_t(h);
}

void AbsPageSizeStyle::setCloneValues(const CoreComponent& source)
{
    Style::setCloneValues(source);
    // The cast is unchecked, so the source must be a page size style. Either kind will do, as only
    // fields of this base are read.
    const auto& from = static_cast<const AbsPageSizeStyle&>(source);
    pageSizeName_ = from.pageSizeName_;
    sizeText_ = from.sizeText_;
    pageWidth_ = from.pageWidth_;
    pageHeight_ = from.pageHeight_;
    printOrientation_ = from.printOrientation_;
}

// Unknown text does not survive a round trip: it becomes -1, for which orientationToVNL has no
// word.
int32_t AbsPageSizeStyle::orientationFromVNL(const QString& text)
{
    if (text == QLatin1String("landscape"))
        return landscape;
    if (text == QLatin1String("portrait"))
        return portrait;
    if (text == QLatin1String("NA"))
        return notApplicable;
    return unknownOrientation;
}

std::optional<QString> AbsPageSizeStyle::orientationToVNL(int32_t printOrientation)
{
    switch (printOrientation) {
    case landscape:
        return QStringLiteral("landscape");
    case portrait:
        return QStringLiteral("portrait");
    case notApplicable:
        return QStringLiteral("NA");
    default:
        return std::nullopt;
    }
}

// --- PageSizeStyleStandard ---

PageSizeStyleStandard::PageSizeStyleStandard(Token, std::optional<QString> pageSizeName,
                                             std::optional<QString> sizeText, int32_t printOrientation,
                                             double pageWidth, double pageHeight)
    : AbsPageSizeStyle(std::move(pageSizeName), std::move(sizeText), printOrientation, pageWidth, pageHeight)
{
}

// Sizes need no comparison, because name and orientation already determine them among the standard
// styles.
bool PageSizeStyleStandard::equals(const AbsPageSizeStyle& other) const
{
    return !other.isCustom() && pageSizeName() == other.pageSizeName()
        && printOrientation() == other.printOrientation();
}

// Takes the larger or smaller side instead of trusting which one was stored as the height. Tabloid
// is stored as 792 by 1224, so landscape gives a height of 792 and portrait 1224.
double PageSizeStyleStandard::pHeight() const
{
    if (printOrientation() == portrait)
        return std::max(pageWidth(), pageHeight());
    if (printOrientation() == landscape)
        return std::min(pageWidth(), pageHeight());
    return -99.0;
}

// The counterpart of pHeight with the sides exchanged: landscape Tabloid is 1224 wide. The two
// must change together, or a page could get the same side twice.
double PageSizeStyleStandard::pWidth() const
{
    if (printOrientation() == portrait)
        return std::min(pageWidth(), pageHeight());
    if (printOrientation() == landscape)
        return std::max(pageWidth(), pageHeight());
    return -99.0;
}

// --- PageSizeStyleCustom ---

PageSizeStyleCustom::PageSizeStyleCustom(Token, std::optional<QString> pageSizeName,
                                         std::optional<QString> sizeText, int32_t printOrientation, double pageWidth,
                                         double pageHeight)
    : AbsPageSizeStyle(std::move(pageSizeName), std::move(sizeText), printOrientation, pageWidth, pageHeight)
{
}

// Name and orientation are ignored, so two 500 by 700 sizes with orientations 1 and 3 are equal
// here yet remain separate registry entries. Widths and heights must match exactly.
bool PageSizeStyleCustom::equals(const AbsPageSizeStyle& other) const
{
    return other.isCustom() && pageWidth() == other.pageWidth() && pageHeight() == other.pageHeight();
}

} // namespace varnel
