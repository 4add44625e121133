/*
 * Answers the rule's query as a Bool, skipping ask without a facade.
 */
#include "ui/ExecUA.h"

#include "expr/Value.h"

namespace varnel {

std::shared_ptr<DataType> ExecUA::exec()
{
    return Bool::of(userActions_ && ask(*userActions_));
}

} // namespace varnel
