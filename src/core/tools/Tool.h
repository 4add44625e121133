#pragma once

#include "base/VnlObj.h"
#include "ops/ToolInterfaces.h"
#include "view/AdapterTool.h"

#include <functional>
#include <memory>

namespace varnel {

class AbsAppMainWindow;
class AbsClipboard;
class BookAdapter;
class OperationsManager;
class TextPressHandler;
class Tool;
class Tooltip;

// The states a tool switches between, made for it when it is built: the default state (the
// selection of the view's whole book) and one instance of each creation tool and of the
// reading-line guide. Only the default is required; a missing instance makes its switch do
// nothing.
struct ToolStates {
    std::shared_ptr<Tooltip> defaultTip;
    std::shared_ptr<Tooltip> textBoxTool;
    std::shared_ptr<Tooltip> rectangleTool;
    std::shared_ptr<Tooltip> lineTool;
    std::shared_ptr<Tooltip> ellipseTool;
    std::shared_ptr<Tooltip> eyeHelperTool;
    std::shared_ptr<Tooltip> pathTool;
};

// Makes the states of a new tool; the tool sets their tool link afterwards.
class ToolStateFactory {
public:
    virtual ~ToolStateFactory() = default;
    virtual ToolStates newStates(Tool& tool) = 0;
};

// The tool of one view adapter: it holds the one current state, which receives every query,
// command, key and pointer event of the view, and the states the user switches between. There
// is one slot, no stack: leaving a state always lands on the default state.
//
// Ownership: the adapter owns the tool; the tool owns its own states, the current state and the
// root of the current state's parent chain (a handle's owners are linked upward by plain
// pointers only, so once a save empties the undo list nothing else would keep the marquee of a
// current handle alive). The link back to the adapter is plain.
class Tool final : public CoreComponent, public ToolI, public AdapterToolI {
public:
    // A tool for the adapter with the states the factory makes; the default state is current. No
    // state is told anything yet.
    static std::shared_ptr<Tool> make(BookAdapter* adapter, ToolStateFactory& states);
    // Only for newClone: no states, no adapter.
    Tool();
    ~Tool() override;

    // --- the states ---
    Tooltip* current() const { return current_.get(); }
    const std::shared_ptr<Tooltip>& sharedCurrent() const { return current_; }
    std::shared_ptr<TooltipI> currentState() const override;
    const std::shared_ptr<Tooltip>& defaultTip() const { return states_.defaultTip; }
    const std::shared_ptr<Tooltip>& textBoxTool() const { return states_.textBoxTool; }
    const std::shared_ptr<Tooltip>& rectangleTool() const { return states_.rectangleTool; }
    const std::shared_ptr<Tooltip>& lineTool() const { return states_.lineTool; }
    const std::shared_ptr<Tooltip>& ellipseTool() const { return states_.ellipseTool; }
    const std::shared_ptr<Tooltip>& eyeHelperTool() const { return states_.eyeHelperTool; }
    const std::shared_ptr<Tooltip>& pathTool() const { return states_.pathTool; }
    BookAdapter* adapter() const { return adapter_; }

    // --- the text step of the default state's press ---
    // Makes the handler that tries to start a text selection; none until text editing supplies one.
    using TextHandlerFactory = std::function<std::shared_ptr<TextPressHandler>()>;
    void textHandlerFactory(TextHandlerFactory factory) { textHandlerFactory_ = std::move(factory); }
    std::shared_ptr<TextPressHandler> newTextHandler() const
    {
        return textHandlerFactory_ ? textHandlerFactory_() : nullptr;
    }

    // --- switching, not recorded ---
    // The state becomes current and gets this tool, then takeFocus, activate, repaint. The
    // previous state is not told; every caller pops first.
    void push(std::shared_ptr<Tooltip> state);
    // The current state is told repaint, loseFocus, deactivate; the default state becomes current
    // and is told nothing.
    void pop() override;
    // Nothing when the state is the very one current (or is no tool state); else pop, then push.
    void replaceWith(std::shared_ptr<TooltipI> tip) override;

    // --- switching, recorded: one step each, also a switch to the state already current ---
    // From the current state to the given one.
    void execChangeTipOperation(std::shared_ptr<Tooltip> state);
    // From the given state to the default state.
    void changeTipDefaultTipOp(std::shared_ptr<Tooltip> state);

    // --- the package's undo list ---
    // Each does nothing when there is nothing to undo or redo, or no list.
    void undoAction();
    void redoAction();
    void undoAllAction();
    void redoAllAction();
    // Whether a command in effect changes the file; false without a list.
    bool needSave() const;
    // Nothing to redo; true without a list.
    bool opManAtTop() const;

    // --- where the tool lives, looked up anew on every call; none where the chain breaks ---
    AbsAppBookPanel* bookPanel() const override;
    OperationsManager* opMan() const;
    AbsAppMainWindow* win() const;
    AbsClipboard* clipboard() const;

    // --- what the adapter asks ---
    AdapterTipI* currentTip() const override;
    // The root of the current state's parent chain paints itself.
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;

    QString shortName() const override { return QStringLiteral("Tool"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<Tool>(); }

private:
    void setCurrent(std::shared_ptr<Tooltip> state);
    void record(std::shared_ptr<Tooltip> from, std::shared_ptr<Tooltip> to);

    BookAdapter* adapter_ = nullptr;
    ToolStates states_;
    std::shared_ptr<Tooltip> current_;
    std::shared_ptr<Tooltip> currentRoot_;
    TextHandlerFactory textHandlerFactory_;
};

// What a book panel hands its adapters: each adapter gets a new tool with fresh states.
class ToolFactory final : public AdapterToolFactory {
public:
    explicit ToolFactory(std::shared_ptr<ToolStateFactory> states);
    std::shared_ptr<AdapterToolI> newTool(BookAdapter& adapter) override;

private:
    std::shared_ptr<ToolStateFactory> states_;
};

} // namespace varnel
