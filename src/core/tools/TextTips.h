#pragma once

#include "ops/TextTipI.h"
#include "select/ActionAgents.h"
#include "select/Selection.h"

#include <QList>

#include <memory>
#include <vector>

namespace varnel {

class AbsLine;
class CompositeOperation;
class Cursor;
class ParagToken;
class TextSelection;
class TokenPacket;
class TokenRef;
class VisibleLine;

// What both tips of a text selection share: the selection's first and last token, the join
// after an edit, the reflow through the chained cells and the repaint of a run. A tip is never
// a tool's current state: the selection hands it the questions and commands while it answers.
// It stores nothing of the text: every answer is read from the owner's ends when asked. The
// owner owns the tip, which links back plainly.
//
// The edit's range: the stretch of text an edit joins and reflows runs from a start token to
// the mark of the paragraph after the edit (safeLastToken). The span rule starts three visible
// tokens before the first end, which gives what a start at the chain's first token gives only
// where the text before it is laid out and joined here; the chain's frontier says how far that
// holds. The span tip always starts by the span rule; the paragraph tip does where the span
// rule's start lies on or before the frontier, and at the chain's first token otherwise. An
// edit that started at the first token, or on or before the frontier, moves the frontier on.
class TextTip : public Selection, public virtual TextTipI {
public:
    TextSelection& owner() const { return *owner_; }

    // --- the selection's tokens ---
    VisibleToken* firstToken() const;
    VisibleToken* lastToken() const;
    // The mark that opens the paragraph after the last token's; the text's last token when the
    // last token is in the last paragraph.
    VisibleToken* safeLastToken() const override;
    // The token the owner's edits and commands take as the single one: the caret's token, or
    // none for a run.
    virtual VisibleToken* singleToken() const = 0;
    // The first token of the chain's text.
    VisibleToken* chainFirstToken() const;
    // Three visible tokens before the first token, or as far as the text goes.
    VisibleToken* spanRuleStart() const;

    // --- the caret and focus: nothing unless the tip shows the caret ---
    virtual void cursorOn(Cursor&) {}

    // --- the edit composite's steps ---
    // Joins over the edit's range and keeps what the reflow step needs.
    VisibleToken* merg(TextSelectionI& selection) override;
    using Selection::merg;
    // Reflows from the line before the edit's start through the chained cells, stopping where the
    // rest is as it was, and moves the frontier on when the edit may.
    void shift33() override;
    using Selection::shift33;
    // Drops what a join step kept for a reflow step that did not follow it (a full reflow ran).
    void forgetPendingEdit() { pending_ = {}; }
    // Marks the lines from the line before the range's first token to the line of its last,
    // stopping at a line hidden below its cell.
    void repaint() override;
    using Selection::repaint;

    // --- what a tip answers for itself ---
    Tool* tool() const override;
    Cell* cell() const override;
    std::shared_ptr<Tooltip> parentPrimaryTip() const override { return nullptr; }
    void mouseDragged(double, double, const CoreMouseEvent&) override {}
    void mouseReleased(double, double, const CoreMouseEvent&) override {}
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

    // --- the style agents: the target lists by level (1 book, 2 part, 3 paragraph, 5 page) ---
    std::shared_ptr<AbsActionAgent> styleAgent(int32_t level) override;
    virtual QList<Part*> parts() const = 0;
    virtual QList<CorePage*> pages() const = 0;
    virtual QList<ParagToken*> parags() const = 0;

protected:
    explicit TextTip(TextSelection& owner);
    // The first token of the join, chosen by the edit's range (class comment).
    VisibleToken* joinFirstToken() const override;
    // The paragraph tip may start by the frontier; the span tip never needs to.
    virtual bool mayStartAtChainStart() const = 0;

private:
    // Whether this edit must start at the chain's first token.
    bool startsAtChainStart() const;
    // The last token whose line the edit made dirty.
    VisibleToken* dirtyEnd(VisibleToken* latestJoined, bool paragraphMoved) const;
    void moveFrontier(const VisibleToken& start, VisibleLine* laidThrough) const;

    TextSelection* owner_;
    // What the join step chose for the reflow step that follows it in the same run.
    struct Pending {
        bool set = false;
        bool fromChainStart = false;
        std::weak_ptr<VisibleToken> latestJoined;
    };
    Pending pending_;
};

// The tip of a collapsed selection: the anchor is the caret. It builds the two insertions,
// shows the caret while it answers and names the style targets of the caret's paragraph.
class ParagTip final : public TextTip {
public:
    explicit ParagTip(TextSelection& owner)
        : TextTip(owner)
    {
    }

    // The chain's first token: where the whole-text range of an edit at the caret starts.
    VisibleToken* safeFirstToken() const override { return chainFirstToken(); }
    VisibleToken* singleToken() const override;

    bool canBackspace() const override;
    bool canCopy() const override { return false; }
    bool canCut() const override { return false; }
    bool canDelete() const override;
    bool canLeftKey() const override;
    bool canRightKey() const override;
    bool canUpKey() const override;
    bool canDownKey() const override;

    // The caret's line.
    void repaint() override;
    using TextTip::repaint;
    void takeFocus() override;
    void loseFocus() override;
    void cursorOn(Cursor& cursor) override;
    // The caret token for the line painting.
    void prePaint(AbsGraphicContext& gc, const RectDouble& damaged) override;

    QList<CoreBook*> books() const override;
    QList<Part*> parts() const override;
    QList<CorePage*> pages() const override;
    QList<ParagToken*> parags() const override;

    // The five-step composites of a typed token and of a pasted packet.
    std::shared_ptr<CompositeOperation> insertCharOperation(std::shared_ptr<VisibleToken> token);
    std::shared_ptr<CompositeOperation> insertTextOperation(std::shared_ptr<TokenPacket> packet);

    QString shortName() const override { return QStringLiteral("ParagTip"); }

protected:
    bool mayStartAtChainStart() const override { return true; }
};

// The tip of a selected run. It builds the three deletions (the two character deletions of a
// collapsed selection too) and names the style targets of the run.
class SpanTip final : public TextTip, public SpanTipI {
public:
    explicit SpanTip(TextSelection& owner)
        : TextTip(owner)
    {
    }

    VisibleToken* safeFirstToken() const override { return spanRuleStart(); }
    VisibleToken* singleToken() const override { return nullptr; }
    // The tokens holding a character of the run.
    std::vector<const DocElement*> spanTokens() const override;
    std::vector<StyleReadGroup> spanGroups() const override;

    bool canBackspace() const override;
    bool canCopy() const override;
    bool canCut() const override;
    bool canDelete() const override;
    bool canLeftKey() const override { return true; }
    bool canRightKey() const override { return true; }
    bool canUpKey() const override { return true; }
    bool canDownKey() const override { return true; }

    std::shared_ptr<AbsActionAgent> styleAgent(int32_t level) override;
    QList<CoreBook*> books() const override;
    QList<Part*> parts() const override;
    QList<CorePage*> pages() const override;
    QList<ParagToken*> parags() const override;

    std::shared_ptr<CompositeOperation> backspaceCharOperation();
    std::shared_ptr<CompositeOperation> deleteCharOperation();
    std::shared_ptr<CompositeOperation> deleteTextOperation();

    QString shortName() const override { return QStringLiteral("SpanTip"); }

protected:
    bool mayStartAtChainStart() const override { return false; }

private:
    std::shared_ptr<CompositeOperation> edit(std::shared_ptr<Operation> command);
    // Hands each token of the run to visit, in order.
    template <class Visit>
    void walkSpan(Visit&& visit) const;

    // What one walk over the run found for the style agents of one read scope: its tokens grouped
    // by style and its paragraphs.
    struct ScopeWalk {
        uint64_t scope = 0;
        std::vector<StyleReadGroup> groups;
        QList<ParagToken*> parags;
    };
    const ScopeWalk* scopeWalk() const;
    mutable ScopeWalk scopeWalk_;
};

} // namespace varnel
