/*
 * Answers which cell, page or panel an element belongs to by asking its parent, one link at a
 * time, until an override answers or the chain ends in null.
 */
#include "doc/DocElement.h"

namespace varnel {

namespace {

const DocElement* parentElement(const Node& n)
{
    return dynamic_cast<const DocElement*>(n.parent());
}

} // namespace

Cell* DocElement::cell() const
{
    const DocElement* p = parentElement(*this);
    return p ? p->cell() : nullptr;
}

CorePage* DocElement::page() const
{
    const DocElement* p = parentElement(*this);
    return p ? p->page() : nullptr;
}

AbsAppBookPanel* DocElement::viewRoot() const
{
    const DocElement* p = parentElement(*this);
    return p ? p->viewRoot() : nullptr;
}

} // namespace varnel
