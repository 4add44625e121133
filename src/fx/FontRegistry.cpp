#include "FontRegistry.h"

namespace varnel {

namespace {

std::unique_ptr<FontRegistry>& slot()
{
    static std::unique_ptr<FontRegistry> registry;
    return registry;
}

} // namespace

FontRegistry& FontRegistry::instance()
{
    auto& registry = slot();
    if (!registry)
        registry = std::make_unique<FontRegistry>();
    return *registry;
}

void FontRegistry::resetForTesting()
{
    // Keep the generation rising, so no manager mistakes a cache for a current one.
    const quint64 next = slot() ? slot()->generation() + 1 : 0;
    slot() = std::make_unique<FontRegistry>();
    slot()->generation_ = next;
}

} // namespace varnel
