#pragma once

#include "ops/ArrangeOperations.h"

#include <memory>

namespace varnel {

// Runs an arrange mode on page positions, with the main window's keep-aspect choice. The modes
// read and move frame handles, whose positions lie in their part's own coordinates; for a
// member of a group those are the group's, not the page's, so the mode sees every handle
// through its part's page offset instead, and each handle move keeps the aspect ratio as the
// window's preserve-aspect switch says.
class ArrangeOnPage final : public MarqueeExec {
public:
    ArrangeOnPage(std::shared_ptr<const MarqueeExec> mode, bool keepAspect)
        : mode_(std::move(mode))
        , keepAspect_(keepAspect)
    {
    }

    void exec(PartSelectionI& selection, const PartSelectionI& reference) const override;

private:
    std::shared_ptr<const MarqueeExec> mode_;
    bool keepAspect_;
};

} // namespace varnel
