#include "ops/ScriptSupport.h"

#include "common/FakePlatformImage.h"
#include "file/ArchiveReading.h"
#include "select/TipFixtures.h"

#include "doc/Cell.h"
#include "doc/CompPart.h"
#include "file/PackageBuilder.h"
#include "tools/Tool.h"
#include "view/BookAdapter.h"

#include <algorithm>
#include <map>
#include <string>

namespace varnel::testing {

// --- the package ---

ScriptPackage::ScriptPackage()
    : packagePanel_(std::make_unique<RecordingPackagePanel>(view.journal, &view.window))
    , opMan(*packagePanel_->opMan())
{
}

QByteArray ScriptPackage::savedContent()
{
    const QString path = saves_.path() + QStringLiteral("/save-%1.vnl").arg(++saveCount_);
    PackageBuilder builder(package(), openedFrom_, !openedFrom_);
    if (!builder.saveToFileZip(FileDesc::newDesc(path)))
        return {};
    return entryBytes(path, QStringLiteral("content.xml")).value_or(QByteArray());
}

RecordingPackagePanel& ScriptPackage::packagePanel()
{
    if (!panelsMade_) {
        panelsMade_ = true;
        packagePanel_->package(package());
        for (const auto& book : package()->books())
            packagePanel_->AbsAppPackagePanel::insertBookPanel(
                std::make_shared<RecordingPanel>(view.journal, book->name(), book), -1);
        if (!packagePanel_->bookPanels().isEmpty())
            packagePanel_->AbsAppPackagePanel::activateBookPanel(*packagePanel_->bookPanels().front());
    }
    return *packagePanel_;
}

FakeTool& ScriptPackage::bookTool()
{
    AbsAppBookPanel* active = packagePanel().activeBookPanel();
    if (!bookTool_)
        bookTool_ = std::make_unique<FakeTool>(view.journal, active);
    bookTool_->panel = active;
    return *bookTool_;
}

PathTool& ScriptPackage::pathTool()
{
    if (!pathTool_)
        pathTool_ = std::make_shared<PathTool>(&view.tool, opMan);
    return *pathTool_;
}

void ScriptPackage::macro(void (Tooltip::*command)(), const std::function<bool()>& done)
{
    // Each run is one press; a press that changes nothing ends the presses.
    while (!done()) {
        AbsAppBookPanel* active = packagePanel().activeBookPanel();
        if (!active)
            return;
        Journal journal;
        StandInStates states(journal);
        const auto adapter = BookAdapter::pageViewAdapter(*active);
        const auto tool = Tool::make(adapter.get(), states);
        const int32_t before = opMan.topIndex();
        (tool->current()->*command)();
        if (opMan.topIndex() == before)
            return;
    }
}

void ScriptPackage::undoAll()
{
    macro(&Tooltip::undoAllAction, [this] { return opMan.topIndex() == -1; });
}

void ScriptPackage::redoAll()
{
    macro(&Tooltip::redoAllAction, [this] { return opMan.topIndex() == opMan.topMost(); });
}

void ScriptPackage::reflowAll()
{
    for (const auto& book : package()->books())
        book->shift33();
}

std::shared_ptr<AbsPlatformImage> rehome(const AbsPlatformImage& picture)
{
    const auto* fake = dynamic_cast<const FakePlatformImage*>(&picture);
    return fake ? std::make_shared<FakePlatformImage>(fake->picture) : nullptr;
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

struct Family {
    std::vector<ScriptStep> steps;
    bool apart = false;
};

std::map<std::string, Family>& families()
{
    static std::map<std::string, Family> registered;
    return registered;
}

} // namespace

ScriptSteps::ScriptSteps(const char* family, std::vector<ScriptStep> steps, bool apart)
{
    auto& into = families()[family];
    into.steps.insert(into.steps.end(), steps.begin(), steps.end());
    into.apart = into.apart || apart;
}

std::vector<ScriptStep> ScriptSteps::all()
{
    std::vector<ScriptStep> steps;
    for (const auto& [name, family] : families())
        if (!family.apart)
            steps.insert(steps.end(), family.steps.begin(), family.steps.end());
    return steps;
}

std::vector<ScriptStep> ScriptSteps::named(const std::vector<std::string>& names)
{
    std::vector<ScriptStep> steps;
    for (const auto& name : names)
        for (const auto& [family, registered] : families())
            for (const auto& step : registered.steps)
                if (name == step.name)
                    steps.push_back(step);
    return steps;
}

std::vector<ScriptStep> ScriptSteps::of(const std::vector<std::string>& names)
{
    std::vector<ScriptStep> steps;
    for (const auto& name : names)
        if (const auto it = families().find(name); it != families().end())
            steps.insert(steps.end(), it->second.steps.begin(), it->second.steps.end());
    return steps;
}

// --- the script ---

Script::Script(ScriptPackage& package, uint32_t seed, std::vector<ScriptStep> steps)
    : p_(package)
    , rng_(seed)
    , steps_(std::move(steps))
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

bool Script::step(const std::string& name)
{
    for (const ScriptStep& chosen : steps_)
        if (name == chosen.name) {
            const bool acted = chosen.run(*this);
            if (acted)
                ran_.emplace_back(chosen.name);
            return acted;
        }
    return false;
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
