#pragma once

#include "style/Style.h"

#include <QLatin1String>

#include <algorithm>
#include <memory>
#include <optional>

namespace varnel {

// How a book is laid out in a view: the direction its pages follow each other,
// how many stand side by side, the gap between them and the view mode the book
// prefers. Top of the cascade, so no inherit markers. A new book holds the
// default book style.
class BookStyle final : public Style {
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr QLatin1String horz{"horz"};
    static constexpr QLatin1String vert{"vert"};
    // Preferred views; -1 for a word that names none.
    static constexpr int32_t viewOnePage = 1;
    static constexpr int32_t viewTwoPage = 2;
    static constexpr int32_t viewFourPage = 3;
    static constexpr int32_t viewEightPage = 4;
    static constexpr int32_t viewBook = 5;
    static constexpr int32_t viewUnknown = -1;

    explicit BookStyle(Token) {}
    BookStyle(Token, int32_t numberOfColumns, QString pageScrollDirection, double pageGap, int32_t preferredView);

    static std::shared_ptr<BookStyle> newBookStyle(int32_t numberOfColumns, const QString& pageScrollDirection,
                                                   double pageGap, int32_t preferredView);
    // 1 column, "horz", gap 18.0, preferred view 5 (the whole book).
    static const std::shared_ptr<BookStyle>& defaultBookStyle();

    const QString& pageScrollDirection() const { return pageScrollDirection_; }
    // Points between neighbouring pages laid out side by side.
    double pageGap() const { return pageGap_; }
    // Pages side by side as the views lay them out: never less than 1, so a
    // count of zero or less read from a damaged file divides nothing by zero.
    int32_t numberOfColumns() const { return std::max(1, numberOfColumns_); }
    // The count as built or read; equality, hash and the file use it, so a file
    // writes back as it was read.
    int32_t storedNumberOfColumns() const { return numberOfColumns_; }
    int32_t preferredView() const { return preferredView_; }

    // "vert" for "horz", "horz" for "vert", none for any other direction (a
    // toggle then changes nothing).
    std::optional<QString> otherPageScrollDirection() const;

    // The registered equal style, or this one registered.
    std::shared_ptr<Style> getExistingStyle() override;

    bool equals(const BookStyle& other) const;
    int32_t hashCode() const;

    // --- text forms in the document file ---
    // The integer notations of VnlColor::decode; nullopt when not an integer.
    static std::optional<int32_t> numberOfColumnsFromVNL(const QString& text);
    static QString numberOfColumnsToVNL(int32_t numberOfColumns);
    // "onePage" 1, "twoPage" 2, "fourPage" 3, "eightPage" 4, "book" 5; any other
    // text -1. Exact and case-sensitive: the reader base's mapping, offered here
    // beside its inverse for the style's own round trip.
    static int32_t preferredViewFromVNL(const QString& text);
    // The word of a code 1 to 5; none for any other code.
    static std::optional<QString> preferredViewToVNL(int32_t preferredView);

    QString shortName() const override { return QStringLiteral("BookStyle"); }
    // "cols = 1 horz".
    QString toString() const override;
    using VnlObj::toString;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<BookStyle>(Token{}); }

private:
    int32_t numberOfColumns_ = 0;
    QString pageScrollDirection_;
    double pageGap_ = 0.0;
    int32_t preferredView_ = 0;
};

} // namespace varnel
