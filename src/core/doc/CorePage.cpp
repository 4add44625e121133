/*
 * Resolves how a page looks by reading its own graph style first and its book's style second, and
 * copies, chains and writes the page's parts. The book is held through a weak link, so each lookup
 * locks it again and has to cope with a page that has no book. The placeholder flag cuts across
 * this: it darkens the fill, fixes the opacity and suppresses writing.
 */
#include "doc/CorePage.h"

#include "doc/CoreBook.h"
#include "doc/XMLWriterI.h"
#include "ui/AbsAppBookPanel.h"

namespace varnel {

CorePage::CorePage()
{
    graphStyle(GraphStyle::inheritGraphStyle());
    boundary(std::make_shared<PageBoundary>(this));
}

std::shared_ptr<CorePage> CorePage::brandNew()
{
    auto page = std::make_shared<CorePage>();
    page->setUUID();
    return page;
}

void CorePage::book(CoreBook* b)
{
    book_.reset();
    // A book not held by a shared_ptr locks to null here, and the page then stays without a book.
    if (b)
        book_ = std::static_pointer_cast<CoreBook>(b->weak_from_this().lock());
}

CoreBook* CorePage::book() const
{
    // The lock ends with this statement, so the pointer stays good only while someone else owns
    // the book.
    return book_.lock().get();
}

CorePackage* CorePage::pack() const
{
    const CoreBook* b = book();
    return b ? b->pack() : nullptr;
}

VnlColor CorePage::fillColorPage() const
{
    OptColor c = graphStyle() ? graphStyle()->fillColor() : OptColor();
    if (!c) {
        const CoreBook* b = book();
        if (b && b->graphPageStyle())
            c = b->graphPageStyle()->fillColor();
    }
    // A colour is always answered: without one from the page or its book, the block's grey.
    const VnlColor colour = c.value_or(Block::fillColor());
    if (!placeholder_)
        return colour;
    // The cast truncates: 255 becomes 204, and 101 gives 80.8 and becomes 80.
    const auto dim = [](int channel) { return static_cast<int>(channel * 0.8); };
    return VnlColor(dim(colour.red()), dim(colour.green()), dim(colour.blue()), 255);
}

double CorePage::opacityPage() const
{
    if (placeholder_)
        return 1.0;
    const double own = graphStyle() ? graphStyle()->opacity() : Inherit::opacity;
    // The marker is compared exactly, which works because it is a stored constant and not a
    // computed value. Without a book or a book page style the marker itself is returned, so a
    // caller can still receive it.
    if (own != Inherit::opacity)
        return own;
    const CoreBook* b = book();
    return b && b->graphPageStyle() ? b->graphPageStyle()->opacity() : own;
}

double CorePage::lineThicknessPartInherited() const
{
    const double own = graphStyle() ? graphStyle()->lineThickness() : Inherit::lineThickness;
    if (own != Inherit::lineThickness)
        return own;
    // Unlike fill and opacity, the thickness falls back to the book's graphStyle, not to its
    // graphPageStyle.
    const CoreBook* b = book();
    return b && b->graphStyle() ? b->graphStyle()->lineThickness() : own;
}

StyleValuesSet CorePage::fillColorPageSet() const
{
    return graphStyle() ? graphStyle()->fillColorSet() : StyleValuesSet();
}

StyleValuesSet CorePage::opacityPageSet() const
{
    return graphStyle() ? graphStyle()->opacitySet() : StyleValuesSet();
}

void CorePage::printChildren(TabbedStream& stream) const
{
    children()->printChildren(stream);
}

void CorePage::printPre(TabbedStream& stream) const
{
    stream.write("(");
    stream.write(QString::number(pageNumber()));
    stream.write(")");
}

void CorePage::postSerialize()
{
    CompPart::postSerialize();
    if (graphStyle())
        graphStyle(existingStyleOf(*graphStyle()));
}

void CorePage::setCloneValues(const CoreComponent& source)
{
    CompPart::setCloneValues(source);
    const auto* other = dynamic_cast<const CorePage*>(&source);
    if (!other)
        return;
    pageNumber(other->pageNumber());
    graphStyle(other->graphStyle());
    setChildren(std::make_shared<ManyComposite>());
    // The copies go straight into the container, past the page's own add, so the parent link has
    // to be set by hand.
    for (const auto& child : other->children()->iterator()) {
        auto copy = std::dynamic_pointer_cast<Node>(child ? child->cloneVNL() : nullptr);
        if (!copy)
            continue;
        // Appended as they come: the clones keep their numbers and their order.
        children()->add(copy);
        copy->parent(this);
    }
}

bool CorePage::buildChainsClone()
{
    bool linked = true;
    // The call stands left of &&, so a part is still linked after an earlier one has failed.
    for (const auto& p : parts())
        linked = p->buildChainsClone() && linked;
    return linked;
}

void CorePage::shift33()
{
    for (const auto& p : parts())
        if (p->isCell())
            p->shift33();
}

void CorePage::add(std::shared_ptr<DocComposite> part)
{
    // The argument is moved away below, so a second owner is kept to inspect the part afterwards.
    // The metrics are recomputed only if the part really became a child of this page.
    const auto keep = part;
    CompPart::add(std::move(part));
    if (keep && keep->parent() == this)
        keep->setMetricsPropagate();
}

const PageLayoutBook* CorePage::pageLayoutBook() const
{
    return book();
}

const PageLayoutBook* CorePage::shownLayoutBook() const
{
    const AbsAppBookPanel* root = viewRoot();
    return root ? root->book() : nullptr;
}

void CorePage::writeVNL(XMLWriterI& writer)
{
    if (placeholder_)
        return;
    writer.writePage(*this);
    CompPart::writeVNL(writer);
    writer.writePageEnd(*this);
}

} // namespace varnel
