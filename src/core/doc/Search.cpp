/*
 * Keeps search hits in the order they are added, drops null ones, and prints them one level
 * deeper.
 */
#include "doc/Search.h"

#include "doc/DocElement.h"

namespace varnel {

void SearchResults::add(std::shared_ptr<DocElement> e)
{
    if (e)
        list_.append(std::move(e));
}

void SearchResults::printChildren(TabbedStream& stream) const
{
    ++stream.level;
    for (const auto& e : list_)
        e->printLineCR(stream);
    --stream.level;
}

} // namespace varnel
