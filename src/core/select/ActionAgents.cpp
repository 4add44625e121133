#include "select/ActionAgents.h"

#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "doc/Part.h"
#include "select/Tooltip.h"

namespace varnel {

namespace {

StyleValuesSet unionOver(const std::vector<const DocElement*>& elements, const AbsStyleBasicExec& reader)
{
    StyleValuesSet set;
    for (const DocElement* element : elements)
        if (std::optional<StyleValuesSet> values = reader.exec(element))
            set.addAll(*values);
    return set;
}

} // namespace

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
    std::vector<const DocElement*> elements;
    elements.reserve(targets_.size());
    for (const auto& target : targets_)
        elements.push_back(target.get());
    return unionOver(elements, reader);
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

void StyleParagActionAgent::execTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                                                    Tooltip& tip, bool, bool)
{
    tip.execOnList(AbsTextStyleOperationComposite::paragTextStyleOperations(
        targets(), value, std::move(exec), tip.sharedTip()));
}

void StyleSpanActionAgent::execTextStyleOperations(const ExecValue& value, std::shared_ptr<AbsDeriveExec> exec,
                                                   Tooltip& tip, bool, bool)
{
    if (spanTip_)
        tip.execOnList(AbsTextStyleOperationComposite::spanTextStyleOperations(
            value, std::move(exec), tip.sharedTip(), spanTip_));
}

StyleValuesSet StyleSpanActionAgent::styleSet(const AbsStyleBasicExec& reader) const
{
    return spanTip_ ? unionOver(spanTip_->spanTokens(), reader) : StyleValuesSet();
}

} // namespace varnel
