#pragma once

#include "base/VnlObj.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace varnel {

class AbsAppBookPanel;
class AbsAppMainWindow;
class TooltipI;

// Every command carries a serial number beside its object id, from a counter of its own that
// starts at 0 and is never reset; the debug print starts each command's line with it. Both
// numbers are taken at construction, the id first.
class AbsOperation : public CoreComponent {
public:
    int32_t serial() const { return serial_; }
    // "%3d  ": the serial right-aligned in three columns, then two blanks.
    void printPre(TabbedStream& stream) const override;

    // The serial the next command built takes. The counter wraps at 32 bits.
    static int32_t peekNextSerial();

protected:
    AbsOperation();

private:
    static std::atomic<uint32_t>& serialCounter();

    int32_t serial_;
};

// One change (of the document, a view, a selection or a tool state) as an object that carries
// its own undo data: what it removed or replaced stays in the command, held by shared_ptr, and
// the very same objects go back on undo. The undo list calls undo only after exec or redo, and
// redo only after undo, so no hook checks the document's state.
//
// exec, undo and redo each run five steps (two repaint hooks around the change, one paint of the
// pending area, one window refresh); undo marks the after area first. A command supplies
// midExec and midUndo, and midRedo only where redoing differs from the first run (a snapshot
// taken by midExec is kept, not taken again). Commands are never cloned.
class Operation : public AbsOperation {
public:
    // --- where the command paints and refreshes, looked up anew on every call ---
    virtual AbsAppBookPanel* bookPanel() const = 0;
    virtual AbsAppMainWindow* win() const = 0;
    // --- the sequences ---
    virtual void exec();  // repaintFX_PRE, midExec, repaintFX_POST, drawFX, updateUiFX
    virtual void redo();  // repaintFX_PRE, midRedo, repaintFX_POST, drawFX, updateUiFX
    virtual void undo();  // repaintFX_POST, midUndo, repaintFX_PRE, drawFX, updateUiFX
    // --- the hooks ---
    virtual void midExec() = 0;
    virtual void midRedo() { midExec(); }
    virtual void midUndo() = 0;
    virtual void repaintFX_PRE() {}  // marks the area of the state before the change
    virtual void repaintFX_POST() {} // marks the area of the state after the change
    // The book panel paints its pending area once; nothing without a panel.
    virtual void drawFX();
    // The main window refreshes; nothing without a window.
    virtual void updateUiFX();
    // False for changes the package file does not keep (views, paging, carets, selections,
    // tool states): a list holding only such commands has nothing to save.
    virtual bool modifiesDocument() const { return true; }

    std::shared_ptr<CoreComponent> newClone() const final { return nullptr; }
};

// A command built by a tool or selection state (its tip), through which it reaches the view's
// tool, its book panel and the main window. The command holds its tip: undo may make the state
// current again when nothing else holds it any more. States never own commands, so no cycle
// forms. A command without a tip (the inner part of a composite) paints and refreshes nothing.
class AbsTipOperation : public Operation {
public:
    // The tip's tool's book panel; none without a tip, a tool or a panel.
    AbsAppBookPanel* bookPanel() const override;
    // The main window of bookPanel(); none without one.
    AbsAppMainWindow* win() const override;

    const std::shared_ptr<TooltipI>& tip() const { return tip_; }

protected:
    explicit AbsTipOperation(std::shared_ptr<TooltipI> tip);

private:
    std::shared_ptr<TooltipI> tip_;
};

} // namespace varnel
