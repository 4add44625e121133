#pragma once

namespace varnel {

class AbsAppBookPanel;

// What the book, page and book-style commands ask of the view adapter a book panel shows: its
// whole area marked dirty, its view's pages laid out again from the book, its viewport re-fitted
// to the book's page size and style, and the re-fitted offsets handed to the scroll bars. The book
// panel answers it for its active adapter; command tests use recording doubles.
class ViewAdapterI {
public:
    virtual ~ViewAdapterI() = default;

    // The adapter's whole display area joins the panel's pending area.
    virtual void repaint(AbsAppBookPanel* panel) = 0;
    // The current view rebuilds its page frames (and placeholders) from the book's pages.
    virtual void loadPages() = 0;
    // The horizontal, then the vertical viewport from the page size and book style.
    virtual void setView_XY_WH_Value() = 0;
    virtual void updateScrollBars() = 0;
};

} // namespace varnel
