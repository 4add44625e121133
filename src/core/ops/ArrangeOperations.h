#pragma once

#include "doc/Part.h"
#include "ops/CompositeOperation.h"
#include "ops/ToolInterfaces.h"

#include <memory>

namespace varnel {

// The move of one handle of a part (a frame handle or a path point) to typed page coordinates
// or by a typed offset, as one step. Its builder, the handle, builds it (the before-snapshot),
// calls repaintFX_PRE, moves itself, runs midExec (the after-snapshot, the reflow when asked,
// the layout refresh) and records it with OperationsManager.push. Undo puts the part back
// before it reflows and refreshes it.
class PointAbsoluteMoveFormOperation final : public CompositeOperationNew {
public:
    PointAbsoluteMoveFormOperation(std::shared_ptr<PointSelectionI> handle, bool reflow);

    // The marquee that holds the handle's part selection repaints itself into the panel.
    void repaintFX_PRE() override;
    void repaintFX_POST() override;
    QString shortName() const override { return QStringLiteral("PointAbsoluteMoveFormOperation"); }

private:
    // Held, so that undo still repaints through them after the tool has let them go.
    std::shared_ptr<PartSelectionI> selection_;
    std::shared_ptr<MultiPartSelectionI> marquee_;
};

// How one part selection is arranged against the reference, the marquee's primary selection:
// one of its frame handles moved to a page point computed from both, or the part's own fit to
// its text. Nothing is recorded: the command around the mode snapshots the part.
class MarqueeExec {
public:
    virtual ~MarqueeExec() = default;
    virtual void exec(PartSelectionI& selection, const PartSelectionI& reference) const = 0;
};

// The align, stack and equal-size modes: the moved handle of the selection goes to the point
// of its mode, as a drag of it would, without keeping the aspect ratio. A selection or a
// reference without frame handles is left as it is.
class MarqueeHandleExec : public MarqueeExec {
public:
    void exec(PartSelectionI& selection, const PartSelectionI& reference) const final;

protected:
    struct Point {
        double x, y;
    };
    // The page points of a selection's frame handles.
    class Frame {
    public:
        explicit Frame(const PartSelectionI& selection)
            : selection_(selection)
        {
        }
        double x(FrameHandle which) const;
        double y(FrameHandle which) const;

    private:
        const PartSelectionI& selection_;
    };

    virtual FrameHandle moved() const = 0;
    virtual Point target(const Frame& own, const Frame& ref) const = 0;
};

class GraphAlignLeft final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::ML; }
    Point target(const Frame& s, const Frame& r) const override { return {r.x(FrameHandle::ML), s.y(FrameHandle::ML)}; }
};
class GraphAlignRight final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::MR; }
    Point target(const Frame& s, const Frame& r) const override { return {r.x(FrameHandle::MR), s.y(FrameHandle::MR)}; }
};
class GraphAlignXCenter final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::MC; }
    Point target(const Frame& s, const Frame& r) const override { return {r.x(FrameHandle::MC), s.y(FrameHandle::MC)}; }
};
class GraphAlignTop final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::TC; }
    Point target(const Frame& s, const Frame& r) const override { return {s.x(FrameHandle::TC), r.y(FrameHandle::TC)}; }
};
class GraphAlignBottom final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::BC; }
    Point target(const Frame& s, const Frame& r) const override { return {s.x(FrameHandle::BC), r.y(FrameHandle::BC)}; }
};
class GraphAlignYCenter final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::MC; }
    Point target(const Frame& s, const Frame& r) const override { return {s.x(FrameHandle::MC), r.y(FrameHandle::MC)}; }
};
// s ends where r begins.
class GraphStackLeft final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::MR; }
    Point target(const Frame& s, const Frame& r) const override { return {r.x(FrameHandle::ML), s.y(FrameHandle::MR)}; }
};
// s begins where r ends.
class GraphStackRight final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::ML; }
    Point target(const Frame& s, const Frame& r) const override { return {r.x(FrameHandle::MR), s.y(FrameHandle::ML)}; }
};
// s ends above r.
class GraphStackTop final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::BC; }
    Point target(const Frame& s, const Frame& r) const override { return {s.x(FrameHandle::BC), r.y(FrameHandle::TC)}; }
};
// s begins below r.
class GraphStackBottom final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::TC; }
    Point target(const Frame& s, const Frame& r) const override { return {s.x(FrameHandle::TC), r.y(FrameHandle::BC)}; }
};
// s keeps its left edge and takes r's width.
class GraphEqualWidth final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::MR; }
    Point target(const Frame& s, const Frame& r) const override
    {
        return {s.x(FrameHandle::ML) + (r.x(FrameHandle::MR) - r.x(FrameHandle::ML)), s.y(FrameHandle::MR)};
    }
};
// s keeps its top edge and takes r's height.
class GraphEqualHeight final : public MarqueeHandleExec {
    FrameHandle moved() const override { return FrameHandle::BC; }
    Point target(const Frame& s, const Frame& r) const override
    {
        return {s.x(FrameHandle::BC), s.y(FrameHandle::TC) + (r.y(FrameHandle::BC) - r.y(FrameHandle::TC))};
    }
};

// The part's own fit to its text (a text cell's width or height; other parts keep theirs). The
// reference is not read: these modes treat the primary selection too.
template <void (Part::*fit)()>
class GraphCinch final : public MarqueeExec {
public:
    void exec(PartSelectionI& selection, const PartSelectionI&) const override
    {
        if (const auto part = selection.selectedPart())
            (part.get()->*fit)();
    }
};
using GraphCinchX = GraphCinch<&Part::cinchX>;
using GraphCinchX2 = GraphCinch<&Part::cinchX2>;
using GraphCinchY = GraphCinch<&Part::cinchY>;
using GraphCinchY2 = GraphCinch<&Part::cinchY2>;

// One arrangement of a multi-part selection against its primary selection, one undo step
// whatever the number of parts. The constructor builds a one-part move composite (with reflow)
// per treated selection in list order, the primary skipped unless includePrimary; the first
// midExec lets the mode act on each of them, then takes the after-snapshots. Redo replays the
// snapshots: the mode does not run again.
class AlignAndStackCompositeOperation final : public CompositeOperationNew {
public:
    AlignAndStackCompositeOperation(std::shared_ptr<MultiPartSelectionI> marquee, std::shared_ptr<const MarqueeExec> mode,
                                    bool includePrimary);

    void midExec() override;
    // The marquee repaints itself into the command's panel.
    void repaintFX_PRE() override;
    void repaintFX_POST() override;
    QString shortName() const override { return QStringLiteral("AlignAndStackCompositeOperation"); }

    bool includePrimary() const { return includePrimary_; }

private:
    std::shared_ptr<MultiPartSelectionI> marquee_;
    std::shared_ptr<const MarqueeExec> mode_;
    std::shared_ptr<PartSelectionI> reference_;
    QList<std::shared_ptr<PartSelectionI>> treated_;
    bool includePrimary_;
};

} // namespace varnel
