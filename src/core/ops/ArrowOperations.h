#pragma once

#include "ops/Operation.h"
#include "ops/ToolInterfaces.h"
#include "text/TokenRef.h"

#include <cstdint>
#include <memory>

namespace varnel {

// The caret of a text selection as a caret move switches it off: the blink count, the visible
// flag, one blink beat and the blinking itself.
class CaretCursorI {
public:
    virtual ~CaretCursorI() = default;
    virtual void blinkCount(int32_t count) = 0;
    virtual void visible(bool on) = 0;
    // One beat: nothing while blinking is off; else the (now hidden) caret repaints.
    virtual void tick() = 0;
    virtual void blinking(bool on) = 0;
};

// The text selection as the caret moves reach it: its two cursor references (the objects stay
// the selection's for as long as it lives), the collapses, the tests and moves of each arrow,
// its caret and its repaint. The text selection of the editing tools implements it.
class CaretSelectionI : public virtual TooltipI {
public:
    virtual TokenRef& firstCursorRef() = 0;
    virtual TokenRef& secondCursorRef() = 0;
    // Collapses onto the reference that comes first (last) in reading order.
    virtual void mergeFirst() = 0;
    virtual void mergeLast() = 0;
    virtual bool canLeftKey() const = 0;
    virtual bool canRightKey() const = 0;
    virtual bool canUpKey() const = 0;
    virtual bool canDownKey() const = 0;
    // One caret position left (right).
    virtual void leftCursor() = 0;
    virtual void rightCursor() = 0;
    virtual CaretCursorI& caret() = 0;
    // Shows the caret and starts its blinking.
    virtual void cursorOn() = 0;
    // Adds the selection's area to the book panel's pending area.
    virtual void repaint() = 0;
};

// A caret move: recorded like an edit but never modifying the document. It keeps the positions
// of both references before and after the move (by line and character, so they survive tokens
// replaced by other edits into the same text); undo and redo restore one pair or the other with
// the caret off around the restore. It holds its selection (through its tip), whose references
// the positions are bound to. With a tip that is no text selection it moves nothing.
class AbsArrowOperation : public AbsTipOperation {
public:
    void midRedo() override;
    void midUndo() override;
    bool modifiesDocument() const override { return false; }
    void repaintFX_PRE() override;
    void repaintFX_POST() override;

    const TokenRefCache& firstBefore() const { return firstBefore_; }
    const TokenRefCache& secondBefore() const { return secondBefore_; }
    const TokenRefCache& firstAfter() const { return firstAfter_; }
    const TokenRefCache& secondAfter() const { return secondAfter_; }

protected:
    explicit AbsArrowOperation(std::shared_ptr<TooltipI> tip);

    CaretSelectionI* selection() const { return selection_; }
    // Caret off, the collapse, the move when the selection allows it, the after positions, caret on.
    void move(void (CaretSelectionI::*collapse)(), bool (CaretSelectionI::*can)() const,
        void (*step)(CaretSelectionI&));
    // blink count 0, hidden, one beat (the hidden caret repaints), blinking off.
    void caretOff();

private:
    CaretSelectionI* selection_;
    TokenRefCache firstBefore_;
    TokenRefCache secondBefore_;
    TokenRefCache firstAfter_;
    TokenRefCache secondAfter_;
};

// The four moves; Up and Down collapse onto the end of a range (Up too), then the token under
// the first reference moves both one line.
#define VARNEL_ARROW_OPERATION(Name)                                                           \
    class Name final : public AbsArrowOperation {                                              \
    public:                                                                                    \
        explicit Name(std::shared_ptr<TooltipI> tip)                                           \
            : AbsArrowOperation(std::move(tip))                                                \
        {                                                                                      \
        }                                                                                      \
        void midExec() override;                                                               \
        QString shortName() const override { return QStringLiteral(#Name); }                  \
    };

VARNEL_ARROW_OPERATION(ArrowLeftOperation)
VARNEL_ARROW_OPERATION(ArrowRightOperation)
VARNEL_ARROW_OPERATION(ArrowUpOperation)
VARNEL_ARROW_OPERATION(ArrowDownOperation)

#undef VARNEL_ARROW_OPERATION

} // namespace varnel
