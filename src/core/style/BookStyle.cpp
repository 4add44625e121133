/*
 * Shares book layout styles, so that equal requests get the same registered instance, and converts
 * column counts and preferred views to and from their text forms. Both the factory and
 * getExistingStyle make sure the default style exists and then intern through one registry.
 * Equality and hash must cover the same four fields for that lookup to work.
 */
#include "style/BookStyle.h"

#include "base/AbsVNL.h"
#include "base/NumberText.h"
#include "expr/Value.h"
#include "style/StyleRegistry.h"

#include <array>

namespace varnel {

namespace {

StyleRegistry<BookStyle>& bookRegistry()
{
    static StyleRegistry<BookStyle> registry;
    return registry;
}

// Indexed by view code minus viewOnePage, so the order must follow the constants: code 3 picks
// index 2, "fourPage".
constexpr std::array<QLatin1String, 5> viewWords{
    QLatin1String("onePage"), QLatin1String("twoPage"), QLatin1String("fourPage"), QLatin1String("eightPage"),
    QLatin1String("book")};

} // namespace

BookStyle::BookStyle(Token, int32_t numberOfColumns, QString pageScrollDirection, double pageGap,
                     int32_t preferredView)
    : numberOfColumns_(numberOfColumns)
    , pageScrollDirection_(std::move(pageScrollDirection))
    , pageGap_(pageGap)
    , preferredView_(preferredView)
{
}

const std::shared_ptr<BookStyle>& BookStyle::defaultBookStyle()
{
    bookRegistry(); // the registry is made first
    static const auto style =
        bookRegistry().intern(std::make_shared<BookStyle>(Token{}, 1, QString(horz), 18.0, viewBook));
    return style;
}

std::shared_ptr<BookStyle> BookStyle::newBookStyle(int32_t numberOfColumns, const QString& pageScrollDirection,
                                                   double pageGap, int32_t preferredView)
{
    // Puts the default in the registry before the lookup, so a request for 1, "horz", 18.0 and
    // view 5 answers that very instance.
    defaultBookStyle();
    return bookRegistry().intern(
        std::make_shared<BookStyle>(Token{}, numberOfColumns, pageScrollDirection, pageGap, preferredView));
}

std::optional<QString> BookStyle::otherPageScrollDirection() const
{
    if (pageScrollDirection_ == vert)
        return QString(horz);
    if (pageScrollDirection_ == horz)
        return QString(vert);
    return std::nullopt;
}

// The object must already be owned by a shared_ptr, or shared_from_this throws.
std::shared_ptr<Style> BookStyle::getExistingStyle()
{
    defaultBookStyle();
    return bookRegistry().intern(std::static_pointer_cast<BookStyle>(shared_from_this()));
}

// Compares the stored count, not the clamped one: 0 and 1 columns are laid out alike but stay two
// styles.
bool BookStyle::equals(const BookStyle& other) const
{
    return numberOfColumns_ == other.numberOfColumns_ && pageScrollDirection_ == other.pageScrollDirection_
        && pageGap_ == other.pageGap_ && preferredView_ == other.preferredView_;
}

int32_t BookStyle::hashCode() const
{
    // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined.
    uint32_t h = 17;
    h = 31u * h + uint32_t(stringHash(pageScrollDirection_));
    h = 31u * h + uint32_t(preferredView_);
    h = 31u * h + uint32_t(numberOfColumns_);
    h = 31u * h + uint32_t(doubleHash(pageGap_));
    return int32_t(h);
}

// No range check: "0" gives 0, which the style stores as is and numberOfColumns() later raises to
// 1.
std::optional<int32_t> BookStyle::numberOfColumnsFromVNL(const QString& text)
{
    return NumberText::decodeInt(text);
}

QString BookStyle::numberOfColumnsToVNL(int32_t numberOfColumns)
{
    return QString::number(numberOfColumns);
}

int32_t BookStyle::preferredViewFromVNL(const QString& text)
{
    return AbsVNL::preferredViewFromVNL(text);
}

std::optional<QString> BookStyle::preferredViewToVNL(int32_t preferredView)
{
    // Keeps the index inside the table: code 0 would wrap to a huge index and code 6 would read
    // index 5, one past the end.
    if (preferredView < viewOnePage || preferredView > viewBook)
        return std::nullopt;
    return QString(viewWords[std::size_t(preferredView - viewOnePage)]);
}

QString BookStyle::toString() const
{
    return QStringLiteral("cols = %1 %2").arg(numberOfColumns_).arg(pageScrollDirection_);
}

} // namespace varnel
