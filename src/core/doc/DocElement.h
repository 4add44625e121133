#pragma once

#include "doc/Node.h"
#include "style/StyleValuesSet.h"
#include "geom/Matrix.h"
#include "style/VnlColor.h"

#include <memory>
#include <optional>

namespace varnel {

class AbsAppBookPanel;
class AbsGraphicContext;
class AbsTextSelection;
class Cell;
class CorePage;
class MatrixStack;
class RectDouble;

// A node of the document or view tree. It answers what every element must answer whatever its
// kind, each with a default that does nothing or answers none, which the kinds override. Walks up
// the tree go through the parent link and stop at a parent that is not an element.
class DocElement : public Node {
public:
    using Node::repaint;

    virtual StyleValuesSet alignmentHorzSet() const { return {}; }
    virtual StyleValuesSet alignmentVertSet() const { return {}; }
    virtual void cachePropagate() {}
    virtual Cell* cell() const; // the parent's; none with no cell above
    virtual StyleValuesSet charSpaceSet() const { return {}; }
    virtual int depth() const { return 99; }
    // Parts and cells answer it; other elements have no fill: none.
    virtual std::optional<VnlColor> fillColorPartInherited() const { return std::nullopt; }
    virtual StyleValuesSet fontColorSet() const { return {}; }
    virtual StyleValuesSet fontNameSet() const { return {}; }
    virtual StyleValuesSet fontSizeSet() const { return {}; }
    virtual bool isPage() const { return false; }
    virtual bool isPart() const { return false; }
    virtual bool isToken() const { return false; }
    virtual StyleValuesSet lineSpaceSet() const { return {}; }
    virtual double lineThicknessPartInherited() const { return 0.0; }
    virtual std::shared_ptr<DocElement> merg(DocElement*) { return nullptr; } // none merged
    // Parts and cells answer it; other elements draw opaque: 1.
    virtual double opacityPartInherited() const { return 1.0; }
    virtual CorePage* page() const; // the parent's; none with no page above
    virtual void paint(AbsGraphicContext& gc, const RectDouble& damaged) { paintSelf(gc, damaged); }
    virtual void paintSelf(AbsGraphicContext&, const RectDouble&) {}
    virtual void repaint() {}
    virtual void resetTransformChild(MatrixStack&) {}
    virtual void resetTransformSelf(MatrixStack&) {}
    // The shared identity unless the element is rotated.
    virtual std::shared_ptr<const Matrix> rotationMatrix(AbsGraphicContext&) const { return Matrix::identity(); }
    virtual void setTransformChild(MatrixStack&) {}
    virtual void setTransformSelf(MatrixStack&) {}
    virtual void shift33() {}
    // Reflows the element's text keeping sel (when given) in step while tokens move. Elements
    // that hold no text selection's tokens reflow as shift33() does.
    virtual void shift33(AbsTextSelection*) { shift33(); }
    // The book panel showing the element: the parent's; none when it is not shown.
    virtual AbsAppBookPanel* viewRoot() const;
    virtual StyleValuesSet wordSpaceSet() const { return {}; }
};

} // namespace varnel
