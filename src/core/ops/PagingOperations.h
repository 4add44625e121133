#pragma once

#include "ops/OperationKinds.h"

#include <cstdint>
#include <memory>

namespace varnel {

class AbsAppBookPanel;
class AbsBookView;

// The commands that change which pages a book panel shows, never the document: the six paging
// steps, a go-to-page (nested in the reading-line guide) and the view-mode switch. Each acts on
// the view of its tip's own adapter, looked up anew on every run.

// A paging step: the page shown when it was built and the page its first run reached; undo and
// redo go straight to one or the other, so a refused step records equal pages and its undo and
// redo change nothing.
class AbsPageScrollOperation : public BookViewOperation {
public:
    void midRedo() override;
    void midUndo() override;
    void repaintFX_PRE() override {}
    // The adapter's area.
    void repaintFX_POST() override;

    int32_t savedPage() const { return savedPage_; }
    int32_t targetPage() const { return targetPage_; }

protected:
    explicit AbsPageScrollOperation(std::shared_ptr<TooltipI> tip);
    // Runs the view's step, then notes the page reached.
    void step(void (AbsBookView::*paging)());

private:
    int32_t savedPage_ = 0;
    int32_t targetPage_ = 0;
};

// Each midExec runs the view's paging step of that name.
#define VARNEL_PAGING_OPERATION(Name, paging)                                                  \
    class Name final : public AbsPageScrollOperation {                                         \
    public:                                                                                    \
        explicit Name(std::shared_ptr<TooltipI> tip)                                           \
            : AbsPageScrollOperation(std::move(tip))                                           \
        {                                                                                      \
        }                                                                                      \
        void midExec() override;                                                               \
        QString shortName() const override { return QStringLiteral(#Name); }                  \
    };

VARNEL_PAGING_OPERATION(PageFirstOperation, pageFirst)
VARNEL_PAGING_OPERATION(PageLastOperation, pageLast)
VARNEL_PAGING_OPERATION(PageLeftOperation, pageLeft)
VARNEL_PAGING_OPERATION(PageRightOperation, pageRight)
VARNEL_PAGING_OPERATION(PageMinLeftOperation, pageLeftMin)
VARNEL_PAGING_OPERATION(PageMinRightOperation, pageRightMin)

#undef VARNEL_PAGING_OPERATION

// To the screen that holds a page (the start of that screen in a normalised view); undo goes
// back to the page shown when it was built.
class PageGoToOperation final : public BookViewOperation {
public:
    PageGoToOperation(std::shared_ptr<TooltipI> tip, int32_t target);

    void midExec() override;
    void midUndo() override;
    void repaintFX_PRE() override {}
    void repaintFX_POST() override;

    int32_t oldPage() const { return oldPage_; }
    int32_t targetPage() const { return target_; }
    QString shortName() const override { return QStringLiteral("PageGoToOperation"); }

private:
    int32_t oldPage_ = 0;
    int32_t target_;
};

// Shows another view mode of the panel the tip's adapter belongs to. Each mode keeps its own
// zoom, viewport and tool state; only the current page is shared, and the switch aligns it to
// the new mode's screen, so undo does not bring back an unaligned page number.
class PageModeOperation final : public BookViewOperation {
public:
    PageModeOperation(std::shared_ptr<TooltipI> tip, int32_t viewType);

    void midExec() override { setUpView(newType_); }
    void midUndo() override { setUpView(oldType_); }
    // The tip's adapter's area before, the whole panel after.
    void repaintFX_PRE() override;
    void repaintFX_POST() override;

    int32_t newViewType() const { return newType_; }
    int32_t oldViewType() const { return oldType_; }
    QString shortName() const override { return QStringLiteral("PageModeOperation"); }

private:
    // Focus out, the type made active (another type keeps the active adapter), frames rebuilt,
    // re-fit and scroll bars, focus in.
    void setUpView(int32_t viewType);

    AbsAppBookPanel* panel_;
    int32_t newType_;
    int32_t oldType_ = 0;
};

} // namespace varnel
