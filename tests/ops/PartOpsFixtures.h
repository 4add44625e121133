/*
 * Lets part operations run against real Part geometry while a journal notes what was asked of the
 * selections. A ListMarquee makes its selections through select, keeps them in the order they were
 * added and tracks the primary one; each selection builds nine handles that go back through it to
 * the part's Boundary, so reading or moving a handle acts on the part itself. The free functions
 * at the end build named rectangles and pages and read names and z-order numbers back for
 * comparison. Selections must be owned by a shared_ptr, since several members call
 * shared_from_this.
 */
#pragma once

#include "ops/OpsFixtures.h"

#include "doc/CorePage.h"
#include "doc/DocElement.h"
#include "doc/Part.h"
#include "doc/TwoPoint.h"
#include "geom/Boundary.h"
#include "ops/ToolInterfaces.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace varnel::testing {

// Declared ahead because a handle refers to its selection; the handle members that use the
// selection are defined inline once the class is complete.
class FakePartSelection;

// A frame handle that works as the real one on a part placed on a page: it reads its point off
// the part's boundary, and a move sets the edges it stands for (a side handle one edge, a corner
// two, the centre moves the whole part). It notes each move as "<selection>.<handle> to x,y".
class FakeFrameHandle final : public FakeTip, public PointSelectionI {
public:
    FakeFrameHandle(Journal& journal, ToolI* tool, FakePartSelection& owner, FrameHandle which)
        : FakeTip(tool)
        , journal_(journal)
        , owner_(owner)
        , which_(which)
    {
    }

    std::shared_ptr<PartSelectionI> partSelection() const override;
    double xForm() const override;
    double yForm() const override;
    void moveToFormMID(double x, double y, bool keepAspect) override;

private:
    Boundary& boundary() const;
    // Column and row rely on FrameHandle running row by row from the top left, as the names table
    // below also does: MR has value 5, so column 5 % 3 = 2 and row 5 / 3 = 1.
    int column() const { return static_cast<int>(which_) % 3; }
    int row() const { return static_cast<int>(which_) / 3; }

    Journal& journal_;
    // Not owning: the selection owns its handles, so a handle must not be used after its selection
    // is gone.
    FakePartSelection& owner_;
    FrameHandle which_;
};

// A part selection that notes its focus changes and repaints as "<name>.<what>", with nine
// working frame handles.
class FakePartSelection final : public DocElement, public FakeTip, public PartSelectionI {
public:
    FakePartSelection(Journal& journal, ToolI* tool, std::shared_ptr<Part> part, QString name)
        : FakeTip(tool)
        , part_(std::move(part))
        , journal_(journal)
        , name_(std::move(name))
    {
        // The handles just store *this here. partSelection, which needs shared_from_this, works
        // once a shared_ptr owns the selection.
        for (int i = 0; i < 9; ++i)
            handles_.push_back(std::make_shared<FakeFrameHandle>(journal, tool, *this, static_cast<FrameHandle>(i)));
    }

    PointSelectionI* frameHandle(FrameHandle which) const override { return handles_[static_cast<int>(which)].get(); }
    std::shared_ptr<FakeFrameHandle> handle(FrameHandle which) const { return handles_[static_cast<int>(which)]; }

    std::shared_ptr<Part> selectedPart() const override { return part_; }
    MultiPartSelectionI* marquee() const override { return owner; }
    std::shared_ptr<DocElement> selectionElement() override
    {
        // Shares ownership with the selection itself, so the result keeps this very object alive
        // and is not a copy.
        return std::static_pointer_cast<DocElement>(shared_from_this());
    }

    using DocElement::repaint;
    void repaint() override { journal_.note(name_ + QStringLiteral(".repaint")); }
    void repaint(AbsAppBookPanel*) override { journal_.note(name_ + QStringLiteral(".repaint into")); }
    void focus(bool on) { journal_.note(name_ + (on ? QStringLiteral(".focus") : QStringLiteral(".blur"))); }

    QString shortName() const override { return name_; }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

    // Not owning, and null until ListMarquee::addSel sets it. removeSel leaves it as it was, so a
    // non-null value does not prove that the selection is still listed.
    MultiPartSelectionI* owner = nullptr;

private:
    std::shared_ptr<Part> part_;
    Journal& journal_;
    QString name_;
    std::vector<std::shared_ptr<FakeFrameHandle>> handles_;
};

inline std::shared_ptr<PartSelectionI> FakeFrameHandle::partSelection() const
{
    return std::dynamic_pointer_cast<PartSelectionI>(owner_.shared_from_this());
}

inline Boundary& FakeFrameHandle::boundary() const
{
    // Neither pointer is checked: a handle can be read or moved only when its part is non-null and
    // has a boundary.
    return *owner_.selectedPart()->boundary();
}

inline double FakeFrameHandle::xForm() const
{
    const Boundary& b = boundary();
    // Read afresh from the boundary on each call, so a handle follows moves made through other
    // handles or by a command.
    return column() == 0 ? b.x() : column() == 1 ? b.xMid() : b.x2();
}

inline double FakeFrameHandle::yForm() const
{
    const Boundary& b = boundary();
    return row() == 0 ? b.y() : row() == 1 ? b.yMid() : b.y2();
}

// The third argument is ignored, so a move that asks to keep the aspect sets the same edges as one
// that does not.
inline void FakeFrameHandle::moveToFormMID(double x, double y, bool)
{
    static const char* const names[] = {"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"};
    // Noted before the boundary changes, with the point asked for and not the one reached. Moving
    // BR of a selection named "a" to 30,40 notes "a.BR to 30,40".
    journal_.note(QStringLiteral("%1.%2 to %3,%4")
                      .arg(owner_.shortName(), QLatin1String(names[static_cast<int>(which_)]))
                      .arg(x)
                      .arg(y));
    Boundary& b = boundary();
    if (which_ == FrameHandle::MC) {
        // Shifting by the distance from the present middle keeps width and height: a middle at 5,5
        // sent to 20,15 moves the part by 15,10.
        b.moveBy(x - b.xMid(), y - b.yMid());
        return;
    }
    // The middle column and the middle row set nothing on their axis: TC changes just the top edge
    // and ignores x, ML changes just the left edge and ignores y.
    if (column() == 0)
        b.x(x);
    else if (column() == 2)
        b.x2(x);
    if (row() == 0)
        b.y(y);
    else if (row() == 2)
        b.y2(y);
}

// The multi-part selection's list and primary rules: append (primary when first); a primary
// that leaves hands over to the first remaining one, which takes focus.
class ListMarquee final : public DocElement, public FakeTip, public MultiPartSelectionI {
public:
    ListMarquee(Journal& journal, ToolI* tool)
        : FakeTip(tool)
        , journal_(journal)
    {
    }

    void addSel(std::shared_ptr<PartSelectionI> sel) override
    {
        // The static cast requires each listed selection to be a FakePartSelection; another
        // implementation of the interface would be undefined behaviour here.
        static_cast<FakePartSelection&>(*sel).owner = this;
        // The test and the copy must come before the append, which fills the list and moves sel
        // away. Duplicates are not looked for: a selection added twice is listed twice.
        if (list_.isEmpty())
            primary_ = sel;
        list_.append(std::move(sel));
    }
    // With a, b and c listed and a primary, removing a notes "a.blur" then "b.focus", while
    // removing c notes just "c.blur". The blur is noted even when the selection is not in the
    // list.
    void removeSel(PartSelectionI& sel) override
    {
        static_cast<FakePartSelection&>(sel).focus(false);
        list_.removeIf([&](const auto& s) { return s.get() == &sel; });
        if (primary_.get() != &sel)
            return;
        primary_ = list_.isEmpty() ? nullptr : list_.front();
        if (primary_)
            static_cast<FakePartSelection&>(*primary_).focus(true);
    }
    const QList<std::shared_ptr<PartSelectionI>>& selections() const override { return list_; }
    std::shared_ptr<PartSelectionI> primary() const override { return primary_; }
    // Stores the selection as it is: no check that it is listed, and no blur or focus in the
    // journal.
    void primary(std::shared_ptr<PartSelectionI> sel) override { primary_ = std::move(sel); }
    std::shared_ptr<PartSelectionI> selectionFor(const Part& part) const override
    {
        // Parts are matched by address and the first match wins, so two parts with the same
        // identifier stay apart.
        for (const auto& s : list_)
            if (s->selectedPart().get() == &part)
                return s;
        return nullptr;
    }
    void xorAddPart(const std::shared_ptr<Part>& part) override
    {
        // The shared pointer s keeps the selection alive while removeSel drops it from the list.
        // An unselected part gets a selection named after its identifier in lower case, so part
        // "A" appears in the journal as "a".
        if (const auto s = selectionFor(*part))
            removeSel(*s);
        else
            select(part, part->identifier().toLower());
    }
    void xorAddSel(const std::shared_ptr<PartSelectionI>& sel, const Part& part) override
    {
        // A given selection is added without asking whether the part already has one. Without one
        // this can only remove: a part that is not selected leaves the list unchanged.
        if (sel)
            addSel(sel);
        else if (const auto s = selectionFor(part))
            removeSel(*s);
    }
    bool holdsPartSelection() const override { return !list_.isEmpty(); }

    using DocElement::repaint;
    void repaint() override { journal_.note(QStringLiteral("marquee.repaint")); }
    void repaint(AbsAppBookPanel*) override { journal_.note(QStringLiteral("marquee.repaint into")); }

    QList<std::shared_ptr<Part>> groupElements() const override
    {
        // A fresh list in selection order, holding the parts by shared_ptr, so callers can take
        // parts off their page while they walk it.
        QList<std::shared_ptr<Part>> parts;
        for (const auto& s : list_)
            parts.append(s->selectedPart());
        return parts;
    }
    void addToPage(CorePage& page) override
    {
        for (const auto& p : groupElements())
            page.add(p);
    }
    void removeFromPage() override
    {
        for (const auto& p : groupElements())
            p->deleteSelf();
    }

    QString shortName() const override { return QStringLiteral("Marquee"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

    // A new selection of part, added to the list.
    std::shared_ptr<FakePartSelection> select(const std::shared_ptr<Part>& part, const QString& name)
    {
        // Makes a new selection even for a part that has one; xorAddPart looks for that first. The
        // concrete type is returned so that handle and focus are within reach.
        auto sel = std::make_shared<FakePartSelection>(journal_, tool(), part, name);
        addSel(sel);
        return sel;
    }
    QStringList names() const
    {
        QStringList out;
        for (const auto& s : list_)
            out.append(static_cast<FakePartSelection&>(*s).shortName());
        return out;
    }

private:
    Journal& journal_;
    QList<std::shared_ptr<PartSelectionI>> list_;
    std::shared_ptr<PartSelectionI> primary_;
};

// A rectangle part with a name (its identifier) and a z-order number.
inline std::shared_ptr<Part> namedRect(const QString& name, int64_t z = -1, double x = 0, double y = 0)
{
    auto p = RectPart::brandNew(x, y, x + 10, y + 10);
    p->identifier(name);
    p->zOrder(z);
    return p;
}

// A page holding one named rectangle per name, each with number z (unset: numbered in turn).
inline std::shared_ptr<CorePage> pageOf(std::initializer_list<const char*> names, int64_t z = -1)
{
    auto page = CorePage::brandNew();
    for (const char* n : names)
        page->add(namedRect(QString::fromLatin1(n), z));
    return page;
}

inline std::shared_ptr<Part> child(const DocComposite& parent, int i)
{
    // Null when the child is not a Part; the index goes to the list unchecked.
    return std::dynamic_pointer_cast<Part>(parent.children()->get(i));
}

inline QStringList namesOf(const DocComposite& parent)
{
    QStringList out;
    for (const auto& c : parent.children()->iterator())
        out.append(static_cast<const Part&>(*c).identifier());
    return out;
}

// Walks the children in the same order as namesOf, so entry i of both results belongs to the same
// child.
inline std::vector<int64_t> numbersOf(const DocComposite& parent)
{
    std::vector<int64_t> out;
    for (const auto& c : parent.children()->iterator())
        out.push_back(static_cast<const Part&>(*c).zOrder());
    return out;
}

} // namespace varnel::testing
