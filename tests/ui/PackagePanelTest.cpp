/*
 * Checks how a package panel orders, links and activates its book panels. The fixture makes named
 * book panels and reads their names back in panel order, so an expected arrangement is a plain
 * list of strings. Insertion sets both the parent and the package link, and removal or the end of
 * the package panel clears the parent again.
 */
#include "ui/AbsAppBookPanel.h"
#include "ui/AbsAppPackagePanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace varnel::testing {
namespace {

struct Panels {
    AbsAppPackagePanel packagePanel;
    // A second owner for the panels made here, so the stranger passed by reference below outlives
    // its statement.
    std::vector<std::shared_ptr<AbsAppBookPanel>> made;

    std::shared_ptr<AbsAppBookPanel> panel(const char* name)
    {
        auto p = std::make_shared<AbsAppBookPanel>();
        p->name(QString::fromLatin1(name));
        made.push_back(p);
        return p;
    }
    QStringList names() const
    {
        QStringList out;
        for (const auto& p : packagePanel.bookPanels())
            out.append(p->name());
        return out;
    }
};

TEST(PackagePanel, InsertsAtTheIndexAndAppendsPastTheEnd)
{
    struct Case {
        int index;
        QStringList order;
    };
    // Starting from a, b: index 1 puts x between them, 2 equals the count and appends, and 7 and
    // -1 append as well.
    const Case cases[] = {
        {0, {"x", "a", "b"}}, {1, {"a", "x", "b"}}, {2, {"a", "b", "x"}}, {7, {"a", "b", "x"}}, {-1, {"a", "b", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Panels v;
        v.packagePanel.insertBookPanel(v.panel("a"), -1);
        v.packagePanel.insertBookPanel(v.panel("b"), -1);
        const auto x = v.panel("x");
        v.packagePanel.insertBookPanel(x, c.index);
        EXPECT_EQ(v.names(), c.order);
        EXPECT_EQ(x->parent(), &v.packagePanel);
        EXPECT_EQ(x->packPanel(), &v.packagePanel);
    }
}

TEST(PackagePanel, RemovingTheActivePanelLeavesNoneActiveAndUnlinksIt)
{
    Panels v;
    const auto a = v.panel("a");
    const auto b = v.panel("b");
    v.packagePanel.insertBookPanel(a, 0);
    v.packagePanel.insertBookPanel(b, 1);
    v.packagePanel.insertBookPanel(a, 1); // held already: moved, not doubled
    EXPECT_EQ(v.names(), (QStringList{"b", "a"}));

    v.packagePanel.activateBookPanel(*v.panel("stranger"));
    EXPECT_EQ(v.packagePanel.activeBookPanel(), nullptr);
    v.packagePanel.activateBookPanel(*a);
    EXPECT_EQ(v.packagePanel.activeBookPanel(), a.get());
    // Removing b, which is not active, must leave a active.
    v.packagePanel.removeBookPanel(*b);
    EXPECT_EQ(v.packagePanel.activeBookPanel(), a.get());
    v.packagePanel.removeBookPanel(*a);
    EXPECT_EQ(v.packagePanel.activeBookPanel(), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(v.packagePanel.indexOfBookPanel(a.get()), -1);
}

TEST(PackagePanel, ItsPanelsOutliveItWithoutAParent)
{
    // This share keeps the book panel alive past the scope, where a parent still set would point
    // at a destroyed object.
    auto kept = std::make_shared<AbsAppBookPanel>();
    {
        AbsAppPackagePanel packagePanel;
        packagePanel.insertBookPanel(kept, 0);
    }
    EXPECT_EQ(kept->parent(), nullptr);
}

} // namespace
} // namespace varnel::testing
