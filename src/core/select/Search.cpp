/*
 * Answers which element lies at a point or in a band by giving a tree search two conditions: a
 * broad one that steers the descent and a narrower one that selects results. Display finds run
 * through searchDisp with the view's own transform and stack, form finds through searchForm with
 * the form transform and a stack chosen by the caller. Finds for one object take the first result
 * or rank the list, then cast it, so a miss comes back null. The token lookup chains cell, line
 * and token finds on the same point, while the lookup by identifier uses no geometry.
 */
#include "select/Search.h"

#include "doc/Cell.h"
#include "doc/CheckBox.h"
#include "doc/Conditions.h"
#include "doc/CorePage.h"
#include "doc/Search.h"
#include "geom/MatrixStack.h"
#include "geom/RectDouble.h"
#include "geom/Transform.h"
#include "text/AbsLine.h"
#include "text/AbsToken.h"
#include "ui/AbsAppBookPanel.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"
#include "view/PageFrame.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// The search with the view's display stack and transform; nothing while the view is not shown.
SearchResults searchDisp(Block& view, const Condition& prune, const Condition& match)
{
    SearchResults results;
    const Transform* tran = view.tranDisp();
    auto stack = view.stackDispYesRotation();
    // Both are needed to place elements on the canvas; if either is missing, the empty results go
    // back unchanged.
    if (tran && stack)
        view.search(prune, match, results, *tran, *stack);
    return results;
}

// The starting stack decides how the point is read: an empty one makes root the origin, an
// element's form stack brings in what lies above it. With one set, searchOne runs instead of the
// full search.
SearchResults searchForm(
    DocComposite& root, MatrixStack& stack, const Condition& prune, const Condition& match, bool one)
{
    SearchResults results;
    if (one)
        root.searchOne(prune, match, results, Transform::formTran(), stack);
    else
        root.search(prune, match, results, Transform::formTran(), stack);
    return results;
}

// The page a found frame holds.
std::shared_ptr<CorePage> pageOf(const std::shared_ptr<DocElement>& found)
{
    // A null element passes through the cast as null, and a first child that is no CorePage also
    // gives null, so callers need a single check.
    const auto* frame = dynamic_cast<const DocComposite*>(found.get());
    return frame ? std::dynamic_pointer_cast<CorePage>(frame->children()->first()) : nullptr;
}

} // namespace

std::shared_ptr<CheckBox> Search::findCheckBox(Block& view, double x, double y)
{
    // One condition object serves both roles: it steers the descent and is also half of the match.
    const auto contains = std::make_shared<ContainsInverseFormCondition>(x, y);
    const AndCondition match(ElementKindCondition::of<CheckBox>(), contains);
    return std::dynamic_pointer_cast<CheckBox>(searchDisp(view, *contains, match).first());
}

std::shared_ptr<CorePage> Search::findPageFrameDisp(Block& view, double x, double y)
{
    const auto contains = std::make_shared<ContainsCondition>(x, y);
    const AndCondition match(ElementKindCondition::of<PageFrame>(), contains);
    return pageOf(searchDisp(view, *contains, match).first());
}

std::shared_ptr<CorePage> Search::findCenterPage(AbsBookView& view)
{
    const BookAdapter* adapter = view.adapter();
    const AbsAppBookPanel* panel = adapter ? adapter->bookPanel() : nullptr;
    if (!panel)
        return nullptr;
    return findPageFrameDisp(view, panel->xMid(), panel->yMid());
}

std::shared_ptr<CorePage> Search::findPageTouching(Block& view, double x, double y)
{
    const auto touch = std::make_shared<TouchesCondition>(x, y, 0.0, 0.0);
    // An ancestor can hold the point well inside its edges and so fail the touch test. Steering by
    // touch alone would stop there and never reach the frames below, hence either test lets the
    // search go deeper.
    const OrCondition prune(std::make_shared<ContainsCondition>(x, y), touch);
    const AndCondition match(ElementKindCondition::of<PageFrame>(), touch);
    const SearchResults frames = searchDisp(view, prune, match);
    std::shared_ptr<CorePage> best;
    double bestDistance = 0;
    for (const auto& frame : frames.list()) {
        auto page = pageOf(frame);
        const auto r = page ? page->rectMidderDisp() : nullptr;
        // A frame without a page, or a page without a display rectangle, has no centre to measure
        // and drops out of the ranking.
        if (!r)
            continue;
        // For a page spanning x 100 to 300 and y 0 to 400 the centre is (200, 200), so a point at
        // (320, 200) is 120 away.
        const double d = std::hypot((r->x() + r->x2()) / 2.0 - x, (r->y() + r->y2()) / 2.0 - y);
        // The test for no best yet lets the first usable page in, whatever the initial 0 says; the
        // strict comparison then keeps the earlier page on a tie.
        if (!best || d < bestDistance) {
            best = std::move(page);
            bestDistance = d;
        }
    }
    return best;
}

SearchResults Search::findPartTouching(Block& view, double x, double y)
{
    const auto touch = std::make_shared<TouchesCondition>(x, y, 0.0, 6.0);
    // As in findPageTouching, containers that merely hold the point must let the search through to
    // the parts inside them.
    const OrCondition prune(std::make_shared<ContainsCondition>(x, y), touch);
    const AndCondition match(touch, std::make_shared<PartCondition>());
    return searchDisp(view, prune, match);
}

SearchResults Search::findPartsIntersecting(Block& view, const AbsRect& band)
{
    // A band drawn from (300, 200) to (100, 50) becomes 100, 50, 300, 200, so the tests below get
    // ordered corners.
    const RectDouble r(std::min(band.x(), band.x2()), std::min(band.y(), band.y2()),
        std::max(band.x(), band.x2()), std::max(band.y(), band.y2()));
    // A part without area, such as a flat line, can never overlap by a positive area; the second
    // test still picks it when it lies inside the band.
    const auto meets = std::make_shared<OrCondition>(
        std::make_shared<IntersectsCondition>(r), std::make_shared<EnclosesCondition>(r));
    const AndCondition match(std::make_shared<PartCondition>(), meets);
    return searchDisp(view, *meets, match);
}

SearchResults Search::findPartsContainingForm(
    DocComposite& root, std::shared_ptr<const Condition> kind, double x, double y)
{
    const auto contains = std::make_shared<ContainsInverseFormCondition>(x, y);
    const AndCondition match(contains, std::move(kind));
    MatrixStack stack;
    return searchForm(root, stack, *contains, match, false);
}

std::shared_ptr<Cell> Search::findTopCellForm(DocComposite& root, double x, double y)
{
    std::shared_ptr<Cell> best;
    const SearchResults cells = findPartsContainingForm(root, ElementKindCondition::of<Cell>(), x, y);
    for (const auto& found : cells.list()) {
        auto cell = std::dynamic_pointer_cast<Cell>(found);
        // Strictly greater, so for z-orders 3, 7, 7 the second cell wins and the third does not
        // replace it.
        if (cell && (!best || cell->zOrder() > best->zOrder()))
            best = std::move(cell);
    }
    return best;
}

SearchResults Search::findOneLineForm(Cell& cell, double x, double y)
{
    // Starting from the cell's own stack lets the caller pass the point unchanged, although the
    // search begins below the root.
    auto stack = cell.stackFormYesRotation();
    if (!stack)
        return {};
    const auto contains = std::make_shared<ContainsInverseFormCondition>(x, y);
    const AndCondition match(ElementKindCondition::of<AbsLine>(), contains);
    return searchForm(cell, *stack, *contains, match, true);
}

SearchResults Search::findAllTokenForm(AbsLine& line, double x, double y)
{
    auto stack = line.stackFormYesRotation();
    if (!stack)
        return {};
    const auto contains = std::make_shared<ContainsInverseFormCondition>(x, y);
    const AndCondition match(std::make_shared<TextCondition>(), contains);
    return searchForm(line, *stack, *contains, match, false);
}

// Each step commits to the previous result. If the front-most cell has no line at the point, the
// answer is null even when a cell behind it has text there.
std::shared_ptr<AbsToken> Search::findTopTokenForm2(DocComposite& root, double x, double y)
{
    const auto cell = findTopCellForm(root, x, y);
    if (!cell)
        return nullptr;
    const auto line = std::dynamic_pointer_cast<AbsLine>(findOneLineForm(*cell, x, y).first());
    if (!line)
        return nullptr;
    return std::dynamic_pointer_cast<AbsToken>(findAllTokenForm(*line, x, y).first());
}

std::shared_ptr<Cell> Search::findCell(DocComposite& root, const QString& id)
{
    const DepthCondition limit(5);
    const AndCondition match(ElementKindCondition::of<Cell>(), std::make_shared<IdCondition>(id));
    SearchResults results;
    // Neither condition depends on a position, so no transform or stack is passed and the view
    // need not be shown.
    root.search(limit, match, results);
    return std::dynamic_pointer_cast<Cell>(results.first());
}

} // namespace varnel
