/*
 * Lets an arrange mode work on two selections as if their frame handles lay in page coordinates.
 * exec wraps the selection to change and the reference in views whose handles add their part's
 * page offset when read and take it off again when moved, so the mode compares like with like and
 * its moves still reach the real handles. The views hold plain references and live only as long as
 * the exec call, so a mode must not keep them or their handles.
 */
#include "select/ArrangeOnPage.h"

#include "doc/Part.h"
#include "select/PageOffset.h"

#include <array>

namespace varnel {

namespace {

// A selection without a part, or a part without a page offset, gets a default-constructed offset
// instead of failing.
PageOffset offsetOf(const PartSelectionI& selection)
{
    const std::shared_ptr<Part> part = selection.selectedPart();
    const std::optional<PageOffset> offset = part ? pageOffset(*part) : std::nullopt;
    return offset.value_or(PageOffset{});
}

// A frame handle as a mode sees it: page positions in, page positions out.
class PageHandle final : public PointSelectionI {
public:
    PageHandle(PointSelectionI& handle, PageOffset offset, bool keepAspect)
        : handle_(handle)
        , offset_(offset)
        , keepAspect_(keepAspect)
    {
    }
    ToolI* tool() const override { return handle_.tool(); }
    std::shared_ptr<PartSelectionI> partSelection() const override { return handle_.partSelection(); }
    double xForm() const override { return handle_.xForm() + offset_.dx; }
    double yForm() const override { return handle_.yForm() + offset_.dy; }
    void moveToFormMID(double x, double y, bool) override
    {
        // Undoes the shift that xForm and yForm add: with dx 100, a handle at 20 reads as 120, and
        // a move to 150 is passed on as 50. The mode's own aspect flag is dropped in favour of the
        // one fixed at construction.
        handle_.moveToFormMID(x - offset_.dx, y - offset_.dy, keepAspect_);
    }

private:
    PointSelectionI& handle_;
    PageOffset offset_;
    bool keepAspect_;
};

// A part selection whose nine frame handles answer in page positions.
class PageSelectionView final : public PartSelectionI {
public:
    // own: the selection itself when it is the one to change; none for the reference.
    PageSelectionView(const PartSelectionI& selection, PartSelectionI* own, bool keepAspect)
        : selection_(selection)
        , own_(own)
    {
        // The offset is taken once, so every handle of this view uses the same shift for the whole
        // run, even after the mode has moved some of them.
        const PageOffset offset = offsetOf(selection);
        for (int i = 0; i < 9; ++i)
            if (PointSelectionI* h = selection.frameHandle(static_cast<FrameHandle>(i)))
                handles_[static_cast<std::size_t>(i)] = std::make_unique<PageHandle>(*h, offset, keepAspect);
    }
    ToolI* tool() const override { return selection_.tool(); }
    std::shared_ptr<Part> selectedPart() const override { return selection_.selectedPart(); }
    MultiPartSelectionI* marquee() const override { return selection_.marquee(); }
    std::shared_ptr<DocElement> selectionElement() override { return own_ ? own_->selectionElement() : nullptr; }
    PointSelectionI* frameHandle(FrameHandle which) const override
    {
        return handles_[static_cast<std::size_t>(which)].get();
    }

private:
    const PartSelectionI& selection_;
    PartSelectionI* own_;
    std::array<std::unique_ptr<PageHandle>, 9> handles_;
};

} // namespace

void ArrangeOnPage::exec(PartSelectionI& selection, const PartSelectionI& reference) const
{
    if (!mode_)
        return;
    PageSelectionView own(selection, &selection, keepAspect_);
    const PageSelectionView ref(reference, nullptr, keepAspect_);
    mode_->exec(own, ref);
}

} // namespace varnel
