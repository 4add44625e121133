#pragma once

#include "text/AbsToken.h"

namespace varnel {

class AbsFontManager;
class AbsTokenSplitRecord;
class ParagStyle;
class Transform;
class VisibleLine;

// A token the user sees: words, white space, paragraph marks, separators. It resolves every
// text property through the cascade (its own span style, its paragraph token's style, the cell,
// the book), measures itself through its package's font registry (a character run keeps its
// measures only during the reflow passes of its canvas, see keptMeasures), places itself on its
// line, and takes the reflow moves and caret steps.
class VisibleToken : public AbsToken {
public:
    // --- the cascade: span, paragraph, cell, book ---
    QString fontNameInherited() const { return fontNameInherited(textCell()); }
    OptColor fontColorInherited() const;
    double fontSizeInherited() const { return fontSizeInherited(textCell()); }
    double charSpaceInherited() const;
    double wordSpaceInherited() const;
    // The same with the cell and book levels read from the given cell.
    QString fontNameInherited(const TextCellI* cell) const;
    double fontSizeInherited(const TextCellI* cell) const;

    const std::shared_ptr<TextStyle>& textStyle() const { return ownStyle(); }
    virtual void textStyle33(std::shared_ptr<TextStyle> style) { setOwnStyle(std::move(style)); }
    // The paragraph token governing this token (its line's), or none in a damaged text.
    ParagToken* paragHolder() const;
    virtual std::shared_ptr<ParagStyle> paragStyle() const;
    virtual std::shared_ptr<TextStyle> nullStyle() const = 0;

    // --- metrics: fixed answers outside any package ---
    virtual double ascentMetricsInstant() const;
    virtual double heightMetricsInstant() const;
    virtual double heightMetricsInstant(const TextCellI* cell) const;
    double widthMetricsInstant() const;
    double wDirect(const Transform& tran) const;
    double wDirect(const Transform& tran, const TextCellI* cell) const;
    // The font registry of the token's package; none outside any package.
    AbsFontManager* fontManager() const;

    // --- the virtual operations of a visible token ---
    virtual std::shared_ptr<AbsTokenSplitRecord> breakup(AbsTextSelection*) { return nullptr; }
    // The drawn x offset of character boundary i from the token's left edge.
    virtual double locToPixDispToForm(int i, AbsGraphicContext& gc) const = 0;
    virtual void paintText(AbsGraphicContext&, const RectDouble&) {}
    // Fills rect with the selection colour; dirty is not used.
    virtual void fillSelectionRect(AbsGraphicContext& gc, const RectDouble& dirty, std::shared_ptr<RectDouble> rect);
    virtual bool canGroupWith(const Tile&) const { return false; }
    virtual bool canLeftKey(const TokenRef& ref) const = 0;
    virtual bool canRightKey(const TokenRef& ref) const = 0;
    virtual void charToCursor(TokenRef&) {}
    virtual void downCursor(TokenRef& ref, TokenRef& ref2) = 0;
    virtual bool hasRoom() const = 0;
    virtual bool isBreakable() const { return false; }
    virtual bool isExp() const { return false; }
    virtual bool isMovable() const { return true; }
    virtual void leftChar(TokenRef& ref);
    virtual void leftCursor(TokenRef& ref) = 0;
    virtual double minBreakableWidth(const TextCellI* cell) const { return wPSpaceDyna(cell); }
    virtual std::optional<TokenPair> pairPullUp();
    virtual std::optional<TokenPair> pairPushDown();
    virtual bool refOnLeftEdge(const TokenRef& ref) const = 0;
    virtual bool refOnRightEdge(const TokenRef& ref) const = 0;
    virtual void rightChar(TokenRef& ref);
    virtual void rightCursor(TokenRef& ref) = 0;
    virtual bool sameSpanAs(const VisibleToken&) const { return false; }
    virtual void slideDownInScope(AbsTextSelection* sel);
    virtual void slideUp(VisibleLine& line, AbsTextSelection* sel);
    // Cuts the token at offset (character runs only; other kinds answer a record of the tiles
    // on either side of the edge and a new separator).
    virtual std::shared_ptr<AbsTokenSplitRecord> split(int offset, AbsTextSelection* sel);
    virtual QString string() const = 0;
    virtual QString stringUnformated() const { return string(); }
    virtual std::shared_ptr<VisibleToken> subToken(int start, int end) const = 0;
    virtual void upCursor(TokenRef& ref, TokenRef& ref2) = 0;
    virtual double wPSpaceDyna() const = 0;
    virtual double wPSpaceDyna(const TextCellI* cell) const = 0;
    virtual double wPSpacePJustifyDyna() const = 0;

    bool isVisibleToken() const override { return true; }
    void setMetrics() override;
    void setMetricsPropagate() override { setMetrics(); }

    bool canUpKey() const;
    bool canDownKey() const;
    // The first token of the run this token groups with on its line.
    VisibleToken* firstInGroup();
    // Exactly the same class and an equal own style; expression tokens never merge.
    virtual bool canMergWith(const VisibleToken& t) const;

    // --- place on the line: the live forms walk back to the left pad ---
    double xDyna() const override;
    double x2Dyna() const override;
    double xShift() const; // the previous tile's stored right edge
    void cacheSelf() override;

    // Leaves the line; a line left without tokens deletes itself.
    void deleteSelf() override;

    // Text the context greeks is a bar the painter clips to the damaged area by itself: it skips
    // the tests of a part's paint, which would cost more than the bar.
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    // The selection highlight of the context's text selection, then the text.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& dirty) override;
    void paintSelection(AbsGraphicContext& gc, const RectDouble& dirty);
    static VnlColor selectionColor() { return VnlColor(192, 240, 240, 255); }

    StyleValuesSet charSpaceSet() const override;
    StyleValuesSet fontColorSet() const override;
    StyleValuesSet fontNameSet() const override;
    StyleValuesSet fontSizeSet() const override;
    StyleValuesSet wordSpaceSet() const override;

    void postSerialize() override;

protected:
    VisibleToken() = default;
    // The character position one step back (forward) from offset; runs step over a surrogate
    // pair as one.
    virtual int stepBack(int offset) const { return offset - 1; }
    virtual int stepForward(int offset) const { return offset + 1; }
    // The measured width of text in the token's resolved font (unrounded size), and the
    // word-break test width (size through the transform, rounded to single precision).
    double widthOfText(const QString& text) const;
    double widthOfText(const QString& text, const TextCellI* cell) const;
    // The cascade through cell, measured by widthMetricsTRUE when cellVariant (the forms that
    // take a cell), else by widthMetrics.
    double wDirectText(const QString& text, const Transform& tran, const TextCellI* cell,
                       bool cellVariant = true) const;
    VisibleLine* visibleLine() const;

    // A token whose text never changes keeps its width, height and ascent during the reflow
    // passes of its canvas, for as long as no style anywhere, no paragraph holder and none of
    // its cell's levels change.
    virtual bool keepsMeasures() const { return false; }
    struct Measures {
        enum : uint8_t { widthKnown = 1, heightKnown = 2, ascentKnown = 4 };
        uint64_t style = 0;
        uint64_t holder = 0;
        uint64_t levels = 0;
        double width = 0.0;
        double height = 0.0;
        double ascent = 0.0;
        uint8_t known = 0; // which of the three are kept
    };
    // The measures that may be kept now, emptied when their key has changed; none when the
    // token keeps none, or no reflow pass of its canvas runs.
    Measures* keptMeasures() const;
    // The kept width, or measure's answer, kept when it may be.
    double keptWidth(double (*measure)(const VisibleToken&)) const;

private:
    mutable Measures measures_;
};

} // namespace varnel
