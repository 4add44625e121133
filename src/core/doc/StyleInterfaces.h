#pragma once

#include "style/GraphStyle.h"
#include "style/StyleValuesSet.h"
#include "style/TextStyle.h"

#include <QString>

#include <memory>

namespace varnel {

// The graph style of a book, a page or a part, and the value sets of its properties for the
// console. Only books and pages have page values; a part answers empty page sets.
class GraphStyleI {
public:
    virtual ~GraphStyleI() = default;

    virtual StyleValuesSet fillColorPageSet() const = 0;
    virtual StyleValuesSet fillColorPartSet() const = 0;
    virtual const std::shared_ptr<GraphStyle>& graphStyle() const = 0;
    virtual void graphStyle(std::shared_ptr<GraphStyle> style) = 0;
    virtual StyleValuesSet lineColorPartSet() const = 0;
    virtual StyleValuesSet lineThicknessPartSet() const = 0;
    virtual StyleValuesSet opacityPageSet() const = 0;
    virtual StyleValuesSet opacityPartSet() const = 0;
};

// The text style of a text holder and the values it resolves for its text.
class TextStyleI {
public:
    virtual ~TextStyleI() = default;

    virtual double charSpaceInherited() const = 0;
    virtual OptColor fontColorInherited() const = 0;
    virtual QString fontNameInherited() const = 0;
    virtual double fontSizeInherited() const = 0;
    virtual std::shared_ptr<TextStyle> textStyle() const = 0;
    // Sets the holder's own style; a style of the wrong kind is ignored.
    virtual void textStyle33(std::shared_ptr<TextStyle> style) = 0;
    virtual double wordSpaceInherited() const = 0;
};

// The graph style that pages fall back to (a book's) or hold themselves (a page's).
class GraphPageStyleI {
public:
    virtual ~GraphPageStyleI() = default;

    virtual const std::shared_ptr<GraphStyle>& graphPageStyle() const = 0;
    virtual void graphPageStyle(std::shared_ptr<GraphStyle> style) = 0;
};

} // namespace varnel
