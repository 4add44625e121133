#include "ops/BookFixtures.h"
#include "ops/PartOpsFixtures.h"

#include "geom/Boundary.h"
#include "ops/BookStyleOperations.h"
#include "ops/CompositeOperation.h"
#include "ops/OperationsManager.h"
#include "style/BookStyle.h"
#include "style/PageSizeStyle.h"

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

std::vector<std::shared_ptr<Part>> partsOf(const DocComposite& page);

// A book of two pages of parts, shown in a recording panel inside a package panel whose undo list
// the commands run through.
struct StyledBook {
    Journal journal;
    std::shared_ptr<CoreBook> book = CoreBook::brandNew();
    std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>(journal, QStringLiteral("v"), book);
    RecordingPackagePanel packagePanel{journal, nullptr};
    FakeTool tool{journal, panel.get()};
    std::shared_ptr<FakeTip> tip = std::make_shared<FakeTip>(&tool);

    StyledBook()
    {
        // Equal numbers, as an ungroup leaves them.
        book->addPage(0, pageOf({"a", "b", "c"}, 4));
        book->addPage(1, pageOf({"d", "e"}));
        for (const auto& page : book->pages())
            for (int i = 0; const auto& part : partsOf(*page))
                part->boundary()->moveBy(10.0 * i++, 5.0);
        packagePanel.insertBookPanel(panel, 0);
        journal.clear();
    }
    OperationsManager& list() { return *packagePanel.opMan(); }
    // Every part as "id x,y" in list order, page after page.
    QStringList places() const
    {
        QStringList out;
        for (const auto& page : book->pages())
            for (const auto& part : partsOf(*page))
                out.append(QStringLiteral("%1 %2,%3").arg(part->identifier()).arg(part->boundary()->x()).arg(
                    part->boundary()->y()));
        return out;
    }
};

std::vector<std::shared_ptr<Part>> partsOf(const DocComposite& page)
{
    std::vector<std::shared_ptr<Part>> out;
    for (int i = 0; i < page.children()->count(); ++i)
        out.push_back(child(page, i));
    return out;
}

std::shared_ptr<AbsPageSizeStyle> customSize(double w, double h)
{
    return AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Custom"), std::nullopt, AbsPageSizeStyle::notApplicable,
                                              w, h);
}

TEST(BookStyleCommands, ColumnsSwapOnEveryRunAndThePackageIsModified)
{
    StyledBook v;
    const int32_t before = v.book->bookStyle()->storedNumberOfColumns();
    auto op = std::make_shared<BookStyleColumnsOperation>(v.tip, v.book, 4);
    EXPECT_EQ(op->shortName(), QStringLiteral("BookStyleColumnOperation"));
    v.list().exec(op);
    EXPECT_EQ(v.book->bookStyle()->storedNumberOfColumns(), 4);
    EXPECT_EQ(op->columns(), before);
    EXPECT_TRUE(v.list().isModified());
    EXPECT_EQ(v.journal.entries,
              (QStringList{"v.adapter.repaint", "v.loadPages", "v.fit", "v.adapter.repaint", "v.paint"}));

    v.list().undo();
    EXPECT_EQ(v.book->bookStyle()->storedNumberOfColumns(), before);
    EXPECT_EQ(op->columns(), 4);
    v.list().redo();
    EXPECT_EQ(v.book->bookStyle()->storedNumberOfColumns(), 4);
    EXPECT_TRUE(v.list().isModified());
}

TEST(BookStyleCommands, TheScrollDirectionFlipsOnEveryRun)
{
    StyledBook v;
    const QString start = v.book->bookStyle()->pageScrollDirection();
    auto op = std::make_shared<PageScrollDirectionOperation>(v.tip, v.book);
    v.list().exec(op);
    const QString flipped = v.book->bookStyle()->pageScrollDirection();
    EXPECT_NE(flipped, start);
    EXPECT_EQ(*v.book->bookStyle()->otherPageScrollDirection(), start);
    EXPECT_TRUE(v.list().isModified());
    v.list().undo();
    EXPECT_EQ(v.book->bookStyle()->pageScrollDirection(), start);
    v.list().redo();
    EXPECT_EQ(v.book->bookStyle()->pageScrollDirection(), flipped);
    EXPECT_EQ(v.journal.entries.count(QStringLiteral("v.adapter.repaint")), 6);
}

TEST(BookStyleCommands, APageSizeChangeMovesEveryTopLevelPartByTheAddedSpace)
{
    const auto letter = AbsPageSizeStyle::defaultPageSizeStyle();
    struct Case {
        const char* name;
        std::shared_ptr<AbsPageSizeStyle> size;
        bool option;
        double dx, dy;
    };
    const Case cases[] = {
        {"larger", customSize(letter->pWidth() + 36, letter->pHeight() + 72), true, 36, 72},
        {"smaller", customSize(letter->pWidth() - 36, letter->pHeight() - 72), true, -36, -72},
        {"landscape",
         AbsPageSizeStyle::newPageSizeStyle(QStringLiteral("Letter"), std::nullopt, AbsPageSizeStyle::landscape, 0, 0),
         true, letter->pHeight() - letter->pWidth(), letter->pWidth() - letter->pHeight()},
        {"without the option", customSize(letter->pWidth() + 36, letter->pHeight() + 72), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StyledBook v;
        v.book->pageSizeStyle(letter);
        const QStringList before = v.places();
        QStringList moved;
        for (const auto& page : v.book->pages())
            for (const auto& part : partsOf(*page))
                moved.append(QStringLiteral("%1 %2,%3")
                                 .arg(part->identifier())
                                 .arg(part->boundary()->x() + c.dx)
                                 .arg(part->boundary()->y() + c.dy));

        auto op = std::make_shared<PageSizeStyleOperation>(v.tip, v.book, c.size, c.option);
        EXPECT_EQ(op->partMoves().serial(), op->serial() + 1);
        v.list().exec(op);
        EXPECT_EQ(v.book->pageSizeStyle(), c.size);
        EXPECT_EQ(v.places(), moved);
        EXPECT_EQ(op->partMoves().count(), c.option ? 5 : 0);
        EXPECT_TRUE(v.list().isModified());
        EXPECT_EQ(v.journal.entries.mid(0, 2), (QStringList{"v.adapter.repaint", "v.fit"}));

        v.list().undo();
        EXPECT_EQ(v.book->pageSizeStyle(), letter);
        EXPECT_EQ(v.places(), before);
        v.journal.clear();
        v.list().redo();
        EXPECT_EQ(v.places(), moved);
        // One paint for the whole step, however many parts it moves.
        EXPECT_EQ(v.journal.entries.count(QStringLiteral("v.paint")), 1) << v.journal.entries.join(' ').toStdString();
        v.list().undo();
        EXPECT_EQ(v.places(), before); // list order too, with the equal numbers
        EXPECT_EQ(namesOf(*v.book->pageFrameAt(0)), (QStringList{"a", "b", "c"}));
        EXPECT_EQ(op->partMoves().count(), c.option ? 5 : 0); // filled on the first run only
    }
}

} // namespace
} // namespace varnel::testing
