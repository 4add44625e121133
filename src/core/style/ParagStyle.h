#pragma once

#include "style/TextStyle.h"

namespace varnel {

// The style of a paragraph: the character properties plus the horizontal
// alignment of its lines and the extra space between them. Paragraph marks of
// the text engine hold these. Its null style (all eight properties at their
// markers) is registered, so every all-marker paragraph style is that object.
class ParagStyle : public TextStyle {
protected:
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr int32_t alignLeft = 81;
    static constexpr int32_t alignCenter = 82;
    static constexpr int32_t alignRight = 83;
    static constexpr int32_t alignJustify = 84;
    // The code of a keyword that names no alignment; it is not the marker.
    static constexpr int32_t alignUnknown = -1;

    explicit ParagStyle(Token) {}
    ParagStyle(Token, QString fontName, OptColor fontColor, double fontSize, double wordSpace, double charSpace,
               int32_t fontUnderlined, int32_t alignmentHorz, double lineSpace);

    static std::shared_ptr<ParagStyle> newParagStyle(const QString& fontName, const OptColor& fontColor,
                                                     double fontSize, double wordSpace, double charSpace,
                                                     int32_t fontUnderlined, int32_t alignmentHorz, double lineSpace);
    static const std::shared_ptr<ParagStyle>& nullParagStyle();

    int32_t alignmentHorz() const { return alignmentHorz_; }
    double lineSpace() const { return lineSpace_; }

    // --- derive (the receiver's kind: a cell style derives cell styles) ---
    virtual std::shared_ptr<ParagStyle> deriveAlignmentHorz(int32_t alignmentHorz) const;
    virtual std::shared_ptr<ParagStyle> deriveLineSpace(double lineSpace) const;
    std::shared_ptr<TextStyle> deriveCharSpace(double charSpace) const override;
    std::shared_ptr<TextStyle> deriveFontColor(const OptColor& fontColor) const override;
    std::shared_ptr<TextStyle> deriveFontName(const QString& fontName) const override;
    std::shared_ptr<TextStyle> deriveFontSize(double fontSize) const override;
    std::shared_ptr<TextStyle> deriveWordSpace(double wordSpace) const override;
    // Identity with the null style; interning makes that the same as every
    // property holding its marker.
    bool isNull() const override { return this == nullParagStyle().get(); }
    std::shared_ptr<Style> getExistingStyle() override;

    // --- value sets ---
    StyleValuesSet alignmentHorzSet() const;
    StyleValuesSet lineSpaceSet() const;

    // The registry's key (asked only between paragraph styles).
    bool equals(const ParagStyle& other) const;
    int32_t hashCode() const;

    // --- text forms ---
    // "left" 81, "center" 82, "right" 83, "justify-all" 84; no text 85 (inherit);
    // any other text -1. Exact and case-sensitive.
    static int32_t alignmentFromVNL(const std::optional<QString>& text);
    // The keyword of a code, "-1" for any other code (the marker included; the
    // writer writes no marker).
    static QString alignmentToVNL(int32_t code);

    QString shortName() const override { return QStringLiteral("ParagStyle"); }
    // The text-style text and ", horz <keyword>".
    QString toString() const override;
    using VnlObj::toString;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<ParagStyle>(Token{}); }

protected:
    ParagStyle() = default;
    ParagStyle(QString fontName, OptColor fontColor, double fontSize, double wordSpace, double charSpace,
               int32_t fontUnderlined, int32_t alignmentHorz, double lineSpace);

private:
    int32_t alignmentHorz_ = 0;
    double lineSpace_ = 0.0;
};

// The style of a text cell and of a book's text defaults: a paragraph style plus
// the vertical alignment of the text in the cell. A new cell holds the null cell
// style; a new book the default cell style, the top of the text cascade.
class CellStyle final : public ParagStyle {
public:
    static constexpr int32_t alignTop = 11;
    static constexpr int32_t alignMiddle = 12;
    static constexpr int32_t alignBottom = 13;

    explicit CellStyle(Token) {}
    CellStyle(Token, QString fontName, OptColor fontColor, double fontSize, double wordSpace, double charSpace,
              int32_t fontUnderlined, int32_t alignmentHorz, double lineSpace, int32_t alignmentVert);

    static std::shared_ptr<CellStyle> newCellStyle(const QString& fontName, const OptColor& fontColor,
                                                   double fontSize, double wordSpace, double charSpace,
                                                   int32_t fontUnderlined, int32_t alignmentHorz, double lineSpace,
                                                   int32_t alignmentVert);
    static const std::shared_ptr<CellStyle>& nullCellStyle();
    // "Tinos Regular", opaque black, 12.0, spaces 0.0, not underlined, left, top.
    static const std::shared_ptr<CellStyle>& defaultCellStyle();

    int32_t alignmentVert() const { return alignmentVert_; }

    std::shared_ptr<TextStyle> deriveAlignmentVert(int32_t alignmentVert) const override;
    std::shared_ptr<ParagStyle> deriveAlignmentHorz(int32_t alignmentHorz) const override;
    std::shared_ptr<ParagStyle> deriveLineSpace(double lineSpace) const override;
    std::shared_ptr<TextStyle> deriveCharSpace(double charSpace) const override;
    std::shared_ptr<TextStyle> deriveFontColor(const OptColor& fontColor) const override;
    std::shared_ptr<TextStyle> deriveFontName(const QString& fontName) const override;
    std::shared_ptr<TextStyle> deriveFontSize(double fontSize) const override;
    std::shared_ptr<TextStyle> deriveWordSpace(double wordSpace) const override;
    bool isNull() const override { return this == nullCellStyle().get(); }
    std::shared_ptr<Style> getExistingStyle() override;

    StyleValuesSet alignmentVertSet() const;

    using ParagStyle::equals;
    bool equals(const CellStyle& other) const;
    int32_t hashCode() const;

    // "top" 11, "center" 12, "bottom" 13; no text 14 (inherit); any other -1.
    static int32_t alignmentVertFromVNL(const std::optional<QString>& text);
    // The keyword of a code, "-1" for any other code.
    static QString alignmentVertToVNL(int32_t code);

    QString shortName() const override { return QStringLiteral("CellStyle"); }
    // The paragraph-style text and ", vert <keyword>".
    QString toString() const override;
    using VnlObj::toString;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<CellStyle>(Token{}); }

private:
    struct Statics;
    static const Statics& statics();

    int32_t alignmentVert_ = 0;
};

} // namespace varnel
