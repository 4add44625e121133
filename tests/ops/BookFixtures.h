/*
 * Supplies the recording doubles and ready-made packages that the book and page command tests run
 * on. The panels, adapters and package panel write short notes into one shared Journal, so a test
 * can check the order of calls across all of them. The package panel passes inserting, removing
 * and activating on to its real base class before noting them, while the tab, hook and paint calls
 * are only noted. PackageView ties these together and sets up its tabs without leaving notes from
 * the package panel.
 */
#pragma once

#include "ops/OpsFixtures.h"

#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "ops/BookOperations.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/ViewAdapterI.h"

#include <QStringList>

#include <memory>

namespace varnel::testing {

// A view adapter that notes each call as "<name>.<call>".
class RecordingViewAdapter final : public ViewAdapterI {
public:
    // The journal is held by reference, so it must outlive the adapter; the fixtures declare it
    // first for that reason.
    RecordingViewAdapter(Journal& journal, QString name)
        : journal_(journal)
        , name_(std::move(name))
    {
    }
    void repaint(AbsAppBookPanel*) override { note(QStringLiteral("adapter.repaint")); }
    void loadPages() override { note(QStringLiteral("loadPages")); }
    void setView_XY_WH_Value() override { note(QStringLiteral("fit")); }
    void updateScrollBars() override { note(QStringLiteral("scrollBars")); }

private:
    // Puts the owner's name in front, so the same call on two panels can be told apart: "a.fit"
    // and "b.fit".
    void note(const QString& what) { journal_.note(name_ + QLatin1Char('.') + what); }
    Journal& journal_;
    QString name_;
};

// A book panel over one book that notes what the book commands ask of it; it has an active
// adapter once a view mode was set (or from the start, when told).
class RecordingPanel final : public AbsAppBookPanel {
public:
    // The adapter gets a copy of name and name_ takes the original by move. Members are
    // initialised in the order they are declared, so adapter has to stay declared before name_, or
    // it would copy a name already moved away.
    RecordingPanel(Journal& journal, QString name, std::shared_ptr<CoreBook> book, bool withAdapter = true)
        : sharedBook_(std::move(book))
        , adapter(journal, name)
        , hasAdapter(withAdapter)
        , journal_(journal)
        , name_(std::move(name))
    {
    }

    CoreBook* book() const override { return sharedBook_.get(); }
    // Setting a view is what gives a panel its adapter, so a panel that started without one
    // returns it from here on.
    void setView(int32_t viewType) override
    {
        hasAdapter = true;
        note(QStringLiteral("setView ") + QString::number(viewType));
    }
    void zoomFitBookAll() override { note(QStringLiteral("zoomFit")); }
    void takeFocus22() override { note(QStringLiteral("focus")); }
    ViewAdapterI* activeViewAdapter() override { return hasAdapter ? &adapter : nullptr; }
    using AbsAppBookPanel::repaint;
    void repaint() override { note(QStringLiteral("dirty")); }
    void repaint(const RectDouble&) override { note(QStringLiteral("dirty rect")); }
    void paintCanvas_FX() override { note(QStringLiteral("paint")); }

    QString shortName() const override { return name_; }

    std::shared_ptr<CoreBook> sharedBook_;
    RecordingViewAdapter adapter;
    bool hasAdapter;

private:
    void note(const QString& what) { journal_.note(name_ + QLatin1Char('.') + what); }
    Journal& journal_;
    QString name_;
};

// A package panel that notes the tab and window calls, after the base has done its part.
class RecordingPackagePanel final : public AbsAppPackagePanel {
public:
    RecordingPackagePanel(Journal& journal, AbsAppMainWindow* window)
        : window(window)
        , journal_(journal)
    {
    }

    void insertBookPanel(std::shared_ptr<AbsAppBookPanel> panel, int index) override
    {
        // The name is read before the panel is moved into the base call, since the pointer is
        // empty afterwards. A null panel is noted with an empty name.
        const QString name = panel ? panel->shortName() : QString();
        AbsAppPackagePanel::insertBookPanel(std::move(panel), index);
        journal_.note(QStringLiteral("insert %1 at %2").arg(name).arg(index));
    }
    void removeBookPanel(AbsAppBookPanel& panel) override
    {
        // The name is read after the base has let the panel go, so the caller must hold another
        // reference to it during the call.
        AbsAppPackagePanel::removeBookPanel(panel);
        journal_.note(QStringLiteral("remove ") + panel.shortName());
    }
    void activateBookPanel(AbsAppBookPanel& panel) override
    {
        AbsAppPackagePanel::activateBookPanel(panel);
        journal_.note(QStringLiteral("activate ") + panel.shortName());
    }
    void hookToMainWinGridPane(AbsAppMainWindow* w) override
    {
        // Tells the expected window from any other, so hooking to the wrong one shows up in the
        // journal comparison.
        journal_.note(w == window ? QStringLiteral("hook") : QStringLiteral("hook elsewhere"));
    }
    void selectBookPanelTab(AbsAppBookPanel& panel) override { journal_.note(QStringLiteral("tab ") + panel.shortName()); }
    void forcePaintTab() override { journal_.note(QStringLiteral("forcePaintTab")); }
    AbsAppMainWindow* win() const override { return window; }

    QStringList panelNames() const
    {
        QStringList out;
        for (const auto& p : bookPanels())
            out.append(p->shortName());
        return out;
    }
    QString activeName() const { return activeBookPanel() ? activeBookPanel()->shortName() : QString(); }

    AbsAppMainWindow* window;

private:
    Journal& journal_;
};

// A package of named books, each shown in a recording panel of the same name in lower case, the
// panels in book order; the tip's tool shows the active panel.
struct PackageView {
    // Declared first and so destroyed last, because the window, panels and tool all write to it.
    Journal journal;
    RecordingWindow window{journal};
    std::shared_ptr<CorePackage> pack = CorePackage::brandNew(nullptr);
    RecordingPackagePanel packagePanel{journal, &window};
    FakeTool tool{journal, nullptr};
    std::shared_ptr<FakeTip> tip = std::make_shared<FakeTip>(&tool);

    explicit PackageView(const QStringList& names, int active)
    {
        packagePanel.package(pack);
        for (const auto& n : names) {
            auto panel = panelFor(n);
            pack->add(panel->sharedBook_);
            // The qualified call goes straight to the base class and skips the recording override,
            // so the setup leaves no insert note. An index of -1 puts the panel at the end, which
            // keeps tabs and books in the same order.
            packagePanel.AbsAppPackagePanel::insertBookPanel(panel, -1);
        }
        activate(active);
    }

    // Changes the active tab and the tool's panel together. Activation by a command changes only
    // the tab, so a test calls this before the next command that should act on the new tab.
    void activate(int i)
    {
        auto* p = packagePanel.bookPanels().at(i).get();
        packagePanel.AbsAppPackagePanel::activateBookPanel(*p);
        tool.panel = p;
    }
    // Builds a book with one page and its panel but adds neither to the package, so a test can
    // hand the panel to a command. The book name "C" gives a panel named "c".
    std::shared_ptr<RecordingPanel> panelFor(const QString& bookName)
    {
        auto book = CoreBook::brandNew();
        book->name(bookName);
        book->addNewPage();
        return std::make_shared<RecordingPanel>(journal, bookName.toLower(), std::move(book));
    }
    QStringList bookNames() const
    {
        QStringList out;
        for (const auto& b : pack->books())
            out.append(b->name());
        return out;
    }
};

// A page selection on a tool: the page it holds, noted when it changes.
class FakePageSelection final : public FakeTip, public PageSelectionI {
public:
    FakePageSelection(ToolI* tool, std::shared_ptr<CorePage> page)
        : FakeTip(tool)
        , page(std::move(page))
    {
    }
    std::shared_ptr<CorePage> selectedPage() const override { return page; }
    // Replaces the held page and so gives up this selection's share in the old one; a deleted page
    // lives on only if the command or the test still holds it.
    void selectPage(std::shared_ptr<CorePage> p) override { page = std::move(p); }

    std::shared_ptr<CorePage> page;
};

} // namespace varnel::testing
