#pragma once

#include "common/RecordingGraphicContext.h"
#include "common/RecordingScrollBar.h"
#include "common/ViewBooks.h"

#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppElement.h"
#include "ui/AbsAppMainWindow.h"
#include "view/AbsBookView.h"
#include "view/AdapterTool.h"
#include "view/BookAdapter.h"
#include "view/PageFrame.h"
#include "view/PageView.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace varnel::testing {

// A tool state that notes what it is asked, with the number of calls the recording context had
// received by then, so a test reads where in the paint it came.
class RecordingTip final : public AdapterTipI {
public:
    explicit RecordingTip(QStringList& log)
        : log_(log)
    {
    }
    void prePaint(AbsGraphicContext& gc, const RectDouble&) override { note("prePaint", &gc); }
    void postPaint(AbsGraphicContext& gc) override { note("postPaint", &gc); }
    void takeFocus() override { note("takeFocus"); }
    void loseFocus() override { note("loseFocus"); }
    void tick() override { note("tick"); }

private:
    void note(const char* what, AbsGraphicContext* gc = nullptr)
    {
        const auto* rec = dynamic_cast<RecordingGraphicContext*>(gc);
        log_.append(rec ? QStringLiteral("%1@%2").arg(QLatin1String(what)).arg(rec->calls.size())
                        : QString::fromLatin1(what));
    }
    QStringList& log_;
};

class RecordingTool final : public AdapterToolI {
public:
    RecordingTool(BookAdapter& adapter, QStringList& log, bool withState)
        : adapter(&adapter)
        , tip(withState ? std::make_shared<RecordingTip>(log) : nullptr)
        , log_(log)
    {
    }
    AdapterTipI* currentTip() const override { return tip.get(); }
    void paint(AbsGraphicContext& gc, const RectDouble&) override
    {
        const auto* rec = dynamic_cast<RecordingGraphicContext*>(&gc);
        log_.append(QStringLiteral("tool paint@%1").arg(rec ? rec->calls.size() : 0));
    }

    BookAdapter* adapter; // the link back
    std::shared_ptr<RecordingTip> tip;

private:
    QStringList& log_;
};

// Makes recording tools and notes, in order, the view type of every adapter it made one for.
class RecordingToolFactory final : public AdapterToolFactory {
public:
    std::shared_ptr<AdapterToolI> newTool(BookAdapter& adapter) override
    {
        made.push_back(adapter.view() ? adapter.view()->viewType() : 0);
        auto tool = std::make_shared<RecordingTool>(adapter, log, withStates);
        tools.push_back(tool.get());
        return tool;
    }

    bool withStates = true;
    std::vector<int> made;
    std::vector<RecordingTool*> tools;
    QStringList log;
};

class TestWindow : public AbsAppMainWindow {
public:
    bool bookOpen() const override { return open; }
    void updateUI() override {}
    bool showing() const override { return shown; }
    BookAdapter* activeAdapter() const override { return active; }

    bool open = true;
    bool shown = true;
    BookAdapter* active = nullptr;
};

// The element above a panel that answers the main window (the root panel's role).
class WindowHolder final : public AbsAppElement, public AppComposite_I {
public:
    explicit WindowHolder(AbsAppMainWindow* w)
        : window(w)
    {
    }
    AbsAppMainWindow* win() const override { return window; }
    void remove(AbsAppElement& child) override { removed.append(child.name()); }

    QString shortName() const override { return QStringLiteral("WindowHolder"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

    AbsAppMainWindow* window;
    QStringList removed;
};

// A panel with a canvas of a given size, recording bars and a recording graphic context for each
// paint.
class TestPanel final : public AbsAppBookPanel {
public:
    double bookCanvas_w() const override { return canvasW; }
    double bookCanvas_h() const override { return canvasH; }
    AbsAppScrollBar* xScrollBar() const override { return &xBar; }
    AbsAppScrollBar* yScrollBar() const override { return &yBar; }

    double canvasW = 1000;
    double canvasH = 800;
    mutable RecordingBar xBar;
    mutable RecordingBar yBar;
    std::shared_ptr<RecordingGraphicContext> lastContext; // of the last paint
    int contextsMade = 0;

protected:
    std::shared_ptr<AbsGraphicContext> newGraphicContext(const Transform* tran) override
    {
        ++contextsMade;
        lastContext = std::make_shared<RecordingGraphicContext>(Transform::copyOf(tran ? *tran : Transform::viewTran()));
        return lastContext;
    }
};

// A book in a panel inside a window: the whole arrangement the views run in.
struct ViewRig {
    explicit ViewRig(const BookShape& shape = {}, bool fills = false)
        : book(makeViewBook(shape, fills))
        , tools(std::make_shared<RecordingToolFactory>())
        , holder(std::make_shared<WindowHolder>(&window))
        , panel(std::make_shared<TestPanel>())
    {
        panel->parent(holder.get());
        panel->toolFactory(tools);
        AbsAppBookPanel::newBookPanelFor(*panel, book);
    }
    ~ViewRig()
    {
        if (panel)
            panel->parent(nullptr);
    }

    BookAdapter& adapter(int type) const { return *panel->adapter(type); }
    AbsBookView& view(int type) const { return *panel->adapter(type)->view(); }
    PageView& pageView(int type) const { return static_cast<PageView&>(view(type)); }
    // Makes the type active, loads its pages and fits the viewport, as the page-mode command does.
    BookAdapter& show(int type)
    {
        panel->setView(type);
        view(type).loadPages();
        adapter(type).setView_XY_WH_Value();
        return adapter(type);
    }

    std::shared_ptr<CoreBook> book;
    std::shared_ptr<RecordingToolFactory> tools;
    TestWindow window;
    std::shared_ptr<WindowHolder> holder;
    std::shared_ptr<TestPanel> panel;
};

} // namespace varnel::testing
