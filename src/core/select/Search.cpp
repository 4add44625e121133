#include "select/Search.h"

#include "doc/Cell.h"
#include "doc/Conditions.h"
#include "doc/Search.h"

namespace varnel {

std::shared_ptr<Cell> Search::findCell(DocComposite& root, const QString& id)
{
    const DepthCondition limit(5);
    const AndCondition match(ElementKindCondition::of<Cell>(), std::make_shared<IdCondition>(id));
    SearchResults results;
    root.search(limit, match, results);
    return std::dynamic_pointer_cast<Cell>(results.first());
}

} // namespace varnel
