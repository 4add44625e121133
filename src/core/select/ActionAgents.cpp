/*
 * Carries style reads and style changes from a tool state to the elements of one cascade level.
 * For a change, an agent builds one composite and runs it through the tip's list. For a read, it
 * unites the values that a reader finds, and the paragraph and span agents first group tokens by
 * style to save reads. While a StyleReadScope lives, agents are kept in one static cache shared by
 * nested scopes, so repeated queries reuse the agent and its groups.
 */
#include "select/ActionAgents.h"

#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "doc/Part.h"
#include "select/Tooltip.h"
#include "text/VisibleToken.h"

namespace varnel {

namespace {

StyleValuesSet unionOver(const std::vector<const DocElement*>& elements, const AbsStyleBasicExec& reader)
{
    StyleValuesSet set;
    // An element for which the reader has no answer is passed over, so the result can be empty
    // even with elements.
    for (const DocElement* element : elements)
        if (std::optional<StyleValuesSet> values = reader.exec(element))
            set.addAll(*values);
    return set;
}

// Finds values such as NaN, for which one read cannot stand for the whole group.
bool holdsSelfUnequal(const StyleValuesSet& set)
{
    for (const auto& value : set.values())
        if (!value->equals(*value))
            return true;
    return false;
}

StyleValuesSet unionOverGroups(const std::vector<StyleReadGroup>& groups, const AbsStyleBasicExec& reader)
{
    StyleValuesSet set;
    for (const StyleReadGroup& group : groups) {
        std::optional<StyleValuesSet> values = reader.exec(group.first);
        if (!values)
            continue;
        set.addAll(*values);
        // Equal values merge in the set, so one read normally speaks for the group. A NaN does not
        // merge with another, so a second member is read to show more than one value; further
        // members would not change that answer.
        if (group.second && holdsSelfUnequal(*values))
            if (std::optional<StyleValuesSet> again = reader.exec(group.second))
                set.addAll(*again);
    }
    return set;
}

// The pointers are borrowed and stay valid only as long as the targets hold their owners.
std::vector<const DocElement*> elementsOf(const StyleTargets& targets)
{
    std::vector<const DocElement*> elements;
    elements.reserve(targets.size());
    for (const auto& target : targets)
        elements.push_back(target.get());
    return elements;
}

struct ReadCache {
    struct Entry {
        const Tooltip* tip;
        std::weak_ptr<Tooltip> alive; // a state that died gives its address to no later entry
        int32_t level;
        std::shared_ptr<AbsActionAgent> agent;
    };
    // Counts the living scopes; only the step from 0 to 1 takes a number, and only the step back
    // to 0 clears the entries.
    int depth = 0;
    uint64_t number = 0;
    // Survives the end of a scope, so numbers do not repeat: the first outermost scope gets 1, a
    // nested one still sees 1, none living gives 0, and the next gets 2.
    uint64_t lastNumber = 0;
    std::vector<Entry> entries;
};

ReadCache& readCache()
{
    static ReadCache cache;
    return cache;
}

} // namespace

void StyleReadGrouping::add(const DocElement* element)
{
    const auto* abs = element && element->isToken() ? static_cast<const AbsToken*>(element) : nullptr;
    // Such an element gets a group of its own and leaves the last key alone, so a run of one style
    // goes on after it.
    if (!abs || !abs->isVisibleToken()) {
        groups_.push_back({ element });
        return;
    }
    const auto* token = static_cast<const VisibleToken*>(abs);
    // Styles are compared by address, which relies on their being interned. The paragraph flag
    // keeps a paragraph and another token apart even when they share a style.
    const Key key { token->textStyle().get(), token->isParag() };
    size_t group = 0;
    if (last_ && last_->first == key) {
        group = last_->second;
    } else {
        // The size is the index the new group is about to take, standalone groups included; for a
        // known key the stored index comes back instead. With styles A A B A, the fourth token
        // misses the last key B and finds group 0 through the map.
        const auto [at, added] = groupOf_.try_emplace(key, groups_.size());
        if (added) {
            groups_.push_back({ element });
            last_ = { key, at->second };
            return;
        }
        group = at->second;
        last_ = { key, group };
    }
    // Only a second member is remembered; later ones add nothing to a read.
    if (!groups_[group].second)
        groups_[group].second = element;
}

std::vector<StyleReadGroup> groupedByStyle(const std::vector<const DocElement*>& elements)
{
    StyleReadGrouping grouping;
    for (const DocElement* element : elements)
        grouping.add(element);
    return grouping.take();
}

StyleReadScope::StyleReadScope()
{
    ReadCache& cache = readCache();
    if (cache.depth++ == 0)
        cache.number = ++cache.lastNumber;
}

StyleReadScope::~StyleReadScope()
{
    ReadCache& cache = readCache();
    if (--cache.depth == 0) {
        // Releases the kept agents, and with them their hold on the targets.
        cache.entries.clear();
        cache.number = 0;
    }
}

uint64_t StyleReadScope::current()
{
    return readCache().number;
}

std::shared_ptr<AbsActionAgent> StyleReadScope::agent(Tooltip& tip, int32_t level)
{
    ReadCache& cache = readCache();
    // Outside a scope each call makes a new agent, which is not told to keep what it finds.
    if (cache.depth == 0)
        return tip.styleAgent(level);
    for (const ReadCache::Entry& entry : cache.entries)
        if (entry.tip == &tip && entry.level == level && !entry.alive.expired())
            return entry.agent;
    std::shared_ptr<AbsActionAgent> made = tip.styleAgent(level);
    // Must be set before the first query, or the span agent would group its range again on the
    // next one.
    if (made)
        made->keepFound();
    // A null agent is stored too, so a level without one is not asked for again in this scope.
    cache.entries.push_back({ &tip, tip.sharedTip(), level, made });
    return made;
}

std::shared_ptr<AbsActionAgent> partLevelAgent(int32_t level, const QList<CoreBook*>& books, const QList<Part*>& parts,
                                               const QList<CorePage*>& pages)
{
    switch (level) {
    case 1: return std::make_shared<StyleBookActionAgent>(heldTargets(books));
    case 2: return std::make_shared<StylePartActionAgent>(heldTargets(parts));
    case 5: return std::make_shared<StylePageActionAgent>(heldTargets(pages));
    default: return nullptr;
    }
}

StyleValuesSet AbsActionAgent::styleSet(const AbsStyleBasicExec& reader) const
{
    return unionOver(elementsOf(targets_), reader);
}

StyleValuesSet StyleParagActionAgent::styleSet(const AbsStyleBasicExec& reader) const
{
    // The targets are fixed at construction, so one grouping serves every query, with or without
    // keepFound. It reflects the styles at the first query, so the agent must not be used for
    // reading after those change.
    if (!groups_)
        groups_ = groupedByStyle(elementsOf(targets()));
    return unionOverGroups(*groups_, reader);
}

void StyleBookActionAgent::execGraphStylePageOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                                                        Tooltip& tip)
{
    tip.execOnList(GraphStylePageOperationComposite::bookGraphStylePageOperations(
        targets(), value, exec, tip.sharedTip()));
}

void StyleBookActionAgent::execGraphStylePartOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                                                        Tooltip& tip, bool shift)
{
    tip.execOnList(GraphStylePartOperationComposite::bookGraphStylePartOperations(
        targets(), value, exec, tip.sharedTip(), shift));
}

void StyleBookActionAgent::execTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                                                   Tooltip& tip, bool shift, bool cache)
{
    tip.execOnList(std::make_shared<BookTextStyleOperationComposite>(
        targets(), value, exec, tip.sharedTip(), shift, cache));
}

void StylePartActionAgent::execGraphStylePartOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                                                        Tooltip& tip, bool shift)
{
    tip.execOnList(GraphStylePartOperationComposite::partGraphStylePartOperations(
        targets(), value, exec, tip.sharedTip(), shift));
}

void StylePartActionAgent::execTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                                                   Tooltip& tip, bool shift, bool cache)
{
    tip.execOnList(std::make_shared<PartTextStyleOperationComposite>(
        targets(), value, exec, tip.sharedTip(), shift, cache));
}

void StylePageActionAgent::execGraphStylePageOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                                                        Tooltip& tip)
{
    tip.execOnList(GraphStylePageOperationComposite::pageGraphStylePageOperations(
        targets(), value, exec, tip.sharedTip()));
}

// Shift and cache are ignored, as the paragraph builder takes neither.
void StyleParagActionAgent::execTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                                                    Tooltip& tip, bool, bool)
{
    tip.execOnList(AbsTextStyleOperationComposite::paragTextStyleOperations(
        targets(), value, std::move(exec), tip.sharedTip()));
}

void StyleSpanActionAgent::execTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                                                   Tooltip& tip, bool, bool)
{
    // Without a range sub-state there is no text to work on, and nothing is run.
    if (spanTip_)
        tip.execOnList(AbsTextStyleOperationComposite::spanTextStyleOperations(
            value, std::move(exec), tip.sharedTip(), spanTip_));
}

StyleValuesSet StyleSpanActionAgent::styleSet(const AbsStyleBasicExec& reader) const
{
    if (!spanTip_)
        return {};
    // Unless the agent was told to keep its finds, the range is walked again on each query, so a
    // moved selection is read as it now stands.
    if (!groups_ || !keepsFound())
        groups_ = spanTip_->spanGroups();
    return unionOverGroups(*groups_, reader);
}

} // namespace varnel
