#pragma once

#include "common/FakeTextSelection.h"

#include "doc/Cell.h"
#include "doc/DocElement.h"
#include "geom/RectDouble.h"
#include "ops/Operation.h"
#include "ops/ToolInterfaces.h"
#include "text/TextCanvas.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppMainWindow.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace varnel::testing {

// One ordered record of everything the doubles below were asked, shared by all of them, so a
// test reads the interleaving of hooks, paints and refreshes.
struct Journal {
    QStringList entries;
    void note(const QString& entry) { entries.append(entry); }
    void clear() { entries.clear(); }
};

class RecordingWindow final : public AbsAppMainWindow {
public:
    explicit RecordingWindow(Journal& journal)
        : journal_(journal)
    {
    }
    bool bookOpen() const override { return true; }
    void updateUI() override { journal_.note(QStringLiteral("updateUI")); }

private:
    Journal& journal_;
};

// A panel that notes its paints (as "paint" or "paint <name>") and answers the window it is in.
class RecordingBookPanel final : public AbsAppBookPanel {
public:
    RecordingBookPanel(Journal& journal, AbsAppMainWindow* window, QString name = {})
        : window(window)
        , journal_(journal)
        , name_(std::move(name))
    {
    }

    using AbsAppBookPanel::repaint;
    void repaint(const RectDouble& rect) override { journal_.note(QStringLiteral("dirty ") + rect.rectString()); }
    void paintCanvas_FX() override
    {
        journal_.note(name_.isEmpty() ? QStringLiteral("paint") : QStringLiteral("paint ") + name_);
    }
    AbsAppMainWindow* win() const override { return window; }
    const DesignAids& designAids() const override { return aids_; }

    QString shortName() const override { return QStringLiteral("RecordingBookPanel"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

    AbsAppMainWindow* window;

private:
    Journal& journal_;
    QString name_;
    DesignAids aids_;
};

// A tool whose panel a test may change at any time; it notes the state switches and keeps the
// state made current, as the real tool does.
class FakeTool final : public ToolI {
public:
    FakeTool(Journal& journal, AbsAppBookPanel* panel)
        : panel(panel)
        , journal_(journal)
    {
    }

    AbsAppBookPanel* bookPanel() const override { return panel; }
    void pop() override
    {
        journal_.note(QStringLiteral("pop"));
        current.reset();
    }
    void replaceWith(std::shared_ptr<TooltipI> tip) override
    {
        journal_.note(QStringLiteral("replaceWith"));
        current = std::move(tip);
    }
    std::shared_ptr<TooltipI> currentState() const override { return current; }

    AbsAppBookPanel* panel;
    std::shared_ptr<TooltipI> current;

private:
    Journal& journal_;
};

class FakeTip : public virtual TooltipI {
public:
    explicit FakeTip(ToolI* tool)
        : tool_(tool)
    {
    }
    ToolI* tool() const override { return tool_; }

private:
    ToolI* tool_;
};

class FakeMarquee final : public FakeTip, public MarqueeI {
public:
    FakeMarquee(ToolI* tool, bool holds)
        : FakeTip(tool)
        , holds(holds)
    {
    }
    bool holdsPartSelection() const override { return holds; }

    bool holds;
};

// A text selection as a tip: the token moves go to a plain selection double.
class FakeTextTip final : public FakeTip, public TextSelectionI {
public:
    explicit FakeTextTip(ToolI* tool)
        : FakeTip(tool)
    {
    }

    void tokenSplit(const VisibleToken& token, int index, const std::shared_ptr<VisibleToken>& left,
                    const std::shared_ptr<VisibleToken>& right) override
    {
        sel.tokenSplit(token, index, left, right);
    }
    void tokenSubsumed(const std::shared_ptr<VisibleToken>& joined, const VisibleToken& left,
                       const VisibleToken& right) override
    {
        sel.tokenSubsumed(joined, left, right);
    }
    std::shared_ptr<RealTokenSplitRecord> findTokenSplitRecord(const VisibleToken& token, int index) const override
    {
        return sel.findTokenSplitRecord(token, index);
    }
    std::shared_ptr<RealTokenSplitRecord> findTokenSplitRecord(const Tile& left, const Tile& right) const override
    {
        return sel.findTokenSplitRecord(left, right);
    }
    void addSplitRecord(std::shared_ptr<RealTokenSplitRecord> record) override { sel.addSplitRecord(std::move(record)); }
    TokenRef& anchorEnd() override { return sel.anchor; }
    TokenRef& focusEnd() override { return sel.other; }
    const TokenRef* firstRef() const override { return sel.firstRef(); }
    const TokenRef* lastRef() const override { return sel.lastRef(); }
    VisibleToken* firstToken() const override { return sel.firstToken(); }
    VisibleToken* lastToken() const override { return sel.lastToken(); }
    bool isMerged() const override { return sel.isMerged(); }

    // The caret, editor and sub-state hooks, noted when a journal is given.
    void cursorOff() override { note(QStringLiteral("caret off")); }
    void cursorOn() override { note(QStringLiteral("caret on")); }
    void resetExpEditor(VisibleToken& t) override { note(QStringLiteral("editor reset ") + t.shortName()); }
    void loadExpEditor(VisibleToken& t) override { note(QStringLiteral("editor load ") + t.shortName()); }
    void repaint() override { note(QStringLiteral("selection.repaint")); }
    // Reflows the whole chain the selection is in, with the selection kept in step: every canvas
    // in turn, as the text selection does.
    void shift33() override
    {
        note(QStringLiteral("selection.shift"));
        if (VisibleToken* t = firstToken(); t && t->cell())
            for (TextCanvas* c = t->cell()->topCell()->textCanvas(); c; c = c->nextCanvas())
                c->shift55(nullptr, this);
    }

    FakeTextSelection sel;
    Journal* journal = nullptr;

private:
    void note(const QString& entry)
    {
        if (journal)
            journal->note(entry);
    }
};

// An element that notes the three hooks the leaf steps call, and which selection it was given.
class RecordingElement final : public DocElement {
public:
    RecordingElement(Journal& journal, QString name)
        : journal_(journal)
        , name_(std::move(name))
    {
    }

    using DocElement::repaint;
    void repaint() override { journal_.note(name_ + QStringLiteral(".repaint")); }
    void repaint(AbsAppBookPanel* panel) override
    {
        journal_.note(name_ + QStringLiteral(".repaint into ") + (panel ? panel->shortName() : QStringLiteral("none")));
    }
    void cachePropagate() override { journal_.note(name_ + QStringLiteral(".cache")); }
    using DocElement::shift33;
    void shift33(AbsTextSelection* sel) override
    {
        givenSelection = sel;
        journal_.note(name_ + (sel ? QStringLiteral(".shift sel") : QStringLiteral(".shift none")));
    }

    QString shortName() const override { return name_; }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

    AbsTextSelection* givenSelection = nullptr;

private:
    Journal& journal_;
    QString name_;
};

// A command that notes each hook as "<name>.<hook>". It counts as a document change unless
// told otherwise; during, when set, runs inside midExec.
class RecordingOperation : public AbsTipOperation {
public:
    RecordingOperation(Journal& journal, QString name, std::shared_ptr<TooltipI> tip = nullptr)
        : AbsTipOperation(std::move(tip))
        , journal_(journal)
        , name_(std::move(name))
    {
    }

    void midExec() override
    {
        note(QStringLiteral("midExec"));
        if (during)
            during();
    }
    void midUndo() override { note(QStringLiteral("midUndo")); }
    void repaintFX_PRE() override { note(QStringLiteral("PRE")); }
    void repaintFX_POST() override { note(QStringLiteral("POST")); }
    bool modifiesDocument() const override { return modifies; }
    QString shortName() const override { return name_; }

    bool modifies = true;
    std::function<void()> during;

protected:
    void note(const QString& hook) { journal_.note(name_ + QLatin1Char('.') + hook); }

private:
    Journal& journal_;
    QString name_;
};

// The doubles of one shown view: window, panel, tool and a plain tip on that tool.
struct ShownView {
    Journal journal;
    RecordingWindow window{journal};
    RecordingBookPanel panel{journal, &window};
    FakeTool tool{journal, &panel};
    std::shared_ptr<FakeTip> tip = std::make_shared<FakeTip>(&tool);

    std::shared_ptr<RecordingOperation> op(const QString& name)
    {
        return std::make_shared<RecordingOperation>(journal, name, tip);
    }
};

} // namespace varnel::testing
