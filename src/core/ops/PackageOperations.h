#pragma once

#include "ops/Operation.h"

#include <QString>

#include <memory>
#include <optional>

namespace varnel {

class AbsAppPackagePanel;
class AbsAppRootPanel;
class CompositeOperation;
class CoreBook;
class FileDesc;
class PackageBuilder;

// The commands on the set of open packages (open, new, close, switch), the design-aid toggles and
// the page import all work on the root panel: they paint its active book panel and refresh its
// window. The package commands and the toggles run once through exec and are never recorded, so
// undo and redo never reach them (their mid hooks for those do nothing) and they never make a
// package count as modified. They point at the panels without owning them (the root panel owns
// its package panels), all but the close, which holds the panel it takes out until it is dropped.
class AbsRootPanelperation : public Operation {
public:
    // The active book panel of the root panel's active package panel; none without one.
    AbsAppBookPanel* bookPanel() const override;
    // The root panel's main window.
    AbsAppMainWindow* win() const override;
    void midRedo() override {}
    void midUndo() override {}

    AbsAppRootPanel* rootPanel() const { return rootPanel_; }

protected:
    explicit AbsRootPanelperation(AbsAppRootPanel* rootPanel)
        : rootPanel_(rootPanel)
    {
    }

private:
    AbsAppRootPanel* rootPanel_;
};

// Opens a package into a new package panel (from a file, or new): the first book shown, every
// book's views fitted to their book, the first book's view loaded and re-fitted. A builder
// without a package (a file that did not read) stops it at once: nothing is added or changed.
class AbsAddPackageOperation : public AbsRootPanelperation {
public:
    void midExec() override;
    // The whole active book panel, when there is one.
    void repaintFX_POST() override;

    // The builder of the run; it holds a package exactly when the file was read.
    const std::shared_ptr<PackageBuilder>& builder() const { return builder_; }
    AbsAppPackagePanel* packagePanel() const { return packagePanel_.get(); }

protected:
    using AbsRootPanelperation::AbsRootPanelperation;
    // The builder whose package is to be shown.
    virtual std::shared_ptr<PackageBuilder> buildPackage() = 0;

private:
    std::shared_ptr<PackageBuilder> builder_;
    std::shared_ptr<AbsAppPackagePanel> packagePanel_;
};

// Reads a document file once, through the package builder and the hardened reader; a failure is
// the reader's coded entry (or E011) and changes nothing.
class AddVnlPackageOperation final : public AbsAddPackageOperation {
public:
    AddVnlPackageOperation(AbsAppRootPanel* rootPanel, std::optional<QString> file, std::shared_ptr<FileDesc> fileDesc);

    const std::optional<QString>& file() const { return file_; }
    const std::shared_ptr<FileDesc>& fileDesc() const { return fileDesc_; }
    QString shortName() const override { return QStringLiteral("AddVnlPackageOperation"); }

protected:
    std::shared_ptr<PackageBuilder> buildPackage() override;

private:
    std::optional<QString> file_;
    std::shared_ptr<FileDesc> fileDesc_;
};

class NewPackageOperation final : public AbsAddPackageOperation {
public:
    NewPackageOperation(AbsAppRootPanel* rootPanel, std::shared_ptr<PackageBuilder> presetBuilder);
    QString shortName() const override { return QStringLiteral("NewPackageOperation"); }

protected:
    std::shared_ptr<PackageBuilder> buildPackage() override { return presetBuilder_; }

private:
    std::shared_ptr<PackageBuilder> presetBuilder_;
};

// Closes the active package; the panel at the first place of the list (the most recently
// activated of the rest) is shown next. Nothing without an active package.
class ClosePackageOperation final : public AbsRootPanelperation {
public:
    explicit ClosePackageOperation(AbsAppRootPanel* rootPanel);

    void midExec() override;
    // Paints the next package's book panel, only when there is one.
    void drawFX() override;

    AbsAppPackagePanel* closingPanel() const { return closingPanel_.get(); }
    AbsAppPackagePanel* nextPanel() const { return nextPanel_; }
    QString shortName() const override { return QStringLiteral("ClosePackageOperation"); }

private:
    std::shared_ptr<AbsAppPackagePanel> closingPanel_;
    AbsAppPackagePanel* nextPanel_ = nullptr;
};

// Shows another open package; the scroll bars keep their values. Nothing without an active
// package or a target.
class SwitchPackageOperation final : public AbsRootPanelperation {
public:
    SwitchPackageOperation(AbsAppRootPanel* rootPanel, AbsAppPackagePanel* target);

    void midExec() override;

    AbsAppPackagePanel* targetPanel() const { return target_; }
    AbsAppPackagePanel* previousPanel() const { return previous_; }
    QString shortName() const override { return QStringLiteral("SwitchPackageOperation"); }

private:
    AbsAppPackagePanel* target_;
    AbsAppPackagePanel* previous_;
};

// --- the design aids: one switch of the main window each, the same for every package ---
class AbsDesignActionOperation : public AbsRootPanelperation {
public:
    void midExec() override;
    // The whole active book panel, when there is one.
    void repaintFX_POST() override;

protected:
    using AbsRootPanelperation::AbsRootPanelperation;
    // The switch this toggle flips.
    virtual bool& flag(AbsAppMainWindow& window) const = 0;
};

#define VARNEL_DESIGN_TOGGLE(Name, field)                                                      \
    class Name final : public AbsDesignActionOperation {                                       \
    public:                                                                                    \
        explicit Name(AbsAppRootPanel* rootPanel)                                              \
            : AbsDesignActionOperation(rootPanel)                                              \
        {                                                                                      \
        }                                                                                      \
        QString shortName() const override { return QStringLiteral(#Name); }                  \
                                                                                               \
    protected:                                                                                 \
        bool& flag(AbsAppMainWindow& window) const override;                                   \
    };

VARNEL_DESIGN_TOGGLE(ToggleOutlineOperation, outline)
VARNEL_DESIGN_TOGGLE(ToggleParagMarkerOperation, paragMarker)
VARNEL_DESIGN_TOGGLE(TogglePartGuideOperation, partGuidline)
VARNEL_DESIGN_TOGGLE(TogglePaintChainOperation, chainLinks)

#undef VARNEL_DESIGN_TOGGLE

// Appends every page of another document file to the book active when it was built, as one
// recorded step that modifies the document. The file is read once, by the first run; its pages
// are used as they are (not copied), after fresh identifiers for every page and part, with the
// chain links of each source book re-pointed (so the same file imported twice, or the package's
// own file, keeps identifiers unique). Undo takes the pages out again (the last first), redo puts
// the same pages back; each run lays out and re-fits the active view once, not once per page.
class AddPagesFromBookOperation final : public AbsRootPanelperation {
public:
    AddPagesFromBookOperation(std::shared_ptr<TooltipI> tip, std::shared_ptr<FileDesc> fileDesc, AbsAppRootPanel* rootPanel);
    ~AddPagesFromBookOperation() override;

    void midExec() override;
    void midRedo() override;
    void midUndo() override;
    void repaintFX_PRE() override {}
    // The whole active book panel.
    void repaintFX_POST() override;
    // Kept in the file: an import asks to be saved.
    bool modifiesDocument() const override { return true; }

    const std::shared_ptr<CompositeOperation>& pasteComposite() const { return pasteComposite_; }
    const std::shared_ptr<PackageBuilder>& sourceBuilder() const { return sourceBuilder_; }
    CoreBook* targetBook() const { return targetBook_.get(); }
    QString shortName() const override { return QStringLiteral("AddPagesFromBookOperation"); }

private:
    // The composite's hook with the view of the page steps' panel held, then that view laid out
    // once (the active view is refitActiveView's).
    void runPastes(void (Operation::*run)());
    // The active view loads its pages, re-fits and sets its scroll bars.
    void refitActiveView() const;

    std::shared_ptr<TooltipI> tip_;
    std::shared_ptr<FileDesc> fileDesc_;
    std::shared_ptr<CompositeOperation> pasteComposite_;
    std::shared_ptr<CoreBook> targetBook_;
    std::shared_ptr<PackageBuilder> sourceBuilder_;
};

} // namespace varnel
