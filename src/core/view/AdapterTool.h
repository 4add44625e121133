#pragma once

#include <memory>

namespace varnel {

class AbsGraphicContext;
class BookAdapter;
class RectDouble;

// What a book adapter asks of the tool state current in its tool: painting before and after the
// view, the keyboard focus, and the caret ticker's beat. The tool states implement it.
class AdapterTipI {
public:
    virtual ~AdapterTipI() = default;

    virtual void prePaint(AbsGraphicContext& gc, const RectDouble& damaged) = 0;
    virtual void postPaint(AbsGraphicContext& gc) = 0;
    virtual void takeFocus() = 0;
    virtual void loseFocus() = 0;
    // One beat of the caret ticker, on the UI thread.
    virtual void tick() = 0;
};

// What a book adapter asks of its own tool. The adapter owns the tool; the tool keeps a plain link
// back to the adapter it was made for.
class AdapterToolI {
public:
    virtual ~AdapterToolI() = default;

    // The current state; none while the tool has none (a fresh clone's).
    virtual AdapterTipI* currentTip() const = 0;
    // The root of the current state chain paints its marks (selection frames, handles, previews).
    virtual void paint(AbsGraphicContext& gc, const RectDouble& damaged) = 0;
};

// Makes the tool of each adapter a book panel builds (and of each adapter clone). The panel holds
// the factory and hands it to its adapters.
class AdapterToolFactory {
public:
    virtual ~AdapterToolFactory() = default;

    // A new tool for the adapter, whose book is already known.
    virtual std::shared_ptr<AdapterToolI> newTool(BookAdapter& adapter) = 0;
};

} // namespace varnel
