#pragma once

#include "ops/OpsFixtures.h"

#include "common/RealCells.h"
#include "common/TextFixtures.h"

#include "doc/Cell.h"
#include "ops/CompositeOperation.h"
#include "ops/TextOperations.h"
#include "ops/TextTipI.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"

#include <memory>

namespace varnel::testing {

// A text sub-state over a selection double: its range reaches two visible tokens beyond each
// end of the selection (where the cuts of an edit lie), it notes its repaints and it reflows
// every canvas of the chain the selection is in.
class ChainTextTip final : public TextTipI {
public:
    ChainTextTip(FakeTextTip& selection, Journal* journal = nullptr)
        : sel_(selection)
        , journal_(journal)
    {
    }

    VisibleToken* safeFirstToken() const override
    {
        VisibleToken* t = sel_.firstToken();
        for (int i = 0; t && i < 2 && t->prevVisToken(); ++i)
            t = t->prevVisToken();
        return t;
    }
    VisibleToken* safeLastToken() const override
    {
        VisibleToken* t = sel_.lastToken();
        for (int i = 0; t && i < 2 && t->nextVisToken(); ++i)
            t = t->nextVisToken();
        return t;
    }
    void repaint() override
    {
        if (journal_)
            journal_->note(QStringLiteral("tip.repaint"));
    }
    void shift33() override
    {
        if (journal_)
            journal_->note(QStringLiteral("tip.shift"));
        VisibleToken* t = sel_.firstToken();
        Cell* c = t ? t->cell() : nullptr;
        if (!c)
            return;
        // Every canvas of the chain gets its pass: the chain's own reflow stops after a canvas
        // that did not change, which leaves an edit in a later canvas unreflowed.
        reflowFully(*c->topCell()->textCanvas()->topLine(), &sel_);
    }

private:
    FakeTextTip& sel_;
    Journal* journal_;
};

// One shown view with a text selection as its tip and a sub-state over it, editing one real
// cell of text on a package's first page.
struct TextView {
    ShownView view;
    std::shared_ptr<FakeTextTip> sel = std::make_shared<FakeTextTip>(&view.tool);
    std::shared_ptr<ChainTextTip> span = std::make_shared<ChainTextTip>(*sel, &view.journal);
    ChainOf<RealCells> chain{1, 400, 400};

    explicit TextView(const QString& text)
    {
        appendText(chain, text);
        chain.reflow();
    }
    void place(int first, int last)
    {
        refAt(sel->sel.anchor, chain, first);
        refAt(sel->sel.other, chain, last);
    }
    std::pair<int, int> ends() const
    {
        return {charIndex(chain.first(), *sel->firstRef()), charIndex(chain.first(), *sel->lastRef())};
    }
    QString text() const { return markedText(chain); }
    std::shared_ptr<CompositeOperation> composite(std::shared_ptr<Operation> command)
    {
        return textEditComposite(sel, span, std::move(command));
    }
};

} // namespace varnel::testing
