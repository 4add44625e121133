#pragma once

#include "ops/BookOperations.h"
#include "select/PartSelection.h"

#include <memory>

namespace varnel {

class CorePage;

// The selection of one page: current while the user works on a page as a whole (add a page
// before it, delete, cut, copy, paste a page before it), it draws the page's frame border in the
// selection colour. A press inside the page keeps it; a press outside goes back to the default
// state, which handles the press afresh.
//
// The selection shares its page; the page commands read and move it (a delete moves it to the
// page that takes the deleted one's place).
class PageSelection final : public AbsPartSelection, public PageSelectionI {
public:
    using AbsPartSelection::repaint;

    // A selection of page on the tool (none for the copy a cut hands the clipboard).
    static std::shared_ptr<PageSelection> make(Tool* tool, std::shared_ptr<CorePage> page);

    // --- PageSelectionI ---
    std::shared_ptr<CorePage> selectedPage() const override { return page_; }
    void selectPage(std::shared_ptr<CorePage> page) override { page_ = std::move(page); }

    // --- queries ---
    bool atLeastOnePageSelected() const override { return true; }
    // Every cell among the page's own parts goes with them (chains stay on the page).
    bool canCopyOrDeleteAllParts() const;
    bool canCopy() const override;
    bool canCut() const override;
    bool canDelete() const override;
    bool canFitSelection() const override { return true; }
    bool canLeftKey() const override { return false; }
    bool canRightKey() const override { return false; }
    bool canUpKey() const override { return false; }
    bool canDownKey() const override { return false; }
    CoreBook* book() const override;
    bool isPage() const override { return true; }
    CorePage* page() const override { return page_.get(); }

    // --- style targets ---
    // The page's own parts, each once, in child order; the page alone.
    QList<Part*> parts() const;
    QList<CorePage*> pages() const;
    // The book, the page's parts or the page at levels 1, 2 and 5; none at the text levels.
    std::shared_ptr<AbsActionAgent> styleAgent(int32_t level) override;

    // --- commands ---
    // A new blank page before this one.
    void addPageAction() override;
    void copyAction() override;
    // A copy to the clipboard, then the deletion.
    void cutAction() override;
    void deleteKey() override;
    // The clipboard's page before this one.
    void pastePageOperation() override;
    // The clipboard's parts onto this page, in their order with their primary, as one step.
    void pastePartOperation() override;
    // The clipboard's picture as an image part onto this page.
    void pasteImageOperation() override;
    // Zooms the view to fit this page: a view step, not a change to the document.
    void fitSelectionAction() override;
    using AbsPartSelection::pastePartOperation;

    // --- pointer, paint, tree ---
    // Inside the page: an inert handler, the page stays selected; else back to the default state.
    void mousePressed(double x, double y, const CoreMouseEvent& event) override;
    // The page's frame border in the selection colour, then the page over it; nothing while the
    // page is framed in no view.
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    // The page's frame, then the page.
    void repaint() override;
    std::shared_ptr<Tooltip> parentPrimaryTip() const override;
    QString shortName() const override { return QStringLiteral("PageSelection"); }
    std::shared_ptr<CoreComponent> newClone() const override;
    void preSerlialize() override;
    void postSerialize() override;

private:
    PageSelection() = default;
    int32_t pageIndex() const;

    std::shared_ptr<CorePage> page_;
};

} // namespace varnel
