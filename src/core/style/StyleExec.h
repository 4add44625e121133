#pragma once

#include "base/VnlObj.h"
#include "style/Style.h"
#include "style/StyleValuesSet.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

namespace varnel {

class AbsAppMainWindow;
class DataType;
class DocElement;
class GraphStyle;
class GraphStyleI;
class ParagStyle;
class TextStyle;

// The new value handed to a deriving function object: an alignment code, a number, a font name,
// or a colour (none is the inherit marker of colours). Each member takes one of these and
// answers none for the others; nothing is converted.
using ExecValue = std::variant<int32_t, double, QString, OptColor>;

// The function objects of the style commands: a query hands a value reader to the selection's
// style agent, which applies it to every target element and merges the answers; an action hands
// a deriver and the new value, applied to each target's current style. The predicates of the
// command framework (enable rules) answer the first operation. A class answers only its own
// operation; the defaults answer none.
class AbsExec : public VnlObj {
public:
    // --- a predicate: one of the shared truth values ---
    virtual std::shared_ptr<DataType> exec() { return nullptr; }
    // --- a value reader: the values of one property of the element; none for an element that
    // is not of the reader's kind ---
    virtual std::optional<StyleValuesSet> exec(const DocElement*) const { return std::nullopt; }
    // --- a deriver: the interned style that differs from the given one in one property; none for
    // a style or a value of another kind ---
    virtual std::shared_ptr<Style> exec(const Style*, const ExecValue&) const { return nullptr; }
};

// ---------------------------------------------------------------------------------------------
// Derivers: stateless, one made for every command. Deriving the current value answers the given
// style itself (interning).

class AbsDeriveExec : public AbsExec {
public:
    using AbsExec::exec;
};

// Derives a text, paragraph or cell style. The style must be a text style; the members that
// derive paragraph properties need a paragraph (or cell) style.
class DeriveTextStyleExec : public AbsDeriveExec {
public:
    using AbsDeriveExec::exec;
    std::shared_ptr<Style> exec(const Style* style, const ExecValue& value) const final;

protected:
    virtual std::shared_ptr<Style> derive(const TextStyle& style, const ExecValue& value) const = 0;
};

#define VARNEL_DERIVE_EXEC(Name, Base, StyleKind)                                                  \
    class Name final : public Base {                                                                \
    public:                                                                                         \
        QString shortName() const override { return QStringLiteral(#Name); }                        \
                                                                                                    \
    protected:                                                                                      \
        std::shared_ptr<Style> derive(const StyleKind& style, const ExecValue& value) const override; \
    };

// The value each takes, and the style it needs beyond a text style.
VARNEL_DERIVE_EXEC(AlignTextHorzExec, DeriveTextStyleExec, TextStyle)  // int32_t; paragraph or cell style
VARNEL_DERIVE_EXEC(AlignTextVertExec, DeriveTextStyleExec, TextStyle)  // int32_t; a cell style (else none)
VARNEL_DERIVE_EXEC(CharSpaceStyleExec, DeriveTextStyleExec, TextStyle) // double
VARNEL_DERIVE_EXEC(FontColorStyleExec, DeriveTextStyleExec, TextStyle) // OptColor
VARNEL_DERIVE_EXEC(FontNameStyleExec, DeriveTextStyleExec, TextStyle)  // QString ("X" inherits)
VARNEL_DERIVE_EXEC(FontSizeStyleExec, DeriveTextStyleExec, TextStyle)  // double
VARNEL_DERIVE_EXEC(LineSpaceStyleExec, DeriveTextStyleExec, TextStyle) // double; paragraph or cell style
VARNEL_DERIVE_EXEC(WordSpaceStyleExec, DeriveTextStyleExec, TextStyle) // double

// Derives a graphic style through its factory with one of the four values replaced. Parts and
// pages both carry graphic styles, so the fill and opacity members serve both commands.
class DeriveGraphStyleExec : public AbsDeriveExec {
public:
    using AbsDeriveExec::exec;
    std::shared_ptr<Style> exec(const Style* style, const ExecValue& value) const final;

protected:
    virtual std::shared_ptr<Style> derive(const GraphStyle& style, const ExecValue& value) const = 0;
};

VARNEL_DERIVE_EXEC(DeriveFillColorPartExec, DeriveGraphStyleExec, GraphStyle)  // OptColor
VARNEL_DERIVE_EXEC(DeriveLineColorExec, DeriveGraphStyleExec, GraphStyle)      // OptColor
VARNEL_DERIVE_EXEC(DeriveLineThicknessExec, DeriveGraphStyleExec, GraphStyle)  // double
VARNEL_DERIVE_EXEC(DeriveOpacityPartExec, DeriveGraphStyleExec, GraphStyle)    // double
#undef VARNEL_DERIVE_EXEC

// ---------------------------------------------------------------------------------------------
// Value readers: stateless; each answers one query of the element unchanged.

class AbsStyleBasicExec : public AbsExec {
public:
    using AbsExec::exec;
};

// Text properties: every document element answers them. None only for a missing element.
class TextStyleBasicExec : public AbsStyleBasicExec {
public:
    using AbsStyleBasicExec::exec;
    std::optional<StyleValuesSet> exec(const DocElement* element) const final;

protected:
    virtual StyleValuesSet valuesOf(const DocElement& element) const = 0;
};

#define VARNEL_TEXT_BASIC_EXEC(Name)                                                                \
    class Name final : public TextStyleBasicExec {                                                  \
    public:                                                                                         \
        QString shortName() const override { return QStringLiteral(#Name); }                        \
                                                                                                    \
    protected:                                                                                      \
        StyleValuesSet valuesOf(const DocElement& element) const override;                          \
    };

VARNEL_TEXT_BASIC_EXEC(AlignmentHorzBasicExec) // alignmentHorzSet
VARNEL_TEXT_BASIC_EXEC(AlignmentVertBasicExec) // alignmentVertSet
VARNEL_TEXT_BASIC_EXEC(CharSpaceBasicExec)     // charSpaceSet
VARNEL_TEXT_BASIC_EXEC(FontColorBasicExec)     // fontColorSet
VARNEL_TEXT_BASIC_EXEC(FontNameBasicExec)      // fontNameSet
VARNEL_TEXT_BASIC_EXEC(FontSizeBasicExec)      // fontSizeSet
VARNEL_TEXT_BASIC_EXEC(LineSpaceBasicExec)     // lineSpaceSet
VARNEL_TEXT_BASIC_EXEC(WordSpaceBasicExec)     // wordSpaceSet
#undef VARNEL_TEXT_BASIC_EXEC

// Graphic properties: only elements that carry graphic styles (books, pages, parts) answer them;
// any other element gives none. A part answers empty page sets.
class GraphStyleBasicExec : public AbsStyleBasicExec {
public:
    using AbsStyleBasicExec::exec;
    std::optional<StyleValuesSet> exec(const DocElement* element) const final;

protected:
    virtual StyleValuesSet valuesOf(const GraphStyleI& element) const = 0;
};

#define VARNEL_GRAPH_BASIC_EXEC(Name)                                                               \
    class Name final : public GraphStyleBasicExec {                                                 \
    public:                                                                                         \
        QString shortName() const override { return QStringLiteral(#Name); }                        \
                                                                                                    \
    protected:                                                                                      \
        StyleValuesSet valuesOf(const GraphStyleI& element) const override;                         \
    };

VARNEL_GRAPH_BASIC_EXEC(FillColorPageBasicExec) // fillColorPageSet
VARNEL_GRAPH_BASIC_EXEC(FillColorPartBasicExec) // fillColorPartSet
VARNEL_GRAPH_BASIC_EXEC(LineColorBasicExec)     // lineColorPartSet
VARNEL_GRAPH_BASIC_EXEC(LineThicknessBasicExec) // lineThicknessPartSet
VARNEL_GRAPH_BASIC_EXEC(OpacityPageBasicExec)   // opacityPageSet
VARNEL_GRAPH_BASIC_EXEC(OpacityPartBasicExec)   // opacityPartSet
#undef VARNEL_GRAPH_BASIC_EXEC

// ---------------------------------------------------------------------------------------------
// Predicates.

// The conjunction of two predicates, the enable rule of controls that need an open book and a
// selection: false (the shared object) without asking the second while the first does not
// answer true; otherwise whatever the second answers. It owns both.
class ExecAnd final : public AbsExec {
public:
    ExecAnd(std::shared_ptr<AbsExec> firstExec, std::shared_ptr<AbsExec> secondExec);

    using AbsExec::exec;
    std::shared_ptr<DataType> exec() override;

    QString shortName() const override { return QStringLiteral("ExecAnd"); }

private:
    std::shared_ptr<AbsExec> firstExec_;
    std::shared_ptr<AbsExec> secondExec_;
};

// True (the shared object) when the main window has a book open, else false. The window outlives
// the controls whose rules hold this predicate: the link does not own.
class BookOpenExec final : public AbsExec {
public:
    explicit BookOpenExec(const AbsAppMainWindow* window)
        : window_(window)
    {
    }

    using AbsExec::exec;
    std::shared_ptr<DataType> exec() override;

    QString shortName() const override { return QStringLiteral("BookOpenExec"); }

private:
    const AbsAppMainWindow* window_;
};

} // namespace varnel
