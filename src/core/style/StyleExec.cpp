/*
 * Applies single property changes to styles, reads property values from document elements and
 * evaluates conditions. A deriver's exec checks the kind of style and passes it to derive, which
 * checks the type of the value and returns a new style; a mismatch in either gives nullptr and
 * changes nothing. A reader's exec checks the element and passes it to valuesOf, with std::nullopt
 * when the element does not fit. The predicates answer with a DataType whose truth the caller
 * tests.
 */
#include "style/StyleExec.h"

#include "doc/DocElement.h"
#include "doc/StyleInterfaces.h"
#include "expr/Value.h"
#include "style/GraphStyle.h"
#include "style/ParagStyle.h"
#include "style/TextStyle.h"
#include "ui/AbsAppMainWindow.h"

namespace varnel {

namespace {

// The value as the type a member takes, or none: a value of another type is never converted.
template <class T>
const T* valueAs(const ExecValue& value)
{
    // The pointer refers into the caller's value and must not outlive it. An int32_t 2 given to a
    // member that takes a double yields null, not 2.0.
    return std::get_if<T>(&value);
}

// A paragraph-property member needs a paragraph (or cell) style; the kind is tested, not assumed.
const ParagStyle* paragStyleOf(const TextStyle& style)
{
    // The cast also accepts a CellStyle, since it derives from ParagStyle.
    return dynamic_cast<const ParagStyle*>(&style);
}

} // namespace

// --- derivers ---

std::shared_ptr<Style> DeriveTextStyleExec::exec(const Style* style, const ExecValue& value) const
{
    // dynamic_cast of a null pointer is null, so a missing style takes the same way out as one of
    // another kind.
    const auto* text = dynamic_cast<const TextStyle*>(style);
    return text ? derive(*text, value) : nullptr;
}

std::shared_ptr<Style> AlignTextHorzExec::derive(const TextStyle& style, const ExecValue& value) const
{
    const auto* parag = paragStyleOf(style);
    const auto* code = valueAs<int32_t>(value);
    // Both checks must pass before the call. The derive method is virtual, so a cell style stays a
    // cell style.
    return parag && code ? parag->deriveAlignmentHorz(*code) : nullptr;
}

std::shared_ptr<Style> AlignTextVertExec::derive(const TextStyle& style, const ExecValue& value) const
{
    // Only a cell style answers a vertical alignment; the other text kinds give none.
    const auto* code = valueAs<int32_t>(value);
    return code ? style.deriveAlignmentVert(*code) : nullptr;
}

// Markers pass like other values: a char space of 88.0 gives a style that inherits it.
std::shared_ptr<Style> CharSpaceStyleExec::derive(const TextStyle& style, const ExecValue& value) const
{
    const auto* space = valueAs<double>(value);
    return space ? style.deriveCharSpace(*space) : nullptr;
}

std::shared_ptr<Style> FontColorStyleExec::derive(const TextStyle& style, const ExecValue& value) const
{
    const auto* color = valueAs<OptColor>(value);
    // Tests the pointer, not the colour. An OptColor holding no colour is a valid value and makes
    // the font color inherited; a value of another type gives nullptr.
    return color ? style.deriveFontColor(*color) : nullptr;
}

std::shared_ptr<Style> FontNameStyleExec::derive(const TextStyle& style, const ExecValue& value) const
{
    const auto* name = valueAs<QString>(value);
    return name ? style.deriveFontName(*name) : nullptr;
}

std::shared_ptr<Style> FontSizeStyleExec::derive(const TextStyle& style, const ExecValue& value) const
{
    const auto* size = valueAs<double>(value);
    return size ? style.deriveFontSize(*size) : nullptr;
}

// Needs a paragraph style as well as a double; a plain text style gives nullptr even when the
// value fits.
std::shared_ptr<Style> LineSpaceStyleExec::derive(const TextStyle& style, const ExecValue& value) const
{
    const auto* parag = paragStyleOf(style);
    const auto* space = valueAs<double>(value);
    return parag && space ? parag->deriveLineSpace(*space) : nullptr;
}

std::shared_ptr<Style> WordSpaceStyleExec::derive(const TextStyle& style, const ExecValue& value) const
{
    const auto* space = valueAs<double>(value);
    return space ? style.deriveWordSpace(*space) : nullptr;
}

std::shared_ptr<Style> DeriveGraphStyleExec::exec(const Style* style, const ExecValue& value) const
{
    // A null style fails this cast too, so derive can take a reference.
    const auto* graph = dynamic_cast<const GraphStyle*>(style);
    return graph ? derive(*graph, value) : nullptr;
}

std::shared_ptr<Style> DeriveFillColorPartExec::derive(const GraphStyle& style, const ExecValue& value) const
{
    const auto* color = valueAs<OptColor>(value);
    // The factory takes fill color, line color, thickness, opacity. This method and the three
    // below replace one position and copy the rest from the style; keep the order, as neighbouring
    // arguments share a type and a swap would still compile.
    return color ? GraphStyle::newGraphStyle(*color, style.lineColor(), style.lineThickness(), style.opacity())
                 : nullptr;
}

std::shared_ptr<Style> DeriveLineColorExec::derive(const GraphStyle& style, const ExecValue& value) const
{
    const auto* color = valueAs<OptColor>(value);
    return color ? GraphStyle::newGraphStyle(style.fillColor(), *color, style.lineThickness(), style.opacity())
                 : nullptr;
}

std::shared_ptr<Style> DeriveLineThicknessExec::derive(const GraphStyle& style, const ExecValue& value) const
{
    const auto* thickness = valueAs<double>(value);
    return thickness ? GraphStyle::newGraphStyle(style.fillColor(), style.lineColor(), *thickness, style.opacity())
                     : nullptr;
}

std::shared_ptr<Style> DeriveOpacityPartExec::derive(const GraphStyle& style, const ExecValue& value) const
{
    const auto* opacity = valueAs<double>(value);
    return opacity ? GraphStyle::newGraphStyle(style.fillColor(), style.lineColor(), style.lineThickness(), *opacity)
                   : nullptr;
}

// --- readers ---

std::optional<StyleValuesSet> TextStyleBasicExec::exec(const DocElement* element) const
{
    // No element gives no answer at all, which differs from a set holding the undefined value for
    // an unset property.
    if (!element)
        return std::nullopt;
    return valuesOf(*element);
}

// Each reader picks one property; exec has already ruled out null, so the reference is valid.
StyleValuesSet AlignmentHorzBasicExec::valuesOf(const DocElement& element) const { return element.alignmentHorzSet(); }
StyleValuesSet AlignmentVertBasicExec::valuesOf(const DocElement& element) const { return element.alignmentVertSet(); }
StyleValuesSet CharSpaceBasicExec::valuesOf(const DocElement& element) const { return element.charSpaceSet(); }
StyleValuesSet FontColorBasicExec::valuesOf(const DocElement& element) const { return element.fontColorSet(); }
StyleValuesSet FontNameBasicExec::valuesOf(const DocElement& element) const { return element.fontNameSet(); }
StyleValuesSet FontSizeBasicExec::valuesOf(const DocElement& element) const { return element.fontSizeSet(); }
StyleValuesSet LineSpaceBasicExec::valuesOf(const DocElement& element) const { return element.lineSpaceSet(); }
StyleValuesSet WordSpaceBasicExec::valuesOf(const DocElement& element) const { return element.wordSpaceSet(); }

std::optional<StyleValuesSet> GraphStyleBasicExec::exec(const DocElement* element) const
{
    // Books, pages and parts carry graphic styles; the family is tested, not assumed.
    const auto* graph = dynamic_cast<const GraphStyleI*>(element);
    // Covers a null element as well as one without graphic styles, because the cast returns null
    // for both.
    if (!graph)
        return std::nullopt;
    return valuesOf(*graph);
}

// Fill color and opacity have separate readers for the page and for parts, while the line
// properties below are read for parts alone.
StyleValuesSet FillColorPageBasicExec::valuesOf(const GraphStyleI& element) const { return element.fillColorPageSet(); }
StyleValuesSet FillColorPartBasicExec::valuesOf(const GraphStyleI& element) const { return element.fillColorPartSet(); }
StyleValuesSet LineColorBasicExec::valuesOf(const GraphStyleI& element) const { return element.lineColorPartSet(); }
StyleValuesSet LineThicknessBasicExec::valuesOf(const GraphStyleI& element) const
{
    return element.lineThicknessPartSet();
}
StyleValuesSet OpacityPageBasicExec::valuesOf(const GraphStyleI& element) const { return element.opacityPageSet(); }
StyleValuesSet OpacityPartBasicExec::valuesOf(const GraphStyleI& element) const { return element.opacityPartSet(); }

// --- predicates ---

ExecAnd::ExecAnd(std::shared_ptr<AbsExec> firstExec, std::shared_ptr<AbsExec> secondExec)
    : firstExec_(std::move(firstExec))
    , secondExec_(std::move(secondExec))
{
}

std::shared_ptr<DataType> ExecAnd::exec()
{
    // Anything but a true answer (false, none, a missing predicate) keeps the rule off.
    const auto first = firstExec_ ? firstExec_->exec() : nullptr;
    // Returns before the second predicate runs, so that one may rely on the first being true.
    if (!first || !first->boolValue())
        return Bool::FALSE();
    // The second answer is passed on as it is, so the result can be null or a DataType other than
    // Bool; callers must check for null before reading its truth.
    return secondExec_ ? secondExec_->exec() : Bool::FALSE();
}

std::shared_ptr<DataType> BookOpenExec::exec()
{
    // Without a window the answer is false, and the short circuit keeps bookOpen from being called
    // on null.
    return Bool::of(window_ && window_->bookOpen());
}

} // namespace varnel
