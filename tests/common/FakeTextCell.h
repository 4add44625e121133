#pragma once

#include "doc/Block.h"
#include "doc/CoreComposite.h"
#include "geom/FrameBoundary.h"
#include "draw/AbsFontManager.h"
#include "style/ParagStyle.h"
#include "text/BottomLine.h"
#include "text/TextCanvas.h"
#include "text/TextCellI.h"
#include "text/VisibleLine.h"

#include <memory>

namespace varnel::testing {

// A stand-in for the text cell: a framed block at the origin with its own cell style over a book
// cell style, the chain links and the font manager its tokens measure through. It holds its
// canvas as its only child, as a cell does.
class FakeTextCell final : public BlockForm, public TextCellI {
public:
    std::shared_ptr<CellStyle> style = CellStyle::nullCellStyle();
    std::shared_ptr<CellStyle> bookStyle = CellStyle::defaultCellStyle();
    double thickness = 0.0;
    double marginValue = 0.0;
    std::shared_ptr<AbsFontManager> fonts;
    AbsAppBookPanel* panel = nullptr; // the view root answered when set: the cell is shown

    // A new cell of the given frame size with a canvas holding the empty first line.
    static std::shared_ptr<FakeTextCell> brandNew(double w, double h, std::shared_ptr<AbsFontManager> fonts)
    {
        auto cell = std::make_shared<FakeTextCell>();
        cell->boundary(FrameBoundary::make(cell.get(), RectBoundary::make(nullptr, 0, 0, w, h)));
        cell->fonts = std::move(fonts);
        auto canvas = TextCanvas::newInstance();
        canvas->addAfter(*canvas->topLine(), VisibleLine::newFirstLine());
        cell->add(canvas);
        return cell;
    }

    FakeTextCell() { setChildren(std::make_shared<OneComposite>()); }

    // Chains lower on after this cell: the lower canvas loses its first line and the two line
    // lists become one.
    void chainTo(FakeTextCell& lower)
    {
        next_ = &lower;
        lower.prev_ = this;
        lower.textCanvas()->removeFirst();
        Tile::link(*textCanvas()->bottomLine(), *lower.textCanvas()->topLine());
        lower.textCanvas()->widthsChanged();
        chainedOn_ = true;
    }

    // Reflows this cell's canvas, then the following cells while a canvas reports a change.
    void shift33(AbsTextSelection* sel) override
    {
        textCanvas()->shift55(nullptr, sel);
        bool changed = textCanvas()->canvasChangedInChain();
        for (FakeTextCell* c = next_; changed && c; c = c->next_) {
            c->textCanvas()->shift55(nullptr, sel);
            changed = c->textCanvas()->canvasChangedInChain();
        }
    }
    using DocElement::shift33;

    void resize(double w, double h)
    {
        boundary()->w(w);
        boundary()->h(h);
    }

    // --- TextCellI ---
    QString fontNameInherited() const override
    {
        const QString& own = style->fontName();
        return own.isNull() || own == Inherit::fontName ? bookStyle->fontName() : own;
    }
    OptColor fontColorInherited() const override
    {
        return style->fontColor() ? style->fontColor() : bookStyle->fontColor();
    }
    double fontSizeInherited() const override
    {
        return style->fontSize() == Inherit::fontSize ? bookStyle->fontSize() : style->fontSize();
    }
    double charSpaceInherited() const override
    {
        return style->charSpace() == Inherit::charSpace ? bookStyle->charSpace() : style->charSpace();
    }
    double wordSpaceInherited() const override
    {
        return style->wordSpace() == Inherit::wordSpace ? bookStyle->wordSpace() : style->wordSpace();
    }
    int32_t alignmentHorzInherited() const override
    {
        return style->alignmentHorz() == Inherit::alignmentHorz ? bookStyle->alignmentHorz() : style->alignmentHorz();
    }
    int32_t alignmentVertInherited() const override
    {
        return style->alignmentVert() == Inherit::alignmentVert ? bookStyle->alignmentVert() : style->alignmentVert();
    }
    double lineSpaceInherited() const override
    {
        return style->lineSpace() == Inherit::lineSpace ? bookStyle->lineSpace() : style->lineSpace();
    }
    double lineThicknessPartInherited() const override { return thickness; }
    double margin() const override { return marginValue; }
    double availableSpaceDyna() const override { return boundary()->h() - textCanvas()->linesHeightSumDyna(); }
    bool chainedOn() const override { return chainedOn_; }
    TextCellI* nextCell() const override { return next_; }
    TextCellI* prevCell() const override { return prev_; }
    TextCanvas* textCanvas() const override { return static_cast<TextCanvas*>(children()->first().get()); }
    AbsFontManager* fontManager() const override { return fonts.get(); }

    AbsAppBookPanel* viewRoot() const override { return panel ? panel : BlockForm::viewRoot(); }

    FakeTextCell* next() const { return next_; }
    QString shortName() const override { return QStringLiteral("Cell"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    FakeTextCell* next_ = nullptr;
    FakeTextCell* prev_ = nullptr;
    bool chainedOn_ = false;
};

} // namespace varnel::testing
