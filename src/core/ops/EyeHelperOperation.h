#pragma once

#include "base/VnlObj.h"
#include "ops/OperationKinds.h"
#include "ops/ToolInterfaces.h"

#include <cstdint>
#include <memory>

namespace varnel {

class PageGoToOperation;
class PanXOperation;
class PanYOperation;
class TextCanvas;
class VisibleLine;

// The reading-line guide as its command reaches it: the one line it highlights. setLine
// repaints the old highlight, stores the line (or none) and repaints the new one.
class EyeHelperTipI : public virtual TooltipI {
public:
    virtual VisibleLine* line() const = 0;
    virtual void setLine(VisibleLine* line) = 0;
};

// A guide line remembered by position, since every re-layout replaces the line objects but
// keeps the canvas: the canvas (weakly; it may go with its cell) and the index of the line among
// that canvas's own visible lines (0 the first). The line list runs on into the next cell of a
// chain; only this canvas's lines count.
class LineRefCache final : public CoreComponent {
public:
    // The guide is not owned: the guide or a command holding it keeps it alive.
    explicit LineRefCache(EyeHelperTipI* tip)
        : tip_(tip)
    {
    }

    // The guide's current line. No line, or a line no longer among its canvas's lines (laid
    // out anew since it was highlighted), caches no canvas; the index keeps its value.
    void cacheLoc();
    // The guide's line := the line at the position: none without a canvas, or where the canvas
    // has no line there any more. An index of 0 or less gives the first line.
    void restoreLoc();

    int32_t index() const { return index_; }
    std::shared_ptr<TextCanvas> canvas() const { return canvas_.lock(); }

    QString shortName() const override { return QStringLiteral("LineRefCache"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    EyeHelperTipI* tip_;
    std::weak_ptr<TextCanvas> canvas_;
    int32_t index_ = 0;
};

// One move of the reading-line guide: the highlight to a new line, and where that line is out of
// sight, a page turn and pans that bring it in. They are built by the first run, run unrecorded
// inside it, owned here, and replayed by undo and redo, which work from the two positions (the
// lines themselves are held weakly: a re-layout replaces them).
class EyeHelperOperation final : public AdapterOperation {
public:
    EyeHelperOperation(std::shared_ptr<EyeHelperTipI> tip, VisibleLine* newLine);

    void midExec() override;
    void midRedo() override;
    void midUndo() override;

    const LineRefCache& oldPosition() const { return oldPosition_; }
    const LineRefCache& newPosition() const { return newPosition_; }
    const std::shared_ptr<PageGoToOperation>& pageTurn() const { return pageTurn_; }
    const std::shared_ptr<PanXOperation>& horizontalScroll() const { return xScroll_; }
    const std::shared_ptr<PanYOperation>& verticalScroll() const { return yScroll_; }
    QString shortName() const override { return QStringLiteral("EyeHelperOperation"); }

private:
    // The guide back at the position, then the nested steps that exist, in the order page turn,
    // horizontal, vertical scroll, each through its whole undo or redo.
    void replay(LineRefCache& position, void (Operation::*run)());

    EyeHelperTipI* guide_;
    std::weak_ptr<VisibleLine> newLine_;
    LineRefCache oldPosition_;
    LineRefCache newPosition_;
    std::shared_ptr<PageGoToOperation> pageTurn_;
    std::shared_ptr<PanXOperation> xScroll_;
    std::shared_ptr<PanYOperation> yScroll_;
};

} // namespace varnel
