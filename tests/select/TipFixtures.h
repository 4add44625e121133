#pragma once

#include "common/ViewBooks.h"
#include "ops/OpsFixtures.h"

#include "geom/RectDouble.h"
#include "ops/ChangeTipOperation.h"
#include "ops/OperationKinds.h"
#include "ops/OperationsManager.h"
#include "select/MouseHandler.h"
#include "select/Selection.h"
#include "select/Tooltip.h"
#include "tools/Tool.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/CoreInputEvent.h"
#include "view/BookAdapter.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

namespace varnel::testing {

// The root panel answers the window; the package panel between it and the book panel holds the
// undo list.
class JournalRoot final : public AbsAppRootPanel {
public:
    explicit JournalRoot(AbsAppMainWindow* w)
        : window(w)
    {
    }
    AbsAppMainWindow* win() const override { return window; }

    AbsAppMainWindow* window;
};

// A package panel whose new book panels come from makes, when a test sets it.
class JournalPackPanel final : public AbsAppPackagePanel {
public:
    std::shared_ptr<AbsAppBookPanel> makeBookPanel() override { return makes ? makes() : nullptr; }
    std::function<std::shared_ptr<AbsAppBookPanel>()> makes;
};

// A book panel that notes what is queued in it and each paint of its pending area, with a
// canvas of the given size (none unless given).
class JournalBookPanel final : public AbsAppBookPanel {
public:
    explicit JournalBookPanel(Journal& journal, double canvasW = 0, double canvasH = 0)
        : journal_(journal)
        , canvasW_(canvasW)
        , canvasH_(canvasH)
    {
    }
    double bookCanvas_w() const override { return canvasW_; }
    double bookCanvas_h() const override { return canvasH_; }
    using AbsAppBookPanel::repaint;
    void repaint(const RectDouble& rect) override { journal_.note(QStringLiteral("dirty ") + rect.rectString()); }
    void repaint() override { journal_.note(QStringLiteral("dirty all")); }
    void paintCanvas_FX() override { journal_.note(QStringLiteral("paint")); }
    QString shortName() const override { return QStringLiteral("JournalBookPanel"); }

private:
    Journal& journal_;
    double canvasW_;
    double canvasH_;
};

// A recording stand-in for a concrete state: it notes each hook as "<name> <hook>", overrides
// nothing else, and returns to escapeTo on Escape. Over Selection it keeps the base's press
// re-dispatch, drag and release; over Tooltip a press runs onPress.
template <class Base>
class Recording : public Base {
public:
    Recording(Journal& journal, QString name)
        : journal_(journal)
        , name_(std::move(name))
    {
    }

    void activate() override { note("activate"); }
    void deactivate() override { note("deactivate"); }
    void takeFocus() override { note("takeFocus"); }
    void loseFocus() override { note("loseFocus"); }
    using Base::repaint;
    void repaint() override { note("repaint"); }
    std::shared_ptr<Tooltip> parentPrimaryTip() const override { return escapeTo.lock(); }
    void mousePressed(double x, double y, const CoreMouseEvent& event) override
    {
        note("press");
        if constexpr (std::is_base_of_v<Selection, Base>)
            Base::mousePressed(x, y, event);
        else if (onPress)
            onPress();
    }
    void mouseDragged(double x, double y, const CoreMouseEvent& event) override
    {
        if constexpr (std::is_base_of_v<Selection, Base>)
            Base::mouseDragged(x, y, event);
        else
            note("drag");
    }
    void mouseReleased(double x, double y, const CoreMouseEvent& event) override
    {
        if constexpr (std::is_base_of_v<Selection, Base>)
            Base::mouseReleased(x, y, event);
        else
            note("release");
    }

    QString shortName() const override { return name_; }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

    std::weak_ptr<Tooltip> escapeTo;
    std::function<void()> onPress;

protected:
    void note(const char* hook) const { journal_.note(name_ + QLatin1Char(' ') + QLatin1String(hook)); }

private:
    Journal& journal_;
    QString name_;
};

using StandInTip = Recording<Tooltip>;
using StandInSelection = Recording<Selection>;

// A view-only step that notes its runs; what a stand-in state records for a press.
class NoteOperation final : public ViewOperation {
public:
    NoteOperation(std::shared_ptr<TooltipI> tip, Journal& journal, QString name)
        : ViewOperation(std::move(tip))
        , journal_(journal)
        , name_(std::move(name))
    {
    }
    void midExec() override { journal_.note(name_ + QStringLiteral(" exec")); }
    void midUndo() override { journal_.note(name_ + QStringLiteral(" undo")); }
    QString shortName() const override { return QStringLiteral("NoteOperation"); }

private:
    Journal& journal_;
    QString name_;
};

// The path tool's stand-in: its own sub-tool switches record one step, and only when the sub-tool
// changes.
class StandInPath final : public Recording<Tooltip> {
public:
    enum class Sub { line, quad, cubic };

    StandInPath(Journal& journal)
        : Recording<Tooltip>(journal, QStringLiteral("path"))
    {
    }
    void activateBezier() override { choose(Sub::cubic); }
    void activatePoly() override { choose(Sub::line); }
    void activateQuad() override { choose(Sub::quad); }
    bool isPathTool() const override { return true; }

    Sub sub = Sub::line;

private:
    class SubToolOperation final : public ViewOperation {
    public:
        SubToolOperation(std::shared_ptr<StandInPath> path, Sub to)
            : ViewOperation(path)
            , path_(std::move(path))
            , from_(path_->sub)
            , to_(to)
        {
        }
        void midExec() override { path_->sub = to_; }
        void midUndo() override { path_->sub = from_; }
        QString shortName() const override { return QStringLiteral("SubToolOperation"); }

    private:
        std::shared_ptr<StandInPath> path_;
        Sub from_;
        Sub to_;
    };

    void choose(Sub to)
    {
        if (to == sub)
            return;
        if (OperationsManager* manager = opMan())
            manager->exec(std::make_shared<SubToolOperation>(
                std::static_pointer_cast<StandInPath>(sharedTip()), to));
    }
};

// Makes the seven states of each tool: a recording default state and stand-ins for the creation
// tools and the reading-line guide. The default state's press records one NoteOperation.
class StandInStates final : public ToolStateFactory {
public:
    explicit StandInStates(Journal& journal)
        : journal_(journal)
    {
    }
    ToolStates newStates(Tool&) override
    {
        auto def = std::make_shared<StandInTip>(journal_, QStringLiteral("default"));
        StandInTip* raw = def.get();
        def->onPress = [raw, this] {
            if (OperationsManager* manager = raw->opMan())
                manager->exec(std::make_shared<NoteOperation>(raw->sharedTip(), journal_, QStringLiteral("band")));
        };
        ToolStates s;
        s.defaultTip = def;
        s.textBoxTool = std::make_shared<StandInTip>(journal_, QStringLiteral("textBox"));
        s.rectangleTool = std::make_shared<StandInTip>(journal_, QStringLiteral("rectangle"));
        s.lineTool = std::make_shared<StandInTip>(journal_, QStringLiteral("line"));
        s.ellipseTool = std::make_shared<StandInTip>(journal_, QStringLiteral("ellipse"));
        s.eyeHelperTool = std::make_shared<StandInTip>(journal_, QStringLiteral("eyeHelper"));
        s.pathTool = std::make_shared<StandInPath>(journal_);
        return s;
    }

private:
    Journal& journal_;
};

// The names of the commands a manager has recorded, in order.
inline QStringList recordedNames(const OperationsManager& manager)
{
    QStringList names;
    for (const auto& op : manager.operations())
        names.append(op->shortName());
    return names;
}

// A book panel inside a package panel inside the root panel of a window, each adapter with a real
// tool over stand-in states. The journal starts empty.
struct TipRig {
    TipRig()
        : window(journal)
        , root(std::make_shared<JournalRoot>(&window))
        , pack(std::make_shared<JournalPackPanel>())
        , panel(std::make_shared<JournalBookPanel>(journal))
    {
        pack->parent(root.get());
        panel->parent(pack.get());
        panel->toolFactory(std::make_shared<ToolFactory>(std::make_shared<StandInStates>(journal)));
        AbsAppBookPanel::newBookPanelFor(*panel, makeViewBook({}));
        journal.clear();
    }
    ~TipRig()
    {
        panel->parent(nullptr);
        pack->parent(nullptr);
    }

    Tool& tool() const { return *dynamic_cast<Tool*>(panel->activeAdapter()->tool()); }
    OperationsManager& opMan() const { return *pack->opMan(); }
    Tooltip& current() const { return *tool().current(); }
    QStringList recorded() const { return recordedNames(opMan()); }

    Journal journal;
    RecordingWindow window;
    std::shared_ptr<JournalRoot> root;
    std::shared_ptr<JournalPackPanel> pack;
    std::shared_ptr<JournalBookPanel> panel;
};

inline CoreMouseEvent anyPress()
{
    return CoreMouseEvent{};
}

} // namespace varnel::testing
