#pragma once

#include "ops/EyeHelperOperation.h"
#include "select/Tooltip.h"

#include <memory>

namespace varnel {

class VisibleLine;

// The reading-line guide: while it is current, one laid-out line of text (or none) shows a light
// band behind it. Down and Up move the band to the next or previous line holding text in the
// same chain, a press on text moves it to the line there, a press elsewhere takes it away; each
// move is one recorded view step (paging and scrolling the line into sight), never a change of
// the document. Escape, Left, Right and the page keys do nothing here.
//
// The line is held weakly: a re-layout (an undo reflowing its cell, say) replaces the line
// objects, and a line gone or taken out of its canvas counts as none. Across a loss of focus the
// guide keeps the line's position instead (its own cache), and finds the line there again when
// it becomes current.
class EyeHelperTooltip final : public Tooltip, public EyeHelperTipI {
public:
    // A guide without a line, with its position cache bound to it.
    static std::shared_ptr<EyeHelperTooltip> make();
    EyeHelperTooltip();

    // --- the line ---
    VisibleLine* line() const override;
    // The old line repaints, the line is stored, the new one repaints.
    void setLine(VisibleLine* line) override;
    // The line itself unless it holds only a paragraph mark; then the first line after it that
    // holds more; none at the end of the chain.
    static VisibleLine* nextVisLineNonEmpty(VisibleLine* line);
    static VisibleLine* prevVisLineNonEmpty(VisibleLine* line);
    LineRefCache& lineCache() { return lineCache_; }

    // --- queries ---
    bool canDownKey() const override { return true; }
    bool canUpKey() const override { return true; }
    bool isEyeHelperTool() const override { return true; }
    std::shared_ptr<Tooltip> parentPrimaryTip() const override { return nullptr; }

    // --- keys: one line with text down or up; nothing without a line or past the chain's ends ---
    void downKey(const CoreKeyEvent& event) override;
    void upKey(const CoreKeyEvent& event) override;

    // --- focus ---
    // The line found again at the position kept.
    void takeFocus() override;
    // The line's position kept.
    void loseFocus() override;

    // --- pointer (display coordinates) ---
    void mousePressed(double x, double y, const CoreMouseEvent& event) override;
    void mouseDragged(double, double, const CoreMouseEvent&) override {}
    void mouseReleased(double, double, const CoreMouseEvent&) override {}

    // --- paint ---
    // The line handed to the context, which paints the band behind it.
    void prePaint(AbsGraphicContext& gc, const RectDouble& area) override;
    using Tooltip::repaint;
    // The line's own area.
    void repaint() override;

    QString shortName() const override { return QStringLiteral("EyeHelperTooltip"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    // One recorded move to the line (or none).
    void moveTo(VisibleLine* line);

    std::weak_ptr<VisibleLine> line_;
    LineRefCache lineCache_ { this };
};

} // namespace varnel
