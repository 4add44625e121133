#pragma once

#include "doc/Node.h"
#include "doc/ValuesSet.h"
#include "geom/Matrix.h"
#include "style/VnlColor.h"

#include <memory>
#include <optional>

namespace varnel {

class AbsAppBookPanel;
class AbsGraphicContext;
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

    virtual std::shared_ptr<AbsValuesSet> alignmentHorzSet() const { return AbsValuesSet::newEmpty(); }
    virtual std::shared_ptr<AbsValuesSet> alignmentVertSet() const { return AbsValuesSet::newEmpty(); }
    virtual void cachePropagate() {}
    virtual Cell* cell() const; // the parent's; none with no cell above
    virtual std::shared_ptr<AbsValuesSet> charSpaceSet() const { return AbsValuesSet::newEmpty(); }
    virtual int depth() const { return 99; }
    // Parts and cells answer it; other elements have no fill: none.
    virtual std::optional<VnlColor> fillColorPartInherited() const { return std::nullopt; }
    virtual std::shared_ptr<AbsValuesSet> fontColorSet() const { return AbsValuesSet::newEmpty(); }
    virtual std::shared_ptr<AbsValuesSet> fontNameSet() const { return AbsValuesSet::newEmpty(); }
    virtual std::shared_ptr<AbsValuesSet> fontSizeSet() const { return AbsValuesSet::newEmpty(); }
    virtual bool isPage() const { return false; }
    virtual bool isPart() const { return false; }
    virtual bool isToken() const { return false; }
    virtual std::shared_ptr<AbsValuesSet> lineSpaceSet() const { return AbsValuesSet::newEmpty(); }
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
    // The book panel showing the element: the parent's; none when it is not shown.
    virtual AbsAppBookPanel* viewRoot() const;
    virtual std::shared_ptr<AbsValuesSet> wordSpaceSet() const { return AbsValuesSet::newEmpty(); }
};

} // namespace varnel
