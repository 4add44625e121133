#pragma once

#include "style/Style.h"

#include <QLatin1String>

#include <array>
#include <memory>
#include <optional>

namespace varnel {

class PageSizeStyleStandard;

// The size and print orientation of every page of a book: one of three standard
// paper sizes in portrait or landscape, or a custom size. The six standard
// instances are held by the class and enter the registry when the factory first
// answers them. The stored width and height of a standard size are those of
// portrait; pWidth and pHeight give the page as laid out.
class AbsPageSizeStyle : public Style {
protected:
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr int32_t landscape = 1;
    static constexpr int32_t portrait = 2;
    static constexpr int32_t notApplicable = 3; // custom sizes from the page setup dialog
    static constexpr int32_t unknownOrientation = -1;

    static constexpr QLatin1String letter{"Letter"};
    static constexpr QLatin1String legal{"Legal"};
    static constexpr QLatin1String tabloid{"Tabloid"};
    static constexpr QLatin1String custom{"Custom"};

    // A standard name with orientation 1 or 2 gives the standard instance (the
    // size text and sizes passed are then not used); anything else a custom size
    // of these values. Either is then interned.
    static std::shared_ptr<AbsPageSizeStyle> newPageSizeStyle(const std::optional<QString>& pageSizeName,
                                                              const std::optional<QString>& sizeText,
                                                              int32_t printOrientation, double pageWidth,
                                                              double pageHeight);
    // Letter in portrait: the page size of every new book.
    static std::shared_ptr<AbsPageSizeStyle> defaultPageSizeStyle();
    // Letter, Legal and Tabloid, each in portrait and then in landscape.
    static const std::array<std::shared_ptr<PageSizeStyleStandard>, 6>& standardStyles();

    const std::optional<QString>& pageSizeName() const { return pageSizeName_; }
    // As the page setup dialog shows it ("8.5 X 11"); not stored in the file.
    const std::optional<QString>& sizeText() const { return sizeText_; }
    double pageWidth() const { return pageWidth_; }
    double pageHeight() const { return pageHeight_; }
    int32_t printOrientation() const { return printOrientation_; }

    // The page setup dialog's comparison, not the registry's.
    virtual bool equals(const AbsPageSizeStyle& other) const = 0;
    virtual bool isCustom() const = 0;
    virtual double pHeight() const = 0;
    virtual double pWidth() const = 0;

    // "Letter - 8.5 X 11"; an absent text shows as "null".
    QString displayString() const;

    // The registry's key: names, widths, heights and orientations; the size text
    // plays no part.
    bool registryEquals(const AbsPageSizeStyle& other) const;
    int32_t hashCode() const;

    // Page sizes are not exchanged for registered instances after a transfer.
    std::shared_ptr<Style> getExistingStyle() override { return nullptr; }
    // Copies all five values into a blank clone; the copy is not registered.
    void setCloneValues(const CoreComponent& source) override;

    // --- text forms of the orientation ---
    // "landscape" 1, "portrait" 2, "NA" 3, any other text -1 (exact, case-sensitive).
    static int32_t orientationFromVNL(const QString& text);
    // The word of a code 1 to 3; none for any other code.
    static std::optional<QString> orientationToVNL(int32_t printOrientation);

protected:
    AbsPageSizeStyle() = default;
    AbsPageSizeStyle(std::optional<QString> pageSizeName, std::optional<QString> sizeText, int32_t printOrientation,
                     double pageWidth, double pageHeight);

private:
    std::optional<QString> pageSizeName_;
    std::optional<QString> sizeText_;
    double pageWidth_ = 0.0;
    double pageHeight_ = 0.0;
    int32_t printOrientation_ = 0;
};

// Letter, Legal or Tabloid in portrait or landscape.
class PageSizeStyleStandard final : public AbsPageSizeStyle {
public:
    explicit PageSizeStyleStandard(Token) {}
    PageSizeStyleStandard(Token, std::optional<QString> pageSizeName, std::optional<QString> sizeText,
                          int32_t printOrientation, double pageWidth, double pageHeight);

    // Equal to another standard size of the same name and orientation.
    bool equals(const AbsPageSizeStyle& other) const override;
    bool isCustom() const override { return false; }
    // Portrait: the larger side; landscape: the smaller; -99.0 for any other
    // orientation (never built by the factory).
    double pHeight() const override;
    double pWidth() const override;

    QString shortName() const override { return QStringLiteral("PageSizeStyleStandard"); }
    std::shared_ptr<CoreComponent> newClone() const override
    {
        return std::make_shared<PageSizeStyleStandard>(Token{});
    }
};

// A size given by width and height, laid out as stored whatever the orientation.
class PageSizeStyleCustom final : public AbsPageSizeStyle {
public:
    explicit PageSizeStyleCustom(Token) {}
    PageSizeStyleCustom(Token, std::optional<QString> pageSizeName, std::optional<QString> sizeText,
                        int32_t printOrientation, double pageWidth, double pageHeight);

    // Equal to another custom size of the same width and height.
    bool equals(const AbsPageSizeStyle& other) const override;
    bool isCustom() const override { return true; }
    double pHeight() const override { return pageHeight(); }
    double pWidth() const override { return pageWidth(); }

    QString shortName() const override { return QStringLiteral("PageSizeStyleCustom"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<PageSizeStyleCustom>(Token{}); }
};

} // namespace varnel
