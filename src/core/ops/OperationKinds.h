#pragma once

#include "ops/ArrowOperations.h" // the caret moves: AbsArrowOperation
#include "ops/Operation.h"

namespace varnel {

// The bases later commands derive from. The three groupings add nothing; the view bases (and
// the caret moves' base, which lives with them) say that their commands leave the package
// unchanged, so a list holding only such commands
// has nothing to save. Every other command keeps modifiesDocument true, also the book-style
// and page-size commands: the page size, the pages per row and the scroll direction are kept in
// the file, so changing them must make the package ask to be saved.

// --- groupings ---
class PartOperation : public AbsTipOperation {
protected:
    using AbsTipOperation::AbsTipOperation;
};

class PageOperation : public AbsTipOperation {
protected:
    using AbsTipOperation::AbsTipOperation;
};

class StyleOperation : public AbsTipOperation {
protected:
    using AbsTipOperation::AbsTipOperation;
};

// --- changes the file does not keep ---
// Zoom, pans, the window-resize re-fits, the reading-line guide.
class AdapterOperation : public AbsTipOperation {
public:
    bool modifiesDocument() const override { return false; }

protected:
    using AbsTipOperation::AbsTipOperation;
};

// Paging and the view-mode switch.
class BookViewOperation : public AbsTipOperation {
public:
    bool modifiesDocument() const override { return false; }

protected:
    using AbsTipOperation::AbsTipOperation;
};

// The multi-part selection commands and the tool-state switch.
class ViewOperation : public AbsTipOperation {
public:
    bool modifiesDocument() const override { return false; }

protected:
    using AbsTipOperation::AbsTipOperation;
};

} // namespace varnel
