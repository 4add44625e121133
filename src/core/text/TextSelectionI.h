#pragma once

#include "text/AbsTextSelection.h"
#include "text/TokenRef.h"
#include "text/VisibleToken.h"

#include <memory>
#include <utility>

namespace varnel {

class TokenPacket;

// The text selection of the editing tools, as the drawing context carries it while it paints
// (the context's twoTokenRef): the text engine reads its two ends and its split records through
// AbsTextSelection. The edit commands move its two ends, switch its caret and hand it the run
// that Cut puts on the clipboard. The text tool's TextSelection completes it: it owns the ends,
// the caret, the expression editor hooks and the two tips.
class TextSelectionI : public AbsTextSelection {
public:
    // --- the two ends, as the edit commands move them ---
    virtual TokenRef& anchorEnd() = 0;
    virtual TokenRef& focusEnd() = 0;
    TokenRef& firstEnd() { return firstRef() == &anchorEnd() ? anchorEnd() : focusEnd(); }
    TokenRef& lastEnd() { return firstRef() == &anchorEnd() ? focusEnd() : anchorEnd(); }

    // Collapses the selection onto its first (last) end.
    virtual void mergeFirst()
    {
        TokenRef& first = firstEnd();
        lastEnd().set(first.tokenShared(), first.offset());
    }
    virtual void mergeLast()
    {
        TokenRef& last = lastEnd();
        firstEnd().set(last.tokenShared(), last.offset());
    }
    // Both ends turn from character into caret positions.
    virtual void charToCursor()
    {
        for (TokenRef* r : {&anchorEnd(), &focusEnd()})
            if (VisibleToken* t = r->token())
                t->charToCursor(*r);
    }
    // Both ends right of the end of token.
    virtual void enterRightChar(VisibleToken& token)
    {
        token.enterRightChar(anchorEnd(), 0);
        token.enterRightChar(focusEnd(), 0);
    }
    // The anchor left of first, the focus right of last.
    virtual void enterLeftAndRight(VisibleToken& first, VisibleToken& last)
    {
        first.enterLeftChar(anchorEnd(), 0);
        last.enterRightChar(focusEnd(), 0);
    }
    // The token both ends stand on; none for a range over several tokens.
    virtual VisibleToken* singleToken() const
    {
        VisibleToken* first = firstToken();
        return first == lastToken() ? first : nullptr;
    }

    // --- around an edit ---
    // The token recorded before an edit; only compared, never followed once the text changed.
    void recordToken(VisibleToken* token) { recorded_ = token; }
    VisibleToken* recordedToken() const { return recorded_; }
    // When the single token is no longer the recorded one, the expression editor lets go of
    // the recorded token and takes the new one.
    virtual void postExec()
    {
        VisibleToken* now = singleToken();
        if (now == recorded_)
            return;
        if (recorded_ && recorded_->isExp())
            resetExpEditor(*recorded_);
        if (now && now->isExp())
            loadExpEditor(*now);
    }
    virtual void resetExpEditor(VisibleToken&) {}
    virtual void loadExpEditor(VisibleToken&) {}
    // The caret: off before an edit (a last repaint of where it stood), on after it.
    virtual void cursorOff() {}
    virtual void cursorOn() {}
    // Repaints the caret line or the selected lines, and reflows the text around the selection,
    // through the active sub-state.
    virtual void repaint() {}
    virtual void shift33() {}

    // The run that Cut and Copy put on the clipboard; after a delete, the command's packet.
    const std::shared_ptr<TokenPacket>& packet() const { return packet_; }
    void packet(std::shared_ptr<TokenPacket> p) { packet_ = std::move(p); }

    // Noted by an edit step whose moved run held a paragraph mark: the paragraph's style then
    // governs other lines, so the reflow that follows reaches the next mark. The reflow step
    // takes the note.
    void noteParagraphMoved() { paragraphMoved_ = true; }
    bool takeParagraphMoved() { return std::exchange(paragraphMoved_, false); }

private:
    VisibleToken* recorded_ = nullptr;
    std::shared_ptr<TokenPacket> packet_;
    bool paragraphMoved_ = false;
};

} // namespace varnel
