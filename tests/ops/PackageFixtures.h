#pragma once

#include "ops/NavFixtures.h"

#include "common/FakeFontManager.h"

#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "file/PackageBuilder.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/NavigationActions.h"
#include "view/AbsBookView.h"
#include "view/PageFrame.h"

#include <QTemporaryDir>

namespace varnel::testing {

class PackWindow;

// A package panel that notes where the window's centre goes and each tab selection, with
// whether the tab's panel was already the active one then (the tab listener builds no
// activation for it).
class NotePackPanel final : public AbsAppPackagePanel {
public:
    explicit NotePackPanel(Journal& journal)
        : journal_(journal)
    {
    }
    void hookToMainWinGridPane(AbsAppMainWindow*) override
    {
        journal_.note(bookPanels().size() >= 2 ? QStringLiteral("centre tabs") : QStringLiteral("centre grid"));
    }
    void selectBookPanelTab(AbsAppBookPanel& panel) override
    {
        journal_.note(QStringLiteral("tab %1%2")
                          .arg(indexOfBookPanel(&panel))
                          .arg(activeBookPanel() == &panel ? QString() : QStringLiteral(" (listener activates)")));
    }

private:
    Journal& journal_;
};

// The root panel of a window: it builds package panels of sized book panels with real tools.
class NoteRoot final : public AbsAppRootPanel {
public:
    NoteRoot(Journal& journal, AbsAppMainWindow* window)
        : window(window)
        , journal_(journal)
    {
    }
    AbsAppMainWindow* win() const override { return window; }
    std::shared_ptr<AbsAppPackagePanel> newPackagePanel(std::shared_ptr<PackageBuilder> builder) override
    {
        auto panel = std::make_shared<NotePackPanel>(journal_);
        panel->builder(builder);
        for (const auto& book : builder->package()->books()) {
            auto bookPanel = std::make_shared<SizedBookPanel>();
            bookPanel->toolFactory(std::make_shared<ToolFactory>(std::make_shared<NavStates>(journal_)));
            AbsAppBookPanel::newBookPanelFor(*bookPanel, book);
            panel->insertBookPanel(bookPanel, -1);
        }
        return panel;
    }
    void clearMainWinCentre() override { journal_.note(QStringLiteral("centre cleared")); }

    AbsAppMainWindow* window;

private:
    Journal& journal_;
};

class PackWindow final : public AbsAppMainWindow {
public:
    explicit PackWindow(Journal& journal)
        : root(std::make_shared<NoteRoot>(journal, this))
        , journal_(journal)
    {
    }
    ~PackWindow() override { stopTicker(); }
    bool bookOpen() const override { return root->count() > 0; }
    void updateUI() override { ++refreshes; }
    BookAdapter* activeAdapter() const override { return root->activeAdapter(); }
    AbsAppRootPanel* rootPanel() const override { return root.get(); }
    std::shared_ptr<AbsPlatformFactory> newPlatformFactory() const override
    {
        return std::make_shared<FakePlatformFactory>();
    }
    void layoutCentreNow() override { journal_.note(QStringLiteral("layout")); }

    std::shared_ptr<NoteRoot> root;
    int refreshes = 0;

private:
    Journal& journal_;
};

// A package of the given books (pages per book), saved as a file in a folder of its own.
struct SavedFile {
    explicit SavedFile(const std::vector<int>& pagesPerBook, const QString& name = QStringLiteral("doc"))
        : package(CorePackage::newPackage(std::make_shared<FakePlatformFactory>()))
    {
        auto first = package->books().first();
        for (size_t b = 0; b < pagesPerBook.size(); ++b) {
            auto book = b == 0 ? first : CoreBook::brandNew();
            if (b > 0) {
                book->name(QStringLiteral("Book %1").arg(b + 1));
                package->add(book);
            }
            while (book->pages().size() < pagesPerBook[b])
                book->addNewPage();
        }
        path = dir.path() + QLatin1Char('/') + name + QStringLiteral(".vnl");
    }
    bool save()
    {
        PackageBuilder builder(package, FileDesc::newDesc(path), true);
        return builder.saveToFileZip(FileDesc::newDesc(path));
    }

    QTemporaryDir dir;
    std::shared_ptr<CorePackage> package;
    QString path;
};

inline std::shared_ptr<TooltipI> tipOf(const AbsAppPackagePanel& pack)
{
    return dynamic_cast<Tool*>(pack.activeBookPanel()->activeAdapter()->tool())->sharedCurrent();
}

// Whether the panel's active view holds its frames.
inline bool loaded(const AbsAppBookPanel& panel)
{
    return panel.activeAdapter()->view()->pageFrameAt(0) != nullptr;
}

// A window with its root panel and the facade's package half.
struct PackRig {
    PackRig()
        : window(journal)
        , ua(window)
    {
    }
    NoteRoot& root() const { return *window.root; }
    AbsAppPackagePanel* active() const { return root().activePackagePanel(); }
    SizedBookPanel& bookPanel(int i) const
    {
        return static_cast<SizedBookPanel&>(*active()->bookPanels()[i]);
    }

    Journal journal;
    PackWindow window;
    NavigationActions ua;
};

} // namespace varnel::testing
