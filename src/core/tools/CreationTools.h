#pragma once

#include "geom/RectDouble.h"
#include "select/Tooltip.h"

#include <memory>
#include <optional>
#include <utility>

namespace varnel {

class CorePage;
class CreatePartOperation;
class Part;

// Base of the tools that add a part to a page: the rectangle, ellipse, text-box and line tools
// (dragging a box) and the path tool (click by click). A creation tool stays current after it
// has created a part, selects nothing, and Escape leaves it current.
//
// It keeps the part it created last (shared: the part also lives on its page or in the undo
// step that took it off) and whether a press of its own is under way: a drag or release that
// reaches the tool without one does nothing. States never own commands, so the creation command
// of a drag is built at its release.
class CreationTip : public Tooltip {
public:
    using Tooltip::repaint;

    std::shared_ptr<Tooltip> parentPrimaryTip() const override { return nullptr; }
    // The part created last repaints itself.
    void repaint() override;

    const std::shared_ptr<Part>& lastPart() const { return lastPart_; }
    bool pressing() const { return pressing_; }

protected:
    CreationTip() = default;

    std::shared_ptr<Part> lastPart_;
    bool pressing_ = false;
};

// A creation tool that makes a part from a band dragged on the canvas, from the press to the
// last drag position (display pixels), in opaque blue while the button is down. The release
// makes the part on the page under the band's centre when both corners lie in the view, the
// page is a real one and the box is at least 10 by 10 points; otherwise nothing is created or
// recorded. Every release ends with the band erased from the canvas.
class RectBasedTooltip : public CreationTip {
public:
    // --- pointer (display coordinates; the pointer record is not read) ---
    void mousePressed(double x, double y, const CoreMouseEvent& event) override;
    // The old and the new band area queued, then painted at once.
    void mouseDragged(double x, double y, const CoreMouseEvent& event) override;
    void mouseReleased(double x, double y, const CoreMouseEvent& event) override;

    // --- paint ---
    // The band's frame while the button is down.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override;
    using CreationTip::repaint;
    // The last part, then the band box.
    void repaint() override;

    // --- making the part ---
    // The new part of the tool's kind over the corners, in the coordinates of the page's
    // boundary; made relative to the page, recorded and run as one creation step.
    virtual std::shared_ptr<Part> create(const std::shared_ptr<CorePage>& page, double x, double y, double x2, double y2);
    virtual std::shared_ptr<Part> createPart(double x, double y, double x2, double y2) = 0;

    // The band box: each edge of the corners' rectangle truncated toward zero.
    RectDouble bandBox() const;
    double pressX() const { return pressX_; }
    double pressY() const { return pressY_; }
    double dragX() const { return dragX_; }
    double dragY() const { return dragY_; }

    static constexpr double minimumSize = 10.0; // page points, either way

protected:
    RectBasedTooltip() = default;

    // The real page under the band box's centre whose view holds both corners; none otherwise.
    std::shared_ptr<CorePage> targetPage() const;
    // A display point in the coordinates of the page's boundary; none where the page is not
    // shown or its mapping has no inverse.
    static std::optional<std::pair<double, double>> toPage(CorePage& page, double x, double y);
    // The creation step over the band, not run (it is recorded only when a part is made); none
    // while nothing owns the tool.
    std::shared_ptr<CreatePartOperation> bandOperation();
    // The end of every release: the tool idle, the band area queued and painted, so the band
    // is gone from the canvas whether a part was made or not.
    void endRelease();

private:
    double pressX_ = 0, pressY_ = 0, dragX_ = 0, dragY_ = 0;
};

class RectangleTooltip final : public RectBasedTooltip {
public:
    static std::shared_ptr<RectangleTooltip> make() { return std::make_shared<RectangleTooltip>(); }
    std::shared_ptr<Part> createPart(double x, double y, double x2, double y2) override;
    bool isRectTool() const override { return true; }
    QString shortName() const override { return QStringLiteral("RectangleTooltip"); }
    std::shared_ptr<CoreComponent> newClone() const override { return make(); }
};

class EllipseTooltip final : public RectBasedTooltip {
public:
    static std::shared_ptr<EllipseTooltip> make() { return std::make_shared<EllipseTooltip>(); }
    std::shared_ptr<Part> createPart(double x, double y, double x2, double y2) override;
    bool isEllipseTool() const override { return true; }
    QString shortName() const override { return QStringLiteral("EllipseTooltip"); }
    std::shared_ptr<CoreComponent> newClone() const override { return make(); }
};

// Makes a text cell; the new cell is measured once it is on its page, since measuring reads the
// package's fonts through the page.
class TextBoxTooltip final : public RectBasedTooltip {
public:
    static std::shared_ptr<TextBoxTooltip> make() { return std::make_shared<TextBoxTooltip>(); }
    std::shared_ptr<Part> create(const std::shared_ptr<CorePage>& page, double x, double y, double x2, double y2) override;
    std::shared_ptr<Part> createPart(double x, double y, double x2, double y2) override;
    bool isTextTool() const override { return true; }
    QString shortName() const override { return QStringLiteral("TextBoxTooltip"); }
    std::shared_ptr<CoreComponent> newClone() const override { return make(); }
};

// Makes a path of one line from the press to the last drag position, of any length (a click
// makes a line of zero length). The band drawn meanwhile is the same box frame.
class LineTooltip final : public RectBasedTooltip {
public:
    static std::shared_ptr<LineTooltip> make() { return std::make_shared<LineTooltip>(); }
    void mouseReleased(double x, double y, const CoreMouseEvent& event) override;
    std::shared_ptr<Part> createPart(double x, double y, double x2, double y2) override;
    bool isLineTool() const override { return true; }
    QString shortName() const override { return QStringLiteral("LineTooltip"); }
    std::shared_ptr<CoreComponent> newClone() const override { return make(); }
};

} // namespace varnel
