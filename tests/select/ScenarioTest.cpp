#include "select/PartSelFixtures.h"
#include "select/SavedPackage.h"

#include "common/RealCells.h"

#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "ops/OperationsManager.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace varnel::testing {
namespace {

// A package of one page holding two rectangles and a cell, saved by the writer and opened again
// through the reader, shown in the one-page view of a recording book panel whose package panel
// holds the opened package.
struct ScenarioRig {
    ScenarioRig()
        : file(made())
    {
        if (!file.package)
            return;
        package = file.package;
        rig = std::make_unique<SelRig>(package->books().first(), 1, true);
        rig->pack->package(package);
    }
    static std::shared_ptr<CorePackage> made()
    {
        RealCells made;
        made.page->add(rectPart(40, 40, 100, 90));
        auto cell = Cell::brandNew(130, 60, 230, 140);
        cell->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
        made.page->add(cell);
        made.page->add(rectPart(260, 50, 300, 120));
        return made.pack;
    }

    Tool& tool() const { return rig->tool(); }
    Tooltip* current() const { return tool().current(); }
    OperationsManager& opMan() const { return rig->opMan(); }
    CorePage& page() const { return *rig->page(0); }

    // A page point in the view's display coordinates.
    std::pair<double, double> at(double x, double y) const
    {
        const Press p = pageToDisp(page(), x, y);
        return { p.x, p.y };
    }
    void drag(std::pair<double, double> from, std::pair<double, double> to, const CoreMouseEvent& e = {})
    {
        current()->mousePressed(from.first, from.second, e);
        const auto mid = std::pair { (from.first + to.first) / 2, (from.second + to.second) / 2 };
        current()->mouseDragged(mid.first, mid.second, e);
        current()->mouseDragged(to.first, to.second, e);
        current()->mouseReleased(to.first, to.second, e);
    }
    QByteArray saved() { return file.saved(); }

    SavedPackage file;
    std::shared_ptr<CorePackage> package;
    std::unique_ptr<SelRig> rig;
};

std::pair<double, double> centreOf(const RectDouble& r)
{
    return { (r.x() + r.x2()) / 2, (r.y() + r.y2()) / 2 };
}

struct Box {
    double x, y, w, h;
};

// The place and size of every part element of a content.xml, by its id, in file order.
std::vector<std::pair<QString, Box>> partRects(const QByteArray& content)
{
    static const QRegularExpression part(QStringLiteral(
        R"re(<varnel:(?:rectangle|cell) xml:id="([^"]+)"[^>]*? varnel:x="([^"]+)" varnel:x2="([^"]+)" varnel:y="([^"]+)" varnel:y2="([^"]+)")re"));
    std::vector<std::pair<QString, Box>> found;
    for (const auto& m : part.globalMatch(QString::fromUtf8(content)))
        found.emplace_back(m.captured(1),
            Box { m.captured(2).toDouble(), m.captured(4).toDouble(), m.captured(3).toDouble() - m.captured(2).toDouble(),
                m.captured(5).toDouble() - m.captured(4).toDouble() });
    return found;
}

TEST(Scenario, BandMoveScaleAlignGroupThenUndoAndRedoAll)
{
    ScenarioRig t;
    ASSERT_TRUE(t.package);
    std::vector<QByteArray> saved { t.saved() };
    ASSERT_EQ(partRects(saved[0]).size(), 3u);

    // 1: a band over the three parts.
    t.drag(t.at(20, 20), t.at(320, 160));
    ASSERT_EQ(t.current()->shortName(), QStringLiteral("Marquee"));
    auto* marquee = static_cast<Marquee*>(t.current());
    ASSERT_EQ(marquee->count(), 3);
    saved.push_back(t.saved());
    EXPECT_EQ(saved[1], saved[0]); // selecting changes nothing in the file

    // 2: the group frame dragged by its inside, between the first rectangle and the cell.
    const auto inside = t.at(115, 100);
    t.drag(inside, { inside.first + 30, inside.second + 10 });
    ASSERT_EQ(t.current(), marquee);
    saved.push_back(t.saved());
    const auto before = partRects(saved[1]);
    const auto moved = partRects(saved[2]);
    ASSERT_EQ(moved.size(), 3u);
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_DOUBLE_EQ(moved[i].second.x, before[i].second.x + 30) << i;
        EXPECT_DOUBLE_EQ(moved[i].second.y, before[i].second.y + 10) << i;
    }

    // 3: the bottom-right handle Shift-dragged: every member grows by one factor.
    const auto corner = centreOf(*marquee->groupSelection()->bottomRight()->rect());
    t.drag(corner, { corner.first + 60, corner.second + 25 }, shiftEvent(true));
    ASSERT_EQ(t.current(), marquee);
    saved.push_back(t.saved());
    const auto scaled = partRects(saved[3]);
    ASSERT_EQ(scaled.size(), 3u);
    const double factor = scaled[0].second.w / moved[0].second.w;
    EXPECT_GT(factor, 1.0);
    for (size_t i = 0; i < scaled.size(); ++i) {
        EXPECT_NEAR(scaled[i].second.w / moved[i].second.w, factor, factor * 1e-9) << i;
        EXPECT_NEAR(scaled[i].second.h / moved[i].second.h, factor, factor * 1e-9) << i;
    }

    // 4 and 5: the members aligned left, then grouped.
    t.current()->graphAlignLeftButton();
    saved.push_back(t.saved());
    const auto aligned = partRects(saved[4]);
    ASSERT_EQ(aligned.size(), 3u);
    for (const auto& [id, r] : aligned)
        EXPECT_DOUBLE_EQ(r.x, aligned[0].second.x) << id.toStdString();
    t.current()->groupAction();
    saved.push_back(t.saved());
    ASSERT_TRUE(saved[5].contains("<svg:g ") || saved[5].contains("<varnel:g "));

    // Undo all: the file as before the script, nothing to save, the book selection current.
    t.tool().undoAllAction();
    EXPECT_EQ(t.saved(), saved[0]);
    EXPECT_FALSE(t.opMan().isModified());
    EXPECT_EQ(t.current(), t.tool().defaultTip().get());

    // Redo all: the file as after the grouping, the group the marquee's only member and primary.
    t.tool().redoAllAction();
    EXPECT_EQ(t.saved(), saved[5]);
    ASSERT_EQ(t.current()->shortName(), QStringLiteral("Marquee"));
    auto& regrouped = static_cast<Marquee&>(*t.current());
    ASSERT_EQ(regrouped.count(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<Group>(regrouped.member(0)->part()));
    EXPECT_EQ(regrouped.primarySelection(), regrouped.member(0));
}

} // namespace
} // namespace varnel::testing
