#pragma once

#include "doc/Conditions.h"
#include "doc/HolderRegistration.h"
#include "doc/Part.h"
#include "doc/StyleInterfaces.h"
#include "expr/Security.h"
#include "expr/ValueHolder.h"
#include "style/ParagStyle.h"
#include "text/TextCellI.h"

#include <QList>
#include <QString>

#include <memory>

namespace varnel {

class AbsTextSelection;
class Chain;
class FrameBoundary;
class TokenRef;

// The text part of a page: a framed rectangle holding one text canvas in which its text is laid
// out. A cell can carry a name; its value is then its text evaluated as an expression over the
// package's named values, computed anew on every read (a cell is never in the registry's list of
// expressions: what re-evaluates on a change are the holders that read it). A cell can be
// chained to a next cell so that text that does not fit runs on into it: the lines (and tokens)
// of a whole chain form one list. It gives the text engine its cell level of the text cascade,
// falling back to the book's cell style, and a permission decides whether it is painted.
//
// Ownership: the cell owns its boundary (a frame over a rectangle) and its canvas, its only
// child. It shares its styles and permission (interned values) and, with its neighbours, the
// Chain objects of its links, which name the cells by plain pointer.
class Cell final : public SinglePart,
                   public TextCellI,
                   public TextStyleI,
                   public ValueHolder,
                   public IdentifiedCell {
public:
    // No boundary, canvas, styles or identifier yet; the default permission ("CS1"); unchained.
    Cell();
    // Leaves the registry of a living package it is still registered with.
    ~Cell() override;

    // A cell over the corners (page coordinates) with a fresh identifier, a canvas holding the
    // empty first line, and the null graph and cell styles: everything comes from the book.
    static std::shared_ptr<Cell> brandNew(double x, double y, double x2, double y2);
    // The readers' cell: an empty canvas (no line yet); they set boundary, rotation, permission,
    // name, lines and, for a chained cell, a chainOut holding only the identifiers.
    static std::shared_ptr<Cell> vnlNew(const QString& identifier, std::shared_ptr<GraphStyle> graphStyle,
                                        std::shared_ptr<CellStyle> cellStyle);

    // --- fields ---
    TextCanvas* canvas() const { return canvas_; }
    const std::shared_ptr<CellStyle>& cellStyle() const { return cellStyle_; }
    const std::shared_ptr<CellSecurity>& security() const { return security_; }
    // None falls back to the default permission.
    void security(std::shared_ptr<CellSecurity> s);
    void margin(double m) { margin_ = m; }
    // The frame; none when a reader installed another kind of boundary.
    FrameBoundary* frame() const;

    // --- the chain ---
    const std::shared_ptr<Chain>& chainIn() const { return chainIn_; }
    const std::shared_ptr<Chain>& chainOut() const { return chainOut_; }
    // A reader's link holding identifiers only; buildChainsClone completes it.
    void chainOut(std::shared_ptr<Chain> chain) { chainOut_ = std::move(chain); }
    // Whether this cell may be chained on to lower: two distinct cells, this one without a next
    // cell, lower without a previous one and not above this one in its chain, so the line list
    // neither loops nor forks.
    bool canChainTo(const Cell& lower) const;
    // Chains lower on after this cell: the lower canvas's empty first line goes (the new link
    // keeps it) and the two line lists become one. Nothing is reflowed or repainted. Refused
    // (false, nothing changed) unless canChainTo holds and lower's canvas holds nothing but its
    // empty first line, so no text is lost and no line list loops.
    bool chainTo(Cell& lower);
    // Breaks the link to the next cell: every line after this canvas along the chain comes back
    // into this canvas, the next cell gets an empty first line and keeps the rest of its chain.
    // That line is the one chainTo took from it, so undo and redo meet the same line; a link read
    // or cloned kept none and a new one is made. Nothing without a next cell.
    void unchain();
    // This cell, or one reached from it (or it from the other) by following next cells.
    bool inSameChain(const Cell& other) const;
    // Every cell before and after this one in its chain is in parts.
    bool canDeleteWith(const QList<const Part*>& parts) const;
    Cell* topCell();

    // --- text services ---
    // Reflows the canvas from its top line, then the next cells while a canvas of the chain
    // reports a change. sel, when given, is kept in step while tokens move.
    void shift33(AbsTextSelection* sel) override;
    // The display point mapped into the canvas and clamped to the inner rectangle; the token
    // there places ref at x on its line.
    bool confineAndTakeCursor(TokenRef& ref, double xDisp, double yDisp);
    // Tells the package that the value named by this cell changed.
    void propagateUp();
    // Repaints this cell as the design aids ask (nothing while it is not shown).
    void repaintText2();
    int32_t alignmentHorzInherited() const override;

    // --- TextCellI ---
    QString fontNameInherited() const override;
    OptColor fontColorInherited() const override;
    double fontSizeInherited() const override;
    double charSpaceInherited() const override;
    double wordSpaceInherited() const override;
    int32_t alignmentVertInherited() const override;
    double lineSpaceInherited() const override;
    double margin() const override { return margin_; }
    double availableSpaceDyna() const override;
    bool chainedOn() const override { return chainedOn_; }
    Cell* nextCell() const override;
    Cell* prevCell() const override;
    TextCanvas* textCanvas() const override { return canvas_; }
    AbsFontManager* fontManager() const override;
    Cell* documentCell() const override { return const_cast<Cell*>(this); }

    // --- TextStyleI ---
    std::shared_ptr<TextStyle> textStyle() const override { return cellStyle_; }
    // Only a cell style is taken. Both setters leave the canvas's layout due.
    void textStyle33(std::shared_ptr<TextStyle> style) override;
    using Part::graphStyle;
    void graphStyle(std::shared_ptr<GraphStyle> style) override;

    // --- ValueHolder ---
    QString name() const override { return name_; }
    void name(const QString& newName) override { name_ = newName; }
    std::shared_ptr<DataType> value() override { return eval(); }
    // Chained, the text moves between the chain's cells as they reflow.
    bool valueFollowsLayout() const override { return chainIn_ || chainOut_; }

    // --- IdentifiedCell ---
    std::optional<QString> cellIdentifier() const override;

    // --- element ---
    // The plain text of this canvas as an expression over the package's named values: 0.0 for
    // an empty text; -1.0 and one E060 when it does not evaluate, reads its own name or the cell
    // is in no book. Parsed anew on every call.
    std::shared_ptr<DataType> eval() override;
    // Completes the chain that leaves this cell: its lower cell is the first cell of the book
    // (of the outermost element above, outside a book) with the chain's lower identifier. False
    // when none has it or linking it would loop or fork the text; the link is then dropped, so
    // the cell stands alone.
    bool buildChainsClone() override;
    void printChildren(TabbedStream& stream) const override;
    void printMid(TabbedStream& stream) const override;
    void printPost(TabbedStream&) const override {}
    QString shortName() const override { return QStringLiteral("Cell"); }
    // The cell, then each following cell of its chain, indented by 2 per link.
    void toString(TabbedStream& stream) const override;
    using VnlObj::toString;
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<Cell>(); }
    // The part's step, a fresh identifier, the cell style exchanged for the registered equal one,
    // and complete chains re-pointed at the new identifier and re-linked.
    void postSerialize() override;
    // The part's values, a clone of the canvas, the margin, identifier + "Clone", name, chained-on
    // flag, cell style and permission; a clone of chainOut holding this cell as its upper cell.
    // No chainIn: the book's buildChainsClone completes the chain.
    void setCloneValues(const CoreComponent& source) override;

    StyleValuesSet alignmentHorzSet() const override;
    StyleValuesSet alignmentVertSet() const override;
    // This canvas, then the canvas of every following cell.
    void cachePropagate() override;
    Cell* cell() const override { return const_cast<Cell*>(this); }
    StyleValuesSet charSpaceSet() const override;
    StyleValuesSet fontColorSet() const override;
    StyleValuesSet fontNameSet() const override;
    StyleValuesSet fontSizeSet() const override;
    StyleValuesSet lineSpaceSet() const override;
    StyleValuesSet wordSpaceSet() const override;
    // Nothing while the permission hides the cell.
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    // The fill (unless the opacity is 0) inside the frame, then the frame.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override;
    using SinglePart::repaint;
    // This cell and every following cell.
    void repaint() override;
    using SinglePart::shift33;
    void shift33() override { shift33(nullptr); }
    // Registers the name (and so re-evaluates what reads it), then the canvas's tokens.
    void addYourExp(CorePackage& pack) override;
    void removeYourExp(CorePackage& pack) override;
    // The cell, then its canvas.
    void writeVNL(XMLWriterI& writer) override;
    bool clipChild() const override { return true; }
    // Fit the frame to the text; nothing while the canvas has no visible line. X keeps the right
    // edge, X2 the left; Y keeps the bottom edge, Y2 the top.
    void cinchX() override;
    void cinchX2() override;
    void cinchY() override;
    void cinchY2() override;
    QString idPrefix() const override { return QStringLiteral("text"); }
    bool isCell() const override { return true; }
    // Has a next cell.
    bool isChained() const override { return nextCell() != nullptr; }

private:
    // Links this canvas's bottom line (and pad) to the top line (and pad) of lower's canvas.
    void linkLines(Cell& lower);
    // The cell style of the book above; none outside a book.
    const CellStyle* bookCellStyle() const;
    double cinchWidth() const;
    double cinchHeight() const;
    bool hasVisibleLine() const;

    bool chainedOn_ = false;
    TextCanvas* canvas_ = nullptr; // owned by the one-child container
    std::shared_ptr<Chain> chainIn_;
    std::shared_ptr<Chain> chainOut_;
    QString name_;
    std::shared_ptr<CellStyle> cellStyle_;
    std::shared_ptr<CellSecurity> security_;
    double margin_ = 0.0;
    HolderRegistration registration_;
};

} // namespace varnel
