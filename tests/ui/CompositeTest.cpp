#include "ui/AbsAppComposite.h"

#include <gtest/gtest.h>

#include <memory>

namespace varnel::testing {
namespace {

// An element that notes its refresh in a shared journal.
class Leaf final : public AbsAppElement {
public:
    Leaf(const char* n, QStringList& journal)
        : journal_(journal)
    {
        name(QString::fromLatin1(n));
    }
    void updateUI() override { journal_.append(name()); }
    QString shortName() const override { return QStringLiteral("Leaf"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    QStringList& journal_;
};

class Box final : public AbsAppComposite {
public:
    QString shortName() const override { return QStringLiteral("Box"); }
};

TEST(AppComposite, RefreshesChildrenInOrderAndKeepsParentLinksTrue)
{
    QStringList journal;
    auto a = std::make_shared<Leaf>("a", journal);
    auto b = std::make_shared<Leaf>("b", journal);
    auto c = std::make_shared<Leaf>("c", journal);
    auto inner = std::make_shared<Box>();
    inner->add(c);
    {
        Box box;
        EXPECT_EQ(box.code(), 20);
        box.add(b);
        box.add(0, a);
        box.add(inner);
        box.add(a); // already held: stays first
        box.updateUI();
        EXPECT_EQ(journal, QStringList({ "a", "b", "c" }));
        EXPECT_EQ(a->parent(), &box);

        // A child moved into another composite keeps that link when the first lets go.
        Box other;
        other.add(b);
        box.remove(*b);
        EXPECT_EQ(b->parent(), &other);
        a->deleteSelf();
        EXPECT_EQ(a->parent(), nullptr);
        EXPECT_EQ(box.children().size(), 1);
        other.remove(*b);
    }
    // The dying composite cleared its child's link.
    EXPECT_EQ(inner->parent(), nullptr);
    EXPECT_EQ(c->parent(), inner.get());
}

} // namespace
} // namespace varnel::testing
