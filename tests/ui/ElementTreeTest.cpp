/*
 * Tests the tree of application elements: how composites own and refresh their children, how
 * parent links are set and cleared, and how lookups climb those links to the panels above.
 * Composites keep their children through shared pointers, while a child answers its parent as a
 * bare pointer that has to be null once the parent lets go. The later tests use the same tree with
 * package and book panels, where the order of the list and the active package decide the answers.
 */
#include "base/TabbedStream.h"
#include "ops/Operation.h"
#include "ops/OperationsManager.h"
#include "doc/CorePackage.h"
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppComposite.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"

#include <gtest/gtest.h>

#include <memory>

namespace varnel::testing {
namespace {

// An element that notes its refreshes in a shared journal.
class NotingElement final : public AbsAppElement {
public:
    NotingElement(QStringList& journal, const char* name)
        : journal_(journal)
    {
        // The parameter hides the inherited name method, so the call needs this.
        this->name(QString::fromLatin1(name));
    }
    void updateUI() override { journal_ << name(); }
    QString shortName() const override { return QStringLiteral("NotingElement"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    // Held by reference, so the journal has to outlive the element; the tests declare it first for
    // that reason.
    QStringList& journal_;
};

class Composite final : public AbsAppComposite {
public:
    QString shortName() const override { return QStringLiteral("Composite"); }
};

TEST(ElementTree, ACompositeOwnsItsChildrenInOrderAndRefreshesThemDepthFirst)
{
    QStringList journal;
    auto top = std::make_shared<Composite>();
    auto inner = std::make_shared<Composite>();
    auto a = std::make_shared<NotingElement>(journal, "a");
    auto b = std::make_shared<NotingElement>(journal, "b");
    auto c = std::make_shared<NotingElement>(journal, "c");
    EXPECT_EQ(top->code(), 20);
    EXPECT_EQ(a->code(), 0);
    top->updateUI(); // no children: nothing
    EXPECT_TRUE(journal.isEmpty());

    top->add(a);
    top->add(inner);
    inner->add(c);
    // Index 1 puts b between a and inner, so b is refreshed before c although inner was added
    // earlier: the place in the list counts, not the time of adding.
    top->add(1, b);
    top->add(a); // held already: stays where it is
    top->updateUI();
    EXPECT_EQ(journal, (QStringList{ "a", "b", "c" }));
    EXPECT_EQ(b->parent(), top.get());
    EXPECT_EQ(c->parent(), inner.get());

    // The child removes itself through its parent, which leaves a and inner. The local pointer
    // keeps b alive for the check of its link.
    b->deleteSelf();
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(top->children().size(), 2);
    inner.reset(); // still held by top
    // Drops the last owner of both composites. a and c are still held here, so they show that each
    // dying level cleared the link of its own child.
    top.reset();
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), nullptr);
}

class SizedBookPanel final : public AbsAppBookPanel {
public:
    double bookCanvas_w() const override { return 300; }
    double bookCanvas_h() const override { return 200; }
};

TEST(ElementTree, ABookPanelDumpsItsChildrenThenItsCanvasSizeAndRectangle)
{
    QStringList journal;
    SizedBookPanel panel;
    panel.add(std::make_shared<NotingElement>(journal, "bar"));
    TabbedStream stream;
    panel.printChildren(stream);
    const QString dump = stream.toString();
    const auto canvasLine = dump.indexOf(QStringLiteral("Book Canvas DISP"));
    ASSERT_GE(canvasLine, 0);
    EXPECT_LT(dump.indexOf(QStringLiteral("[bar]")), canvasLine);
    EXPECT_TRUE(dump.contains(QStringLiteral("300.00 x 200.00 Book Canvas DISP")));
    EXPECT_EQ(stream.level, 0);
}

// Executing and undoing do nothing; being in a package's list of operations is enough to make that
// package count as one to save.
class ChangeOperation final : public Operation {
public:
    AbsAppBookPanel* bookPanel() const override { return nullptr; }
    AbsAppMainWindow* win() const override { return nullptr; }
    void midExec() override {}
    void midUndo() override {}
    QString shortName() const override { return QStringLiteral("ChangeOperation"); }
};

class RootWindow final : public AbsAppMainWindow {
public:
    explicit RootWindow(AbsAppRootPanel& root)
        : root_(root)
    {
    }
    bool bookOpen() const override { return root_.count() > 0; }
    void updateUI() override {}
    AbsAppRootPanel* rootPanel() const override { return &root_; }

private:
    AbsAppRootPanel& root_;
};

TEST(ElementTree, TheRootPanelFindsTheFirstPackageToSaveInListOrder)
{
    AbsAppRootPanel root;
    std::vector<std::shared_ptr<AbsAppPackagePanel>> packs;
    for (int i = 0; i < 3; ++i) {
        packs.push_back(std::make_shared<AbsAppPackagePanel>());
        packs.back()->name(QStringLiteral("p%1").arg(i));
        root.add(packs.back());
    }
    EXPECT_EQ(root.firstNeedToSaveBuilder(), nullptr);
    // Two packages need saving, so the answer depends on the order of the list and not on there
    // being a single candidate.
    packs[1]->opMan()->pushPrivate(std::make_shared<ChangeOperation>());
    packs[2]->opMan()->pushPrivate(std::make_shared<ChangeOperation>());
    EXPECT_EQ(root.firstNeedToSaveBuilder(), packs[1].get());
    // p2 at index 2 trades places with p0 at index 0, which gives p2, p1, p0; p1 keeps the middle
    // and is no longer the first to save.
    root.activatePackage(*packs[2]); // swaps with the first place
    EXPECT_EQ(root.firstNeedToSaveBuilder(), packs[2].get());
    const QList<AbsAppPackagePanel*> list = root.packPanelList();
    EXPECT_EQ(list, (QList<AbsAppPackagePanel*>{ packs[2].get(), packs[1].get(), packs[0].get() }));
    EXPECT_EQ(root.code(), 20);

    // The casts select the overload that takes a plain element, which still has to drop the
    // package from the count and clear its parent link.
    static_cast<AppComposite_I&>(root).remove(static_cast<AbsAppElement&>(*packs[1])); // the element tree's way
    EXPECT_EQ(root.count(), 2);
    EXPECT_EQ(packs[1]->parent(), nullptr);
}

TEST(ElementTree, LookupsClimbToTheirPanelsAndTheWindowAnswersTheActivePackage)
{
    AbsAppRootPanel root;
    RootWindow window(root);
    EXPECT_EQ(window.activePack(), nullptr);
    auto pack = std::make_shared<AbsAppPackagePanel>();
    auto package = CorePackage::newPackage(nullptr);
    pack->package(package);
    auto book = std::make_shared<AbsAppBookPanel>();
    pack->insertBookPanel(book, 0);
    root.add(pack);
    EXPECT_EQ(book->packPanel(), pack.get());
    EXPECT_EQ(book->rootPanel(), &root);
    // A lookup starts at the element itself, so a panel finds itself. It only climbs, so the root
    // finds no package panel although one hangs below it.
    EXPECT_EQ(pack->packPanel(), pack.get());
    EXPECT_EQ(root.rootPanel(), &root);
    EXPECT_EQ(root.packPanel(), nullptr);
    EXPECT_EQ(window.activePack(), nullptr); // none active yet
    root.activatePackage(*pack);
    // The window answers the package held by the active panel, not the panel.
    EXPECT_EQ(window.activePack(), package.get());

    book->deleteSelf(); // the package panel takes it out as a book panel
    EXPECT_TRUE(pack->bookPanels().isEmpty());
    EXPECT_EQ(book->packPanel(), nullptr);
}

} // namespace
} // namespace varnel::testing
