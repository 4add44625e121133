// The part commands of the random scripts: create, delete, drag, paste, z order, arrangement,
// group, ungroup, chain and unchain, each on the parts placed on a page (never on members of a
// group), through the selection doubles.

#include "ops/PartOpsFixtures.h"
#include "ops/ScriptSupport.h"

#include "doc/Cell.h"
#include "doc/Group.h"
#include "doc/TwoPoint.h"
#include "ops/ArrangeOperations.h"
#include "ops/GroupOperations.h"
#include "ops/LeafOperations.h"
#include "ops/MarqueeMoveOperation.h"
#include "ops/PartOperations.h"
#include "ops/ZChainOperations.h"
#include "style/GraphStyle.h"
#include "text/TextCanvas.h"

#include <algorithm>

namespace varnel::testing {
namespace {

using Parts = std::vector<std::shared_ptr<Part>>;

// Null when the script has no page. The test comes first because pick needs at least one item to
// choose from.
std::shared_ptr<CorePage> somePage(Script& s)
{
    const auto pages = s.pages();
    return pages.empty() ? nullptr : pages[static_cast<size_t>(s.pick(static_cast<int>(pages.size())))];
}

// Takes direct children only, so a group counts as one part and its members stay out. The result
// is a copy, which the steps can filter or shuffle without touching the page.
Parts partsOn(const CorePage& page)
{
    Parts parts;
    for (const auto& child : page.children()->iterator())
        if (auto part = std::dynamic_pointer_cast<Part>(child))
            parts.push_back(std::move(part));
    return parts;
}

// Each part with even odds, at least one when there is any, in a drawn order.
Parts someOf(Script& s, Parts parts)
{
    // A Fisher-Yates shuffle on the function's own copy: for three parts it draws pick(3) for the
    // last slot, then pick(2) for the middle one.
    for (size_t i = parts.size(); i > 1; --i)
        std::swap(parts[i - 1], parts[static_cast<size_t>(s.pick(static_cast<int>(i)))]);
    Parts chosen;
    // The first part in the shuffled order is taken without a draw, which guarantees a non-empty
    // result. It also becomes the primary selection in marqueeOf, so the shuffle varies the
    // primary too.
    for (const auto& part : parts)
        if (chosen.empty() || s.pick(2) == 0)
            chosen.push_back(part);
    return chosen;
}

// The order of parts counts: the first one becomes the primary selection, as ListMarquee::addSel
// sets it on an empty list.
std::shared_ptr<ListMarquee> marqueeOf(Script& s, const Parts& parts)
{
    auto marquee = std::make_shared<ListMarquee>(s.view().journal, &s.view().tool);
    for (const auto& part : parts)
        marquee->select(part, QStringLiteral("s"));
    return marquee;
}

// A link in either direction is enough, so the first and the last cell of a chain count as well. A
// composite counts as soon as one of the cells found in it is linked; any other part gives false.
bool holdsChainedCell(Part& part)
{
    if (auto* cell = dynamic_cast<Cell*>(&part))
        return cell->prevCell() || cell->nextCell();
    if (auto* comp = dynamic_cast<CompPart*>(&part))
        for (Cell* c : cellsIn(*comp))
            if (c->prevCell() || c->nextCell())
                return true;
    return false;
}

// A rectangle or an empty cell somewhere on a page's area.
std::shared_ptr<Part> newPart(Script& s)
{
    // The sizes have a lower bound, so no part is degenerate: rectangle sides run from 10 to 89,
    // cell sides from 40 to 139.
    const double x = s.pick(300), y = s.pick(300);
    if (s.pick(2) == 0)
        return RectPart::brandNew(x, y, x + 10 + s.pick(80), y + 10 + s.pick(80));
    auto cell = Cell::brandNew(x, y, x + 40 + s.pick(100), y + 40 + s.pick(100));
    cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
    return cell;
}

// As in the other steps here, false means that there was nothing to act on and no command was
// recorded; true means that one was.
bool create(Script& s)
{
    const auto page = somePage(s);
    if (!page)
        return false;
    s.run(std::make_shared<CreatePartOperation>(s.view().tip, page, newPart(s)));
    return true;
}

// The selection offers deletion only when every chained cell goes with its whole chain: chained
// cells are left out here.
bool deleteParts(Script& s)
{
    const auto page = somePage(s);
    if (!page)
        return false;
    auto parts = partsOn(*page);
    // A group with a chained cell inside is left out whole, not just that cell.
    std::erase_if(parts, [](const auto& part) { return holdsChainedCell(*part); });
    if (parts.empty())
        return false;
    const auto marquee = marqueeOf(s, someOf(s, parts));
    // Repaint, deletions and the marquee's removal are gathered in one composite, so a single undo
    // brings all the parts back.
    auto del = std::make_shared<CompositeOperation>(marquee);
    del->add(std::make_shared<RepaintOperation>(marquee, marquee));
    for (const auto& sel : marquee->selections())
        del->add(std::make_shared<DeletePartOperation>(sel));
    del->add(std::make_shared<PopMarqueeIfNecessaryOperation>(marquee));
    s.run(del);
    return true;
}

// A drag as its press handler records it: the parts move live, some onto another page of their
// book, then the command takes the after-snapshots and is pushed.
bool drag(Script& s)
{
    // Drawn from all the script's parts, so one drag can take parts from several pages.
    const auto all = s.parts();
    if (all.empty())
        return false;
    const auto marquee = marqueeOf(s, someOf(s, all));
    // Must be made before the first part moves, so that the state it starts from is the one undo
    // has to restore.
    auto op = std::make_shared<MarqueeMoveOperation>(marquee, s.pick(2) == 0);
    // From -20 to 20 on each axis, zero included. One offset serves all the parts, so those that
    // stay on their page keep their places relative to each other.
    const double dx = s.pick(41) - 20, dy = s.pick(41) - 20;
    for (const auto& part : marquee->groupElements()) {
        // One part in four changes page. The page drawn may be the one it came from, in which case
        // it is taken off and added again.
        if (s.pick(4) == 0) {
            // Looked up before deleteSelf, while the part still sits on a page of the book. A part
            // without a book is just moved.
            const CoreBook* book = part->book();
            const auto pages = book ? book->pages() : QList<std::shared_ptr<CorePage>>();
            if (!pages.isEmpty()) {
                part->deleteSelf();
                pages[s.pick(static_cast<int>(pages.size()))]->add(part);
            }
        }
        part->boundary()->moveBy(dx, dy);
    }
    // Must follow the last move, or the command would record a state from halfway through the
    // drag.
    op->midExec();
    // Pushed and not run, because the loop above has already moved the parts.
    s.package().opMan.push(op, &s.view().window);
    return true;
}

bool paste(Script& s)
{
    const auto page = somePage(s);
    if (!page)
        return false;
    auto marquee = std::make_shared<ListMarquee>(s.view().journal, &s.view().tool);
    // One or two new parts, which are on no page until the command puts them there.
    for (int i = 0, n = 1 + s.pick(2); i < n; ++i)
        marquee->select(newPart(s), QStringLiteral("pasted"));
    s.run(std::make_shared<PastePartOperation>(s.view().tip, page, marquee));
    return true;
}

bool reorder(Script& s)
{
    const auto page = somePage(s);
    // Without a page the list is empty as well, so the one test below covers both cases.
    const auto parts = page ? partsOn(*page) : Parts();
    if (parts.empty())
        return false;
    const auto part = parts[static_cast<size_t>(s.pick(static_cast<int>(parts.size())))];
    const auto sel = marqueeOf(s, {part})->selections().front();
    if (s.pick(2) == 0)
        s.run(std::make_shared<BringToFrontOperation>(sel, part));
    else
        s.run(std::make_shared<PushToBackOperation>(sel, part));
    return true;
}

bool arrange(Script& s)
{
    const auto page = somePage(s);
    const auto parts = page ? partsOn(*page) : Parts();
    if (parts.empty())
        return false;
    // The order carries meaning: 0 to 5 align, 6 to 9 stack, 10 and 11 equalise sizes, and 12 to
    // 15 are the cinch modes.
    static const std::vector<std::shared_ptr<const MarqueeExec>> modes = {
        std::make_shared<GraphAlignLeft>(),    std::make_shared<GraphAlignRight>(),
        std::make_shared<GraphAlignXCenter>(), std::make_shared<GraphAlignTop>(),
        std::make_shared<GraphAlignBottom>(),  std::make_shared<GraphAlignYCenter>(),
        std::make_shared<GraphStackLeft>(),    std::make_shared<GraphStackRight>(),
        std::make_shared<GraphStackTop>(),     std::make_shared<GraphStackBottom>(),
        std::make_shared<GraphEqualWidth>(),   std::make_shared<GraphEqualHeight>(),
        std::make_shared<GraphCinchX>(),       std::make_shared<GraphCinchX2>(),
        std::make_shared<GraphCinchY>(),       std::make_shared<GraphCinchY2>()};
    const int m = s.pick(static_cast<int>(modes.size()));
    // Depends on the cinch modes being the last four entries. A mode inserted before them shifts
    // them, and this bound has to move with it.
    const bool cinch = m >= 12;
    s.run(std::make_shared<AlignAndStackCompositeOperation>(marqueeOf(s, someOf(s, parts)),
                                                            modes[static_cast<size_t>(m)], cinch));
    return true;
}

bool group(Script& s)
{
    const auto page = somePage(s);
    if (!page || partsOn(*page).empty())
        return false;
    const auto op = GroupCompOperation::make(marqueeOf(s, someOf(s, partsOn(*page))));
    // A null operation means that no group can be made of this selection, so the step ends with
    // nothing recorded.
    if (!op)
        return false;
    s.run(op);
    return true;
}

bool ungroup(Script& s)
{
    const auto page = somePage(s);
    auto parts = page ? partsOn(*page) : Parts();
    std::erase_if(parts, [](const auto& part) { return !dynamic_cast<Group*>(part.get()); });
    if (parts.empty())
        return false;
    // One group at a time: the marquee holds a single selection.
    s.run(std::make_shared<UngroupCompOperation>(
        marqueeOf(s, {parts[static_cast<size_t>(s.pick(static_cast<int>(parts.size())))]})));
    return true;
}

// Not tied to one page, so chain and unchain can work on cells from different pages.
std::vector<std::shared_ptr<Cell>> placedCells(Script& s)
{
    std::vector<std::shared_ptr<Cell>> cells;
    for (const auto& part : s.parts())
        if (auto cell = std::dynamic_pointer_cast<Cell>(part))
            cells.push_back(std::move(cell));
    return cells;
}

// Offered for two cells only: the primary one not yet chained on, the other empty and not
// chained from another cell.
bool chain(Script& s)
{
    const auto cells = placedCells(s);
    // Tries every ordered pair, a cell with itself included, and leaves it to canChainTo to
    // refuse. The draw comes last, so it is made just for pairs that qualify: with two such pairs
    // the first is chained with odds of 1/2, the second with 1/4, and with 1/4 neither is.
    for (const auto& upper : cells)
        for (const auto& lower : cells)
            if (upper->canChainTo(*lower) && lower->textCanvas()->isEmptyWithFirst() && s.pick(2) == 0) {
                // The upper cell goes first so that it is the primary, which is handed on as the
                // cell to chain from.
                const auto marquee = marqueeOf(s, {upper, lower});
                s.run(addChainComposite(marquee, marquee->primary(), lower));
                return true;
            }
    return false;
}

bool unchain(Script& s)
{
    auto cells = placedCells(s);
    // What stays are the cells with a next cell: of a chain a, b, c these are a and b, each
    // standing for the link that follows it.
    std::erase_if(cells, [](const auto& cell) { return !cell->nextCell(); });
    if (cells.empty())
        return false;
    const auto marquee = marqueeOf(s, someOf(s, Parts(cells.begin(), cells.end())));
    // Several links, even of the same chain, may be cut together; the outer composite makes them
    // one entry on the undo list.
    auto all = std::make_shared<CompositeOperation>(marquee);
    for (const auto& sel : marquee->selections())
        all->add(deleteChainComposite(marquee, sel));
    s.run(all);
    return true;
}

// The step functions are local to this namespace and are reached through this table alone, so a
// new step needs an entry here to take part in the scripts.
const ScriptSteps partSteps("parts", {
    {"create a part", create},
    {"delete parts", deleteParts},
    {"drag parts", drag},
    {"paste parts", paste},
    {"bring to front or push to back", reorder},
    {"arrange parts", arrange},
    {"group", group},
    {"ungroup", ungroup},
    {"chain", chain},
    {"unchain", unchain},
});

} // namespace
} // namespace varnel::testing
