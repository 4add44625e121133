#pragma once

#include "select/MouseHandler.h"

#include <memory>

namespace varnel {

class MarqueeMoveOperation;
class MarqueeSelectionI;
class PointSelection;
struct CoreInputEvent;

// The press-drag-release behind every drag of a handle: a corner or side resizes a part or the
// whole group, the centre (or the body of the selection) moves it, a path-point handle moves its
// point, and the arrow-key nudges are simulated drags through it. The press snapshots every
// selected part in one move command; each drag step changes the document at once; the release
// ends it one way: recorded as one undo step, undone because the pointer never spread over a
// whole display pixel (a click on a handle of a single part then makes that handle current), or
// undone because a moved part ended on a placeholder page or on no page at all.
//
// The owner (the multi-part selection) holds the handler; the handler holds the move command
// from press to release only, so the command's link to the marquee makes no lasting cycle. The
// handle is a plain link (the marquee's members own it). Only the Shift bit of an event is read.
class PointHandler final : public MouseHandler {
public:
    explicit PointHandler(PointSelection* handle)
        : handle_(handle)
    {
    }

    PointSelection* handle() const { return handle_; }
    bool selectedOnPress() const { return selectedOnPress_; }
    // The press that started the drag also selected the part: a still click changes no state.
    void selectedOnPress(bool on) { selectedOnPress_ = on; }
    // A typed move: recorded on release however little it moved on the screen.
    void recordsAnyMove(bool on) { recordsAnyMove_ = on; }
    // The command of the drag in progress; none before the press and after the release.
    const std::shared_ptr<MarqueeMoveOperation>& dragOperation() const { return dragOperation_; }

    void mousePressed(double x, double y, const CoreInputEvent& event);
    void mouseDragged(double x, double y, const CoreMouseEvent& event) override;
    void mouseReleased(double x, double y, const CoreMouseEvent& event) override;
    void mouseDragged(double x, double y, const CoreInputEvent& event);
    void mouseReleased(double x, double y, const CoreInputEvent& event);
    // Some selected part lies on a placeholder page or on none.
    bool anyShadowParents() const;

    QString shortName() const override { return QStringLiteral("PointHandler"); }

private:
    MarqueeSelectionI* marquee() const;

    PointSelection* handle_;
    std::shared_ptr<MarqueeMoveOperation> dragOperation_;
    double minX_ = 0.0;
    double minY_ = 0.0;
    double maxX_ = 0.0;
    double maxY_ = 0.0;
    bool selectedOnPress_ = false;
    bool recordsAnyMove_ = false;
};

} // namespace varnel
