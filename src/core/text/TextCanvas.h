#pragma once

#include "doc/Block.h"

#include <QString>

#include <memory>

namespace varnel {

class AbsFontManager;

class AbsLine;
class AbsTextSelection;
class AbsToken;
class BottomLine;
class FirstToken;
class LinkedComposite;
class TextCellI;
class TokenPacket;
class TopLine;
class VisibleLine;

// The text area of one cell, the cell's only child: a top line, the visible lines and a bottom
// line, owned by the canvas's linked container. In a chain of cells the bottom line of one
// canvas links to the top line of the next, so one line list (and one token list) runs through
// the whole chain while each canvas owns only its own lines.
class TextCanvas final : public BlockForm {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit TextCanvas(Token);
    // A canvas with its two pad lines and no visible line.
    static std::shared_ptr<TextCanvas> newInstance();

    using Node::parent;
    void parent(Node* p) override;
    TextCellI* textCell() const { return cell_; }

    TopLine* topLine() const { return topLine_; }
    BottomLine* bottomLine() const { return bottomLine_; }

    // The text area in the cell (its TextCanvasBoundary): origin at half the cell's line
    // thickness, the cell's size less the thickness, and an unbounded height unless the cell is
    // chained on to a next cell.
    // A reflow pass reads them once: a pass never resizes its cell.
    double width() const { return passDepth_ > 0 ? passWidth_ : boundary()->w(); }
    double height() const { return passDepth_ > 0 ? passHeight_ : boundary()->h(); }

    // Puts line (a new first line when none) right after the top line and measures it.
    void addFirst(std::shared_ptr<VisibleLine> line = nullptr);
    void addAfter(const AbsLine& anchor, const std::shared_ptr<AbsLine>& line);
    void insertBefore(const AbsLine& anchor, const std::shared_ptr<AbsLine>& line);
    // Deletes the first visible line of this canvas, or of the next canvas of the chain that has
    // one; nothing when no canvas from this one on has a visible line.
    void removeFirst();

    // Reflows this canvas from start (the top line when none), to the canvas's end. It clears
    // the chain's frontier: only text edits keep one.
    void shift55(AbsLine* start, AbsTextSelection* sel);
    // The canvas's own layout is due: its cell's style changed since its last whole pass, so a
    // reflow of the chain from an earlier cell must reach it even when no text flows on to it.
    // A whole pass clears it.
    void layoutDue() { layoutDue_ = true; }
    bool isLayoutDue() const { return layoutDue_; }

    // --- the chain's frontier ---
    // The last line through which the chain's text is laid out and joined by this engine, so
    // that an edit after it may start its join and reflow near the edit. Text as read from a
    // file is neither (its lines were made under other metrics, its spans of one style may be
    // stored apart), and neither is a new or cloned chain's: they have none. The chain's first
    // canvas keeps it and holds the line weakly; a line gone or moved out of the chain is none.
    VisibleLine* frontier() const;
    void frontier(VisibleLine* line);

    // While a reflow pass over this canvas runs, its cell's text levels are read once:
    // passLevels answers a stamp that stays the same from pass to pass while they do (0 outside
    // any pass), so that the tokens standing here may keep their measures for as long.
    class Pass {
    public:
        // reach: the widest canvas before this one in the chain, when the caller knows it.
        explicit Pass(TextCanvas& canvas, double reach = -1.0);
        ~Pass() { --canvas_.passDepth_; }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        TextCanvas& canvas_;
    };
    uint64_t passLevels() const { return passDepth_ > 0 ? levelsStamp_ : 0; }
    bool canvasChangedInChain() const;
    // A line of this canvas is being reflowed: the pull-ups of the canvases before it whose
    // trials may read that far, one canvas width of text on, may answer otherwise now (see
    // BottomLine::pullUpUnsure).
    void noteLineReflowed(const AbsLine& line);
    // The earliest canvas before this one whose bottom line's trial may read as far as line.
    TextCanvas* earliestTrialReading(const AbsLine& line) const;

    AbsLine* findLine(double y) const;
    AbsToken* findToken(double x, double y) const;

    TextCanvas* firstCanvas() const;
    TextCanvas* lastCanvas() const;
    TextCanvas* nextCanvas() const; // none at the end of the chain
    TextCanvas* prevCanvas() const; // none for the first cell
    // The widest canvas before this one: how far back a trial may read this canvas's text.
    // Measuring a canvas's width reads its cell's style, so each canvas keeps its answer, made
    // from the one of the canvas before it, until widthsChanged clears it and the answers of the
    // canvases after it: when a pass finds the canvas's width changed (a resize or a style, and
    // their undo and redo, reflow the cell), and when chains are linked or cut.
    double widestBefore() const;
    // The kept answers of this canvas and of every canvas after it in the chain no longer hold.
    void widthsChanged();
    // The chain's first token, asked of the first canvas of a chain; none in a damaged text.
    FirstToken* firstToken() const;
    bool isEmptyWithFirst() const;
    bool isSelfAndAllUpperChainEmpty() const;
    double linesHeightSumDyna() const;
    std::shared_ptr<TokenPacket> packetOutput() const;
    QString string() const;

    // The canvas's origin, then the top line's offset: every line is drawn the vertical
    // alignment offset lower.
    void setTransformChild(MatrixStack& stack) override;
    void resetTransformChild(MatrixStack& stack) override { stack.depth -= 2; }
    std::shared_ptr<const Matrix> rotationMatrix(AbsGraphicContext& gc) const override;

    // The writer's writeTextCanvas; the lines are not visited (the writer reads the text itself).
    void writeVNL(XMLWriterI& writer) override;

    std::shared_ptr<CoreComponent> newClone() const override;
    void setCloneValues(const CoreComponent& source) override;
    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("Canvas"); }

private:
    void addPadLines(std::shared_ptr<TopLine> top, std::shared_ptr<BottomLine> bottom);

    std::shared_ptr<LinkedComposite> lines_;
    TopLine* topLine_ = nullptr;       // owned by lines_
    BottomLine* bottomLine_ = nullptr; // owned by lines_
    TextCellI* cell_ = nullptr;
    struct Levels {
        const AbsFontManager* fonts = nullptr;
        QString fontName;
        double fontSize = 0.0;
        double charSpace = 0.0;
        double wordSpace = 0.0;
        bool operator==(const Levels&) const = default;
    };
    Levels levels_;
    uint64_t levelsStamp_ = 0;
    int passDepth_ = 0;
    template <class Reader>
    bool forEachTrialReading(const AbsLine& line, double reach, Reader reader) const;

    std::weak_ptr<AbsLine> frontier_; // on the chain's first canvas only

    bool layoutDue_ = false;
    bool notedInPass_ = false; // noteLineReflowed marked the canvases before in the pass under way
    bool pastReachInPass_ = false; // the pass under way reached lines no trial reads
    double reach_ = -1.0;        // widestBefore, for the pass under way (below 0: not yet measured)
    mutable double widestBefore_ = 0.0;
    mutable bool widestKept_ = false;
    double lastPassWidth_ = -1.0; // the width the last full pass found
    double passWidth_ = 0.0;      // the width and height of the pass under way
    double passHeight_ = 0.0;
};

} // namespace varnel
