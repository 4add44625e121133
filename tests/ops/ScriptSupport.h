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

namespace varnel {
class AbsPlatformImage;
class Tooltip;
} // namespace varnel

namespace varnel::testing {

// A package the random scripts run on, with the view and the undo list its commands go
// through; it saves itself to tell what its file would hold.
class ScriptPackage {
public:
    ScriptPackage();
    virtual ~ScriptPackage() = default;

    virtual std::shared_ptr<CorePackage> package() const = 0;
    // The content.xml of a save of the package as it is now; empty when the save fails.
    QByteArray savedContent();
    // Every cell reflowed in full, grouped ones too: undo reflows only the cells it touched, so
    // line breaks left from before would differ. Also the fresh layout the checks compare with.
    void reflowAll();

    ShownView view;

private:
    // Made before the list below refers into it; its book panels come on first use.
    std::unique_ptr<RecordingPackagePanel> packagePanel_;
    bool panelsMade_ = false;

public:
    // The book commands' package panel: a recording panel per book of the package, made on first
    // use, the first one active. The commands link to it without owning it and never reach it
    // while the list dies.
    RecordingPackagePanel& packagePanel();
    // The tool of the book commands' view: it shows the active book panel of packagePanel.
    FakeTool& bookTool();
    // The path tool of the view, recording through opMan.
    PathTool& pathTool();
    // The package panel's own undo list, which the macro commands reach through a view's tool.
    OperationsManager& opMan;
    // Macro Undo and Macro Redo as the commands run them: the current state of a tool on the
    // active book panel's view undoes (redoes) all. A book panel that an undone New Book (or a
    // redone Delete Book) takes out ends the tool's run there, so the command is given again on
    // the panel then active, as the user would, until the list is at its end.
    void undoAll();
    void redoAll();
    // The text selections of the steps that run on the selection as the previous command left
    // it, one per chain, by the identifier of its first cell.
    std::map<QString, std::shared_ptr<FakeTextTip>> leftSelections;

protected:
    std::unique_ptr<FakeTool> bookTool_;
    std::shared_ptr<PathTool> pathTool_;
    QTemporaryDir saves_;
    std::shared_ptr<FileDesc> openedFrom_; // none for a package made in this run
    int saveCount_ = 0;

private:
    void macro(void (Tooltip::*command)(), const std::function<bool()>& done);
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
    // The steps of any family with the names given, in that order.
    static std::vector<ScriptStep> named(const std::vector<std::string>& steps);
};

// A seeded random script over one package: what its steps draw from and run through.
class Script {
public:
    Script(ScriptPackage& package, uint32_t seed, std::vector<ScriptStep> steps = ScriptSteps::all());

    // One randomly drawn step; false when it had nothing to act on.
    bool step();
    // The script's step of that name; false when it had nothing to act on or there is none.
    bool step(const std::string& name);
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

// A copy's own picture over the same pixels, for the clipboard's snapshots and reads.
std::shared_ptr<AbsPlatformImage> rehome(const AbsPlatformImage& picture);

} // namespace varnel::testing
