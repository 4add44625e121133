#pragma once

#include "ops/OperationKinds.h"
#include "ops/ToolInterfaces.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace varnel {

class AbsAppBookPanel;
class AbsAppPackagePanel;
class CoreBook;
class CorePage;
class ExpToken;
class ViewAdapterI;

// The commands that add, delete and paste books and pages, and rename a book or an expression
// token. Each keeps the object it added or removed and where it was, so undo and redo put the
// very same book, book panel or page back. A book command changes the package's books and the
// package panel's book panels with their tabs; a page command changes a book's pages and has the
// view lay its pages out again.
//
// Ownership: a command holds by shared_ptr the books, pages and book panels it may put back;
// the package panel is a plain link (it owns the undo list that owns the command).

// The page selection as the page commands reach it: the page it holds, which they read and set.
class PageSelectionI : public virtual TooltipI {
public:
    virtual std::shared_ptr<CorePage> selectedPage() const = 0;
    virtual void selectPage(std::shared_ptr<CorePage> page) = 0;
};

// The view adapter of a tip: the active adapter of its tool's book panel; none where that chain
// breaks.
ViewAdapterI* viewAdapterOf(const TooltipI* tip);

// The view mode the style of the panel's book prefers (the default style's without one).
int32_t preferredViewOf(const AbsAppBookPanel& panel);

// The base of the book commands. It changes what the file keeps; after the change the tip's view
// adapter marks its whole area.
class BookOperation : public AbsTipOperation {
public:
    bool modifiesDocument() const override { return true; }
    void repaintFX_PRE() override {}
    void repaintFX_POST() override;

protected:
    explicit BookOperation(std::shared_ptr<TooltipI> tip);

    ViewAdapterI* tipAdapter() const { return viewAdapterOf(tip().get()); }
    // The panel activated, the package hooked into the window again, the panel's tab selected.
    static void showPanel(AbsAppPackagePanel& packagePanel, AbsAppBookPanel& panel, AbsAppMainWindow* win);
    // The view lays out its pages and re-fits; the scroll bars follow when asked.
    static void reloadView(ViewAdapterI* adapter, bool scrollBars);
};

// A new book with its panel (Add Book, Paste Book): its panel takes the place of the tab active
// when the command was built, and the book the same place among the package's books, so the
// package keeps the tabs' order.
class NewBookOperation final : public BookOperation {
public:
    NewBookOperation(std::shared_ptr<TooltipI> tip, AbsAppPackagePanel* packagePanel,
                     std::shared_ptr<AbsAppBookPanel> newBookPanel);

    void midExec() override;
    void midUndo() override;
    // The package panel's window: the tip's panel may be out of the window by then.
    AbsAppMainWindow* win() const override;
    QString shortName() const override { return QStringLiteral("NewBookOperation"); }

    AbsAppBookPanel* newBookPanel() const { return newBookPanel_.get(); }
    int32_t panelIndex() const { return panelIndex_; }

private:
    AbsAppPackagePanel* packagePanel_;
    std::shared_ptr<AbsAppBookPanel> newBookPanel_;
    std::shared_ptr<AbsAppBookPanel> formerActivePanel_;
    int32_t panelIndex_;
};

// The active book of the package taken out with its panel; the first remaining panel is shown.
// Undo puts the panel back at its tab and the book at the same place among the package's books.
class DeleteBookOperation final : public BookOperation {
public:
    DeleteBookOperation(std::shared_ptr<TooltipI> tip, AbsAppPackagePanel* packagePanel);

    void midExec() override;
    void midUndo() override;
    void repaintFX_PRE() override {}
    // The whole of the panel shown after the run.
    void repaintFX_POST() override;
    void drawFX() override;
    AbsAppMainWindow* win() const override;
    QString shortName() const override { return QStringLiteral("DeleteBookOperation"); }

    // The panel taken out: the package's active one when the command was built.
    AbsAppBookPanel* panel() const { return panel_.get(); }
    AbsAppBookPanel* nextActivePanel() const { return nextActivePanel_.get(); }
    AbsAppBookPanel* drawPanel() const { return drawPanel_.get(); }
    int32_t panelIndex() const { return panelIndex_; }

private:
    void show(AbsAppBookPanel& shown);

    AbsAppPackagePanel* packagePanel_;
    std::shared_ptr<AbsAppBookPanel> panel_;
    std::shared_ptr<CoreBook> book_;
    std::shared_ptr<AbsAppBookPanel> nextActivePanel_;
    std::shared_ptr<AbsAppBookPanel> drawPanel_;
    int32_t panelIndex_;
};

// A new name for a book or an expression token. Exec and undo are one swap: the stored name goes
// in and the name it replaces is stored, so each further run swaps again.
class NameOperation final : public BookOperation {
public:
    NameOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book, QString newName);
    NameOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<ExpToken> token, QString newName);

    void midExec() override { toggleState(); }
    void midUndo() override { toggleState(); }
    const QString& storedName() const { return storedName_; }

    QString shortName() const override { return QStringLiteral("NameOperation"); }
    using BookOperation::toString;
    void toString(TabbedStream& stream) const override { stream.write(shortName()); }

private:
    void toggleState();

    QString storedName_;
    std::shared_ptr<CoreBook> book_;
    std::shared_ptr<ExpToken> token_;
};

// A new page at pageIndex, or at the end when the book has fewer pages; redo puts the same page
// back.
class NewPageOperation final : public BookOperation {
public:
    NewPageOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book, int32_t pageIndex);

    void midExec() override;
    void midRedo() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("NewPageOperation"); }

    const std::shared_ptr<CorePage>& page() const { return page_; }

private:
    std::shared_ptr<CorePage> page_;
    std::shared_ptr<CoreBook> book_;
    int32_t pageIndex_;
};

// A page from the clipboard or another file put into the book at pageIndex. Every text cell of the
// page is reflowed on each run, those inside groups too: the page may come from a book with other
// text defaults, and a cell in a group would otherwise keep line breaks made for them.
class PastePageOperation final : public BookOperation {
public:
    PastePageOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<CoreBook> book, std::shared_ptr<CorePage> page,
                       int32_t pageIndex);

    void midExec() override;
    void midUndo() override;
    // Both: the tip's view adapter marks its whole area.
    void repaintFX_PRE() override { BookOperation::repaintFX_POST(); }
    QString shortName() const override { return QStringLiteral("PastePageOperation"); }

    const std::shared_ptr<CorePage>& page() const { return page_; }

private:
    std::shared_ptr<CorePage> page_;
    std::shared_ptr<CoreBook> book_;
    int32_t pageIndex_;
};

// The selected page taken out of its book; the selection moves to the page that takes its place,
// or the one before when it was the last. Undo puts it back at the place it had, which the run
// notes from the book's list rather than from the page's number: a page added without
// renumbering (a reader's or a paste's in progress) may carry a stale one.
class DeletePageOperation final : public PageOperation {
public:
    explicit DeletePageOperation(std::shared_ptr<PageSelectionI> selection);

    void midExec() override;
    void midUndo() override;
    void repaintFX_PRE() override;
    void repaintFX_POST() override { repaintFX_PRE(); }
    QString shortName() const override { return QStringLiteral("DeletePageOperation"); }

    const std::shared_ptr<CorePage>& page() const { return page_; }

private:
    std::shared_ptr<PageSelectionI> selection_;
    std::shared_ptr<CorePage> page_;
    std::shared_ptr<CoreBook> book_;
    int pageIndex_ = -1;
};

} // namespace varnel
