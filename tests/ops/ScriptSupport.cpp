#include "ops/ScriptSupport.h"

#include "file/ArchiveReading.h"

#include "doc/Cell.h"
#include "doc/CompPart.h"
#include "file/PackageBuilder.h"

#include <algorithm>
#include <map>
#include <string>

namespace varnel::testing {

// --- the package ---

QByteArray ScriptPackage::savedContent()
{
    const QString path = saves_.path() + QStringLiteral("/save-%1.vnl").arg(++saveCount_);
    PackageBuilder builder(package(), openedFrom_, !openedFrom_);
    if (!builder.saveToFileZip(FileDesc::newDesc(path)))
        return {};
    return entryBytes(path, QStringLiteral("content.xml")).value_or(QByteArray());
}

void ScriptPackage::reflowAll()
{
    for (const auto& book : package()->books())
        book->shift33();
}

std::vector<Cell*> cellsIn(DocComposite& root)
{
    std::vector<Cell*> found;
    for (const auto& child : root.children()->iterator()) {
        if (auto* cell = dynamic_cast<Cell*>(child.get()))
            found.push_back(cell);
        else if (auto* group = dynamic_cast<CompPart*>(child.get()))
            for (Cell* c : cellsIn(*group))
                found.push_back(c);
    }
    return found;
}

// --- the step table ---

namespace {

std::map<std::string, std::vector<ScriptStep>>& families()
{
    static std::map<std::string, std::vector<ScriptStep>> registered;
    return registered;
}

} // namespace

ScriptSteps::ScriptSteps(const char* family, std::vector<ScriptStep> steps)
{
    auto& into = families()[family];
    into.insert(into.end(), steps.begin(), steps.end());
}

std::vector<ScriptStep> ScriptSteps::all()
{
    std::vector<ScriptStep> steps;
    for (const auto& [family, own] : families())
        steps.insert(steps.end(), own.begin(), own.end());
    return steps;
}

// --- the script ---

Script::Script(ScriptPackage& package, uint32_t seed)
    : p_(package)
    , rng_(seed)
    , steps_(ScriptSteps::all())
{
}

bool Script::step()
{
    const ScriptStep& drawn = steps_[static_cast<size_t>(pick(static_cast<int>(steps_.size())))];
    const bool acted = drawn.run(*this);
    if (acted)
        ran_.emplace_back(drawn.name);
    return acted;
}

int Script::pick(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(rng_);
}

void Script::run(std::shared_ptr<Operation> op)
{
    p_.opMan.exec(std::move(op));
}

std::vector<std::shared_ptr<CoreBook>> Script::books() const
{
    const auto list = p_.package()->books();
    return {list.begin(), list.end()};
}

std::vector<std::shared_ptr<CorePage>> Script::pages() const
{
    std::vector<std::shared_ptr<CorePage>> all;
    for (const auto& book : books())
        for (const auto& page : book->pages())
            all.push_back(page);
    return all;
}

std::vector<std::shared_ptr<Part>> Script::parts() const
{
    std::vector<std::shared_ptr<Part>> all;
    for (const auto& page : pages())
        for (const auto& child : page->children()->iterator())
            if (auto part = std::dynamic_pointer_cast<Part>(child))
                all.push_back(std::move(part));
    return all;
}

std::vector<Cell*> Script::topCells() const
{
    std::vector<Cell*> tops;
    for (const auto& page : pages())
        for (Cell* c : cellsIn(*page))
            if (!c->prevCell())
                tops.push_back(c);
    return tops;
}

template <class T>
StyleTargets Script::half(const std::vector<std::shared_ptr<T>>& all)
{
    StyleTargets chosen;
    for (const auto& element : all)
        if (pick(2) == 0)
            chosen.push_back(element);
    return chosen;
}

StyleTargets Script::someParts()
{
    return half(parts());
}

StyleTargets Script::somePages()
{
    return half(pages());
}

std::shared_ptr<CoreBook> Script::someBook()
{
    const auto all = books();
    return all.empty() ? nullptr : all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
}

} // namespace varnel::testing
