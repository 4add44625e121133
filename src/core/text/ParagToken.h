#pragma once

#include "text/VisibleToken.h"

namespace varnel {

// The newline of a text: it stands first on the first line of the paragraph it opens, counts
// as one character position, shows no text, and carries the paragraph's style (normally a
// ParagStyle), the second level of the cascade for every token of its paragraph.
class ParagToken : public VisibleToken {
public:
    bool isParag() const override { return true; }
    int length() const override { return 1; }
    QString string() const override { return QString(QLatin1String("")); }
    bool isMovable() const override { return false; }
    // Only first on its line.
    bool hasRoom() const override;
    double wPSpaceDyna() const override { return 0.0; }
    double wPSpaceDyna(const TextCellI*) const override { return 0.0; }
    double wPSpacePJustifyDyna() const override { return 0.0; }
    // Its own font's, but only when it is alone on its line.
    double ascentMetricsInstant() const override;
    using VisibleToken::heightMetricsInstant;
    double heightMetricsInstant(const TextCellI* cell) const override;
    TokenGroup group() override;
    std::shared_ptr<VisibleToken> subToken(int, int) const override;
    ParagToken* privateNextParagHolder() const override { return const_cast<ParagToken*>(this); }
    std::shared_ptr<ParagStyle> paragStyle() const override;
    std::shared_ptr<TextStyle> nullStyle() const override;
    // Accepts paragraph styles only.
    void textStyle33(std::shared_ptr<TextStyle> style) override;

    int32_t alignmentHorzInherited() const;
    double lineSpaceInherited() const;
    StyleValuesSet alignmentHorzSet() const override;
    StyleValuesSet lineSpaceSet() const override;
    StyleValuesSet wordSpaceSet() const override;

    // --- caret ---
    void enterLeftChar(TokenRef& ref, int n) override;
    void enterLeftCursor(TokenRef& ref, int n) override;
    void enterRightChar(TokenRef& ref, int n) override;
    void enterRightCursor(TokenRef& ref, int n) override;
    void leftCursor(TokenRef& ref) override;
    void rightCursor(TokenRef& ref) override;
    void takeCursorAtFormat(TokenRef& ref, double, double) override;
    void takeCursorAtLineFormat(TokenRef& ref, double) override;
    bool refOnLeftEdge(const TokenRef&) const override { return false; }
    bool refOnRightEdge(const TokenRef& ref) const override;
    bool canRightKey(const TokenRef& ref) const override;
    void upCursor(TokenRef& ref, TokenRef& ref2) override;
    void downCursor(TokenRef& ref, TokenRef& ref2) override;

    double locToPixDispToForm(int, AbsGraphicContext&) const override { return 0.0; }
    // The highlight where the damage meets it, and the paragraph marker when markers are shown.
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    void fillSelectionRect(AbsGraphicContext& gc, const RectDouble& dirty, std::shared_ptr<RectDouble> rect) override;
    // Repaints the tiles of its paragraph, not itself.
    void repaint() override;
    using BlockForm::repaint;
    static VnlColor markerColor() { return VnlColor(255, 0, 0, 64); }

    // Alone on its line: the tiles on both sides are pads.
    bool isAlone() const;

protected:
    ParagToken() = default;
};

// Opens the first paragraph of a text; one per text, never deleted by editing.
class FirstToken final : public ParagToken {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit FirstToken(Token);
    static std::shared_ptr<FirstToken> make(std::shared_ptr<TextStyle> style);

    bool isFirst() const override { return true; }
    bool canLeftKey(const TokenRef&) const override;
    std::optional<TokenPair> pairPushDown() override { return std::nullopt; }
    // Never cuts: the separator always goes after the first token.
    std::shared_ptr<AbsTokenSplitRecord> split(int offset, AbsTextSelection* sel) override;

    std::shared_ptr<CoreComponent> newClone() const override;
    QString shortName() const override { return QStringLiteral("FirstToken"); }
    QString tinyName() const override { return QStringLiteral("FT"); }
};

// Opens every later paragraph. Inserting one breaks a paragraph in two; deleting one joins its
// paragraph to the one before.
class CarriageReturn final : public ParagToken {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit CarriageReturn(Token) {}
    static std::shared_ptr<CarriageReturn> make(std::shared_ptr<TextStyle> style);

    bool isCR() const override { return true; }
    bool canLeftKey(const TokenRef&) const override { return true; }
    void charToCursor(TokenRef& ref) override;
    // A paragraph break before existing: existing and everything after it on its line move to a
    // new line that this mark opens.
    void insertYourselfBefore(AbsToken& existing, AbsLine& line) override;
    // A paragraph merge: the rest of the mark's line joins the end of the line before.
    void deleteSelf() override;
    // A mark never slides between lines on its own.
    void slideDownInScope(AbsTextSelection*) override {}
    void slideUp(VisibleLine&, AbsTextSelection*) override {}

    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<CarriageReturn>(Token{}); }
    QString shortName() const override { return QStringLiteral("CarriageReturn"); }
    QString tinyName() const override { return QStringLiteral("CR"); }
};

} // namespace varnel
