#pragma once

#include "ops/CompositeOperation.h"
#include "ops/OperationKinds.h"
#include "style/StyleExec.h"

#include <memory>
#include <vector>

namespace varnel {

class GraphStyle;
class TextStyle;
class TextTipI;

// --- leaf commands: swap one element's style reference; the composites repaint and reflow ---

// The text style of a token (its own span style, or a paragraph mark's paragraph style), a cell
// or a book (their cell styles). Both styles are read or given at construction and held here:
// the style registries hold their values only weakly.
class TextStyleOperation33 final : public StyleOperation {
public:
    TextStyleOperation33(std::shared_ptr<TooltipI> tip, std::shared_ptr<DocElement> target,
                         std::shared_ptr<TextStyle> newStyle);

    void midExec() override;
    void midUndo() override;

    const std::shared_ptr<TextStyle>& oldStyle() const { return oldStyle_; }
    const std::shared_ptr<TextStyle>& newStyle() const { return newStyle_; }
    DocElement* target() const { return target_.get(); }

    QString shortName() const override { return QStringLiteral("TextStyleOperation33"); }
    using StyleOperation::toString;
    void toString(TabbedStream& stream) const override;

    // What the command reads and replaces of an element; none for an element without a text
    // style.
    static std::shared_ptr<TextStyle> textStyleOf(const DocElement& element);
    static void textStyle33Of(DocElement& element, std::shared_ptr<TextStyle> style);

private:
    std::shared_ptr<TextStyle> oldStyle_;
    std::shared_ptr<TextStyle> newStyle_;
    std::shared_ptr<DocElement> target_;
};

// Swaps one graph-style slot of an element: each run installs the stored style and keeps the one
// it replaced, so exec, undo and redo alternate between the two. The leaves name the slot.
class AbsGraphStyleSwapOperation : public StyleOperation {
public:
    void midExec() override { toggleState(); }
    void midUndo() override { toggleState(); }

    const std::shared_ptr<GraphStyle>& storedStyle() const { return storedStyle_; }

    using StyleOperation::toString;
    void toString(TabbedStream& stream) const override { stream.write(shortName()); }

    // Public so the leaves' inherited constructors are; the class itself is abstract.
    AbsGraphStyleSwapOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<DocElement> target,
                               std::shared_ptr<GraphStyle> storedStyle);
protected:
    // Puts style into the slot and leaves the replaced one in style; nothing for an element
    // without the slot.
    virtual void swapSlot(DocElement& target, std::shared_ptr<GraphStyle>& style) const = 0;

private:
    void toggleState();

    std::shared_ptr<GraphStyle> storedStyle_;
    std::shared_ptr<DocElement> target_;
};

// A part's own graph style, or a book's part graph style.
class GraphStyleOperation final : public AbsGraphStyleSwapOperation {
public:
    using AbsGraphStyleSwapOperation::AbsGraphStyleSwapOperation;
    QString shortName() const override { return QStringLiteral("GraphStyleOperation"); }

private:
    void swapSlot(DocElement& target, std::shared_ptr<GraphStyle>& style) const override;
};

// A page's own graph style, or a book's page graph style.
class GraphPageStyleOperation final : public AbsGraphStyleSwapOperation {
public:
    using AbsGraphStyleSwapOperation::AbsGraphStyleSwapOperation;
    QString shortName() const override { return QStringLiteral("GraphPageStyleOperation"); }

private:
    void swapSlot(DocElement& target, std::shared_ptr<GraphStyle>& style) const override;
};

// --- composites: one change to every target of a cascade level as one undoable step ---
// Each builds its steps at once (every new style derived from its target's style of that moment,
// so targets that started different keep their other properties), with forward undo: the styles
// come back before the reflow or layout refresh runs. A target whose style the function object
// cannot derive (none) gets no steps.

using StyleTargets = std::vector<std::shared_ptr<DocElement>>;

class AbsStyleOperationComposite : public CompositeOperationNew {
public:
    const StyleTargets& targets() const { return targets_; }

protected:
    AbsStyleOperationComposite(std::shared_ptr<TooltipI> tip, StyleTargets targets);

private:
    StyleTargets targets_;
};

class AbsTextStyleOperationComposite : public AbsStyleOperationComposite {
public:
    QString shortName() const override { return QStringLiteral("AbsTextStyleOperationComposite"); }
    AbsTextStyleOperationComposite(std::shared_ptr<TooltipI> tip, StyleTargets targets);

    // The paragraph marks of the paragraphs a text selection touches (tip): one style step
    // each, then one reflow of the text the selection is in.
    static std::shared_ptr<AbsTextStyleOperationComposite>
    paragTextStyleOperations(StyleTargets targets, const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                             std::shared_ptr<TooltipI> tip);
    // The characters of the text selection (tip), through its range sub-state: repaint, span
    // restyle, join, reflow, repaint.
    static std::shared_ptr<AbsTextStyleOperationComposite>
    spanTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec, std::shared_ptr<TooltipI> tip,
                            std::shared_ptr<TextTipI> spanTip);
};

// Books: each book's cell style, then a reflow of the book (every cell, grouped ones too) or,
// for alignments, a layout refresh.
class BookTextStyleOperationComposite final : public AbsTextStyleOperationComposite {
public:
    QString shortName() const override { return QStringLiteral("BookTextStyleOperationComposite"); }
    BookTextStyleOperationComposite(StyleTargets targets, const ExecValue& value,
                                    const std::shared_ptr<AbsDeriveExec>& exec, std::shared_ptr<TooltipI> tip,
                                    bool reflow, bool refreshLayout);
};

// Selected parts: the cell style of each text cell among them (other parts get no step), each
// followed by its reflow or layout refresh; every target repaints before and after.
class PartTextStyleOperationComposite final : public AbsTextStyleOperationComposite {
public:
    QString shortName() const override { return QStringLiteral("PartTextStyleOperationComposite"); }
    PartTextStyleOperationComposite(StyleTargets targets, const ExecValue& value,
                                    const std::shared_ptr<AbsDeriveExec>& exec, std::shared_ptr<TooltipI> tip,
                                    bool reflow, bool refreshLayout);

    void repaintFX_PRE() override { repaintCompound(); }
    void repaintFX_POST() override { repaintCompound(); }

private:
    void repaintCompound();
};

class GraphStylePartOperationComposite final : public AbsStyleOperationComposite {
public:
    QString shortName() const override { return QStringLiteral("GraphStylePartOperationComposite"); }
    GraphStylePartOperationComposite(std::shared_ptr<TooltipI> tip, StyleTargets targets);

    // Per part: repaint, the part's own style, a reflow when asked, repaint.
    static std::shared_ptr<GraphStylePartOperationComposite>
    partGraphStylePartOperations(StyleTargets targets, const ExecValue& value, const std::shared_ptr<AbsDeriveExec>& exec,
                                 std::shared_ptr<TooltipI> tip, bool reflow);
    // Per book: repaint, the book's part graph style, a reflow when asked, repaint.
    static std::shared_ptr<GraphStylePartOperationComposite>
    bookGraphStylePartOperations(StyleTargets targets, const ExecValue& value, const std::shared_ptr<AbsDeriveExec>& exec,
                                 std::shared_ptr<TooltipI> tip, bool reflow);
};

class GraphStylePageOperationComposite final : public AbsStyleOperationComposite {
public:
    QString shortName() const override { return QStringLiteral("GraphStylePageOperationComposite"); }
    GraphStylePageOperationComposite(std::shared_ptr<TooltipI> tip, StyleTargets targets);

    // Per page: the page's own style, then a repaint (none before).
    static std::shared_ptr<GraphStylePageOperationComposite>
    pageGraphStylePageOperations(StyleTargets targets, const ExecValue& value, const std::shared_ptr<AbsDeriveExec>& exec,
                                 std::shared_ptr<TooltipI> tip);
    // Per book: repaint, the book's page graph style, repaint.
    static std::shared_ptr<GraphStylePageOperationComposite>
    bookGraphStylePageOperations(StyleTargets targets, const ExecValue& value, const std::shared_ptr<AbsDeriveExec>& exec,
                                 std::shared_ptr<TooltipI> tip);
};

} // namespace varnel
