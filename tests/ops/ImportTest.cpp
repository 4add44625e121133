/*
 * Imports the pages of a saved package file into the book of an open package and checks the result
 * as one undoable step. SavedFile writes the source, ImportRig opens the target, and its import
 * method runs AddPagesFromBookOperation through the undo list. The tests then compare page
 * objects, identifiers and cell chains, the chains also after saving and reopening. A file that
 * cannot be read must leave the pages as they were and report a code.
 */
#include "ops/PackageFixtures.h"

#include "common/RecordCodes.h"
#include "common/ZipFixture.h"

#include "doc/Cell.h"
#include "doc/Chain.h"
#include "doc/CorePage.h"
#include "doc/TwoPoint.h"
#include "ops/CompositeOperation.h"
#include "ops/PackageOperations.h"

#include <QSet>

#include <gtest/gtest.h>

namespace varnel {
namespace {

using namespace testing;

// A package open in the window whose one book has the given number of pages.
struct ImportRig {
    // Pages are added straight to the book and not through the undo list, so the import is the
    // first recorded step. The loop can only add: a new book that already has enough pages stays
    // as it is.
    explicit ImportRig(int pages)
    {
        rig.ua.newPackageAction();
        book = rig.active()->activeBookPanel()->book();
        while (book->pages().size() < pages)
            book->addNewPage();
    }
    std::shared_ptr<AddPagesFromBookOperation> import(const QString& path)
    {
        auto op = std::make_shared<AddPagesFromBookOperation>(tipOf(*rig.active()), FileDesc::newDesc(path), &rig.root());
        rig.active()->opMan()->exec(op);
        return op;
    }
    OperationsManager& opMan() const { return *rig.active()->opMan(); }

    PackRig rig;
    // Borrowed from the package open in the rig, and valid as long as that stays open.
    CoreBook* book = nullptr;
};

// Two chained cells across the two pages of each book.
void chainAcrossPages(CoreBook& book)
{
    // The book needs at least two pages. The cells can share the same coordinates because they lie
    // on different pages.
    auto upper = Cell::brandNew(10, 10, 60, 40);
    auto lower = Cell::brandNew(10, 10, 60, 40);
    book.pages()[0]->add(upper);
    book.pages()[1]->add(lower);
    // A failed ASSERT in a helper leaves the helper but not the calling test, which would go on
    // with unchained cells.
    ASSERT_TRUE(upper->chainTo(*lower));
}

// Lists cells in page order. It looks at the direct children of a page, so a cell nested in
// another part is not found, and the pointers are valid only while the book keeps the cells.
QList<Cell*> cellsOf(const CoreBook& book)
{
    QList<Cell*> cells;
    for (const auto& page : book.pages())
        for (const auto& part : page->children()->iterator())
            if (auto* cell = dynamic_cast<Cell*>(part.get()))
                cells.append(cell);
    return cells;
}

TEST(Import, AppendsEveryPageOfEveryBookInOrderAsOneStep)
{
    SavedFile source({ 2, 1 });
    // Tell the pages apart by a part each.
    int mark = 0;
    // The count runs on across the books, so the rectangles get the right edges 1, 2 and 3 in the
    // order in which the pages should arrive.
    for (const auto& book : source.package->books())
        for (const auto& page : book->pages()) {
            ++mark;
            page->add(RectPart::brandNew(0, 0, mark, mark));
        }
    ASSERT_TRUE(source.save());
    ImportRig target(3);
    const auto before = target.book->pages();

    auto op = target.import(source.path);
    const auto after = target.book->pages();
    ASSERT_EQ(after.size(), 6);
    EXPECT_EQ(after.mid(0, 3), before);
    for (int i = 0; i < 3; ++i) {
        RectPart* rect = nullptr;
        // Every round overwrites the result, so what remains is the cast of the last part. The
        // rectangle therefore has to be the last part on its page, or the check below finds null.
        for (const auto& part : after[3 + i]->children()->iterator())
            rect = dynamic_cast<RectPart*>(part.get());
        ASSERT_NE(rect, nullptr);
        // Pages 3, 4 and 5 must carry the marks 1, 2 and 3; another value would mean that pages or
        // books were mixed up.
        EXPECT_EQ(rect->rect()->x2(), 1 + i) << "page " << 3 + i;
        EXPECT_EQ(after[3 + i]->book(), target.book);
    }
    EXPECT_EQ(op->pasteComposite()->count(), 3);
    EXPECT_TRUE(target.opMan().isModified());
    EXPECT_TRUE(loaded(*target.rig.active()->activeBookPanel()));

    target.opMan().undo();
    EXPECT_EQ(target.book->pages(), before);
    target.opMan().redo();
    EXPECT_EQ(target.book->pages(), after) << "redo puts the very same pages back";
}

TEST(Import, AnUnreadableFilePastesNothingButIsStillAStep)
{
    ImportRig target(2);
    QTemporaryDir dir;
    const QString junk = dir.path() + QStringLiteral("/junk.vnl");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no archive");
    // Closed before the import so that the text is on disk when the file is read.
    f.close();
    RecordCodes log;
    auto op = target.import(junk);
    EXPECT_EQ(log.codes(), QStringList{ QStringLiteral("E004") });
    EXPECT_EQ(target.book->pages().size(), 2);
    // The command stays in the list although it pasted nothing, so the package also counts as
    // modified, and undo and redo have to cope with an empty paste.
    EXPECT_EQ(target.opMan().operations().size(), 1);
    EXPECT_TRUE(target.opMan().isModified());
    target.opMan().undo();
    target.opMan().redo();
    EXPECT_EQ(target.book->pages().size(), 2);

    // Archives the reader refuses, each with its code.
    const std::vector<std::vector<std::pair<QString, QByteArray>>> refused{
        { { QStringLiteral("other.xml"), "<a/>" } },
        { { QStringLiteral("content.xml"), "<varnel:document>" } },
        { { QStringLiteral("content.xml"), "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"a\">]><d>&a;</d>" } },
    };
    // The first archive has no content.xml, the second has an element that is never closed, and
    // the third declares and uses an entity. All of them give E011, while the file that was no
    // archive gave E004.
    for (const auto& entries : refused) {
        ZipFixture zip(entries);
        RecordCodes codes;
        target.import(zip.path());
        EXPECT_EQ(codes.codes(), QStringList{ QStringLiteral("E011") });
        EXPECT_EQ(target.book->pages().size(), 2);
    }
}

TEST(Import, TheSameFileTwiceAndThePackagesOwnFileReopenWithTheirChains)
{
    SavedFile source({ 2, 2 });
    for (const auto& book : source.package->books())
        chainAcrossPages(*book);
    ASSERT_TRUE(source.save());

    ImportRig target(1);
    target.import(source.path);
    target.import(source.path);
    // One page of its own plus two imports of 2 + 2 pages make 9. Each import brings four cells,
    // hence the 8 below.
    ASSERT_EQ(target.book->pages().size(), 9);

    // Every identifier once; every chain still between the pages of its own import.
    QSet<QString> ids;
    // Pages and cells go into the same set, so an identifier shared between a page and a cell
    // would be noticed too.
    const auto cells = cellsOf(*target.book);
    ASSERT_EQ(cells.size(), 8);
    for (const auto& page : target.book->pages()) {
        EXPECT_FALSE(ids.contains(page->identifier()));
        ids.insert(page->identifier());
    }
    for (Cell* cell : cells) {
        EXPECT_FALSE(ids.contains(cell->identifier()));
        ids.insert(cell->identifier());
        // The lower cell of each pair has no outgoing chain. Where there is one, the identifier it
        // stores must match the cell it points to, which fails if an import renames the cell but
        // not the reference.
        if (cell->chainOut()) {
            EXPECT_EQ(cell->chainOut()->lowerId(), cell->chainOut()->lowerCell()->identifier());
        }
    }

    // Saved, then the package's own file imported into it, saved and opened again.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/target.vnl");
    ASSERT_TRUE(target.rig.active()->builder()->saveToFileZip(FileDesc::newDesc(path)));
    // The file holds the state just saved, so its identifiers are all in use in the open package
    // already. The 9 pages become 18.
    target.import(path);
    ASSERT_EQ(target.book->pages().size(), 18);
    ASSERT_TRUE(target.rig.active()->builder()->saveToFileZip(FileDesc::newDesc(path)));

    RecordCodes log;
    PackageBuilder reopened(nullptr, FileDesc::newDesc(path), false);
    ASSERT_TRUE(reopened.buildPackageFromVNL(std::make_shared<FakePlatformFactory>())) << log.codes().join(' ').toStdString();
    const CoreBook& book = *reopened.package()->books().first();
    int chains = 0;
    // A chain counts only if its lower cell was found again on loading. Two imports with two
    // chains each make 4, and the import of the package's own file doubles them to 8.
    for (Cell* cell : cellsOf(book))
        if (cell->chainOut() && cell->chainOut()->lowerCell())
            ++chains;
    EXPECT_EQ(chains, 8);
    reopened.package()->removeYourExp(*reopened.package());
}

} // namespace
} // namespace varnel
