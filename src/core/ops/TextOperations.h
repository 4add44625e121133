#pragma once

#include "ops/Operation.h"
#include "style/StyleExec.h"

#include <memory>

namespace varnel {

class AbsDeriveExec;
class CompositeOperation;
class TextSelectionI;
class TextStepTargetI;
class TextTipI;
class TokenPacket;
class VisibleToken;

// A command on the text of a cell chain; its tip is the text selection whose text it edits.
// It paints and refreshes nothing itself: it runs as one step of a text composite, whose repaint
// steps and own paint do that. Its three sequences switch the caret and the expression editor
// around the mid hook.
class TextOperation : public AbsTipOperation {
public:
    void exec() override; // preExec, midExec, postExec
    void redo() override; // the same as exec
    void undo() override; // preUndo, midUndo, postUndo

    TextSelectionI& selection() const { return *selection_; }

protected:
    // tip must be a text selection.
    explicit TextOperation(std::shared_ptr<TooltipI> tip);

private:
    void preExec();
    void postExec();
    void preUndo();
    void postUndo();

    TextSelectionI* selection_;
};

// Moves a run of tokens between the text and its packet: delete takes the selected run out of
// the text into the packet, insert puts the packet's tokens back at the (collapsed) selection.
// The packet is the undo data, so undo and redo move the very same token objects.
class TextEditOperation : public TextOperation {
public:
    // The run in transit: empty while it is in the text.
    const std::shared_ptr<TokenPacket>& packet() const { return packet_; }

    void printChildren(TabbedStream& stream) const override;

protected:
    explicit TextEditOperation(std::shared_ptr<TooltipI> tip);

    // Called first by every mid hook (forward: exec or redo). False when the hook must do
    // nothing: the run before it was refused, or an end of the selection names a token the text
    // no longer holds (logged), so the command never works on tokens outside the text.
    bool mayRun(bool forward);
    void deleteRun();
    void insertRun();
    void packet(std::shared_ptr<TokenPacket> p) { packet_ = std::move(p); }

private:
    std::shared_ptr<TokenPacket> packet_;
    bool applied_ = false; // the command's change is in the text
};

class InsertCharOperation final : public TextEditOperation {
public:
    InsertCharOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<VisibleToken> token);
    void midExec() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("InsertCharOperation"); }
};

class InsertTextOperation final : public TextEditOperation {
public:
    InsertTextOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<TokenPacket> text);
    void midExec() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("InsertTextOperation"); }
};

class DeleteCharOperation final : public TextEditOperation {
public:
    explicit DeleteCharOperation(std::shared_ptr<TooltipI> tip);
    void midExec() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("DeleteCharOperation"); }
};

class BackspaceCharOperation final : public TextEditOperation {
public:
    explicit BackspaceCharOperation(std::shared_ptr<TooltipI> tip);
    void midExec() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("BackspaceCharOperation"); }
    // "BackspaceCharOperation", then the packet.
    void print(TabbedStream& stream) const override;
};

class DeleteTextOperation final : public TextEditOperation {
public:
    explicit DeleteTextOperation(std::shared_ptr<TooltipI> tip);
    void midExec() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("DeleteTextOperation"); }
};

// Re-styles the selected run: the first run derives a copy of the tokens as they were (paragraph
// marks keep their style), undo puts the original tokens back and redo the re-styled ones again,
// so the references of the commands recorded later hold.
class SpanStyleOperation final : public TextEditOperation {
public:
    SpanStyleOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<AbsDeriveExec> styleExec, ExecValue styleValue);
    void midExec() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("SpanStyleOperation"); }

    const std::shared_ptr<TokenPacket>& oldPacket() const { return oldPacket_; }
    const std::shared_ptr<TokenPacket>& newPacket() const { return newPacket_; }

private:
    std::shared_ptr<TokenPacket> restyledCopy(const TokenPacket& run) const;

    std::shared_ptr<TokenPacket> oldPacket_;
    std::shared_ptr<TokenPacket> newPacket_;
    std::shared_ptr<AbsDeriveExec> styleExec_;
    ExecValue styleValue_;
};

// Joins the tokens an edit left cut, over the sub-state's range; alike on exec and undo.
class JoinTokenOperation final : public AbsTipOperation {
public:
    JoinTokenOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<TextTipI> textTip);
    void midExec() override;
    void midUndo() override { midExec(); }
    QString shortName() const override { return QStringLiteral("JoinTokenOperation"); }

private:
    std::shared_ptr<TextTipI> textTip_;
    TextSelectionI* selection_;
};

// The text selection that selectionTip is, as the target of a repaint or reflow step.
std::shared_ptr<TextStepTargetI> selectionStepTarget(std::shared_ptr<TooltipI> selectionTip);

// The five steps around one text command, forward undo: a repaint of the selection, the
// command, the join over the sub-state, the reflow of the sub-state, a second repaint.
// selectionTip must be a text selection.
std::shared_ptr<CompositeOperation> textEditComposite(const std::shared_ptr<TooltipI>& selectionTip,
                                                      const std::shared_ptr<TextTipI>& subState,
                                                      std::shared_ptr<Operation> command);

} // namespace varnel
