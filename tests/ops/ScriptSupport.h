#pragma once

#include "ops/BookFixtures.h"
#include "ops/OpsFixtures.h"
#include "ops/PathFixtures.h"

#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "ops/OperationsManager.h"
#include "ops/StyleOperations.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace varnel::testing {

// A package the random scripts run on, with the view and the undo list its commands go
// through; it saves itself to tell what its file would hold.
class ScriptPackage {
public:
    virtual ~ScriptPackage() = default;

    virtual std::shared_ptr<CorePackage> package() const = 0;
    // The content.xml of a save of the package as it is now; empty when the save fails.
    QByteArray savedContent();

    ShownView view;
    // The book commands' package panel: a recording panel per book of the package, made on first
    // use, the first one active. The commands link to it without owning it and never reach it
    // while the list dies.
    RecordingPackagePanel& packagePanel();
    // The tool of the book commands' view: it shows the active book panel of packagePanel.
    FakeTool& bookTool();
    // The path tool of the view, recording through opMan.
    PathTool& pathTool();
    OperationsManager opMan;
    // The text selections of the steps that run on the selection as the previous command left
    // it, one per chain, by the identifier of its first cell.
    std::map<QString, std::shared_ptr<FakeTextTip>> leftSelections;

protected:
    // Every cell reflowed in full, grouped ones too: undo reflows only the cells it touched, so
    // line breaks left from before would differ.
    void reflowAll();

    std::unique_ptr<RecordingPackagePanel> packagePanel_;
    std::unique_ptr<FakeTool> bookTool_;
    std::shared_ptr<PathTool> pathTool_;
    QTemporaryDir saves_;
    std::shared_ptr<FileDesc> openedFrom_; // none for a package made in this run
    int saveCount_ = 0;
};

class Script;

// One kind of command a script draws: it runs the command through the script's undo list, or
// answers false when the package holds nothing it could act on.
struct ScriptStep {
    const char* name;
    std::function<bool(Script&)> run;
};

// A family of script steps, registered by the file that holds them (one object at namespace
// scope): adding commands to the scripts is adding such a file. A family kept apart is drawn
// only by the scripts that ask for it by name.
class ScriptSteps {
public:
    ScriptSteps(const char* family, std::vector<ScriptStep> steps, bool apart = false);
    // Every step of the families not kept apart, families in name order, so a seed draws the
    // same commands whatever order the files were linked in.
    static std::vector<ScriptStep> all();
    // The steps of the families named, in that order.
    static std::vector<ScriptStep> of(const std::vector<std::string>& families);
};

// A seeded random script over one package: what its steps draw from and run through.
class Script {
public:
    Script(ScriptPackage& package, uint32_t seed, std::vector<ScriptStep> steps = ScriptSteps::all());

    // One randomly drawn step; false when it had nothing to act on.
    bool step();
    // The names of the steps that ran, in order, for a failure message.
    const std::vector<std::string>& ran() const { return ran_; }

    // A number in [0, n).
    int pick(int n);
    // One of things, drawn; none when there are none.
    template <class T>
    T* pickOf(const std::vector<T*>& things)
    {
        return things.empty() ? nullptr : things[static_cast<size_t>(pick(static_cast<int>(things.size())))];
    }
    void run(std::shared_ptr<Operation> op);

    ScriptPackage& package() { return p_; }
    ShownView& view() { return p_.view; }

    std::vector<std::shared_ptr<CoreBook>> books() const;
    // Every page of every book, in order.
    std::vector<std::shared_ptr<CorePage>> pages() const;
    // The parts placed on pages, each page's in order (the parts inside groups are not listed).
    std::vector<std::shared_ptr<Part>> parts() const;
    // The first cell of every chain on any page, also those inside groups.
    std::vector<Cell*> topCells() const;
    // About half of the parts, half of the pages, one book.
    StyleTargets someParts();
    StyleTargets somePages();
    std::shared_ptr<CoreBook> someBook();

private:
    template <class T>
    StyleTargets half(const std::vector<std::shared_ptr<T>>& all);

    ScriptPackage& p_;
    std::mt19937 rng_;
    std::vector<ScriptStep> steps_;
    std::vector<std::string> ran_;
};

// Every cell below root, also those inside groups, in document order.
std::vector<Cell*> cellsIn(DocComposite& root);

} // namespace varnel::testing
