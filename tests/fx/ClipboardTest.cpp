/*
 * Puts books, pages, parts, cells, text and images on the clipboard, or raw data as another
 * program would offer it, and checks what the reads give back. A put replaces the content of the
 * one clipboard that all cases share, so each case fills it before reading. Reads return detached
 * copies with new ids, which the later cases add to a book or package, save to a temporary file
 * and open again to see that chains, pictures and texts survive. CopiedBook supplies the source
 * document, Reopened does the round trip, and partsOfKind finds the parts to compare.
 */
#include "FxCells.h"
#include "PaintSupport.h"
#include "PictureBounds.h"

#include "FX_Clipboard.h"
#include "FX_GraphicContext.h"
#include "FX_Transfer.h"
#include "VnlFxImage.h"

#include "common/RecordCodes.h"

#include "base/FileDesc.h"
#include "doc/Chain.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "doc/TwoPoint.h"
#include "file/PackageBuilder.h"
#include "text/TokenPacket.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace varnel {
namespace {

using testing::FxChain;

// The left half is red, the right half blue above and green below. A flip in either direction
// changes the image, so a comparison with it also catches wrong orientation.
QImage quarters()
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int x = 4; x < 8; ++x)
        for (int y = 0; y < 6; ++y)
            image.setPixelColor(x, y, y < 3 ? Qt::blue : Qt::green);
    return image;
}

// The clipboard takes ownership of the data, so callers allocate it with new and do not delete it.
// A plain QMimeData, unlike the VnlMimeData that a put leaves, stands for content from another
// program.
void offerForeign(QMimeData* data)
{
    FX_Transfer::clipboard()->setMimeData(data);
}

// The part must already have its image, since the pointer is dereferenced unchecked. An image of
// another class makes the reference cast throw, which fails the test.
const VnlFxImage& pictureOf(const CoreImage& part)
{
    return dynamic_cast<const VnlFxImage&>(*part.image());
}

// Compares pictures by their painted result: the part is drawn over a white 40 x 30 image, so two
// parts match when they look the same, whatever objects hold their pixels.
QImage drawn(const CoreImage& part)
{
    QImage image = testing::whiteImage(40, 30);
    const auto tran = testing::unitTransform();
    FX_GraphicContext gc(*tran, 1, image);
    gc.drawImage(part, RectDouble(0, 0, 40, 30));
    return image;
}

// Two chained cells with text and an image part on the first page of a package.
struct CopiedBook {
    // The picture sits on the same page as the chain, so a copy of that page or of the book has to
    // carry both.
    FxChain chain{2, 200, 40};
    std::shared_ptr<CoreImage> picture = CoreImage::brandNew(std::make_shared<VnlFxImage>(quarters()), 300, 40, 40, 30);
    FX_Clipboard clipboard;

    CopiedBook()
    {
        chain.page->add(picture);
        testing::appendText(chain, QStringLiteral("one two three four five six seven eight nine ten"));
        // Lays out the appended words, so that the cells hold their share of the text before a
        // test copies them.
        chain.reflow();
    }
    std::shared_ptr<CoreBook> book() const { return chain.pack->books().first(); }
};

// The packet is built from tokens of its own and belongs to no cell, so a put can be given text
// that differs from the text of the cell beside it.
std::shared_ptr<TokenPacket> packetOf(const QString& text)
{
    auto p = TokenPacket::brandNew();
    for (const auto& t : testing::tokensOf(text))
        p->add(t);
    return p;
}

// Walks the tree depth first and lists a parent before its children, the root included if it is of
// the kind. The order is the same for a document and its copy, which lets tests compare the two
// index by index. The pointers do not own anything and are valid only while the tree lives.
template <class T>
std::vector<T*> partsOfKind(DocComposite& root)
{
    std::vector<T*> found;
    if (auto* t = dynamic_cast<T*>(&root))
        found.push_back(t);
    for (const auto& child : root.children()->iterator())
        if (auto* c = dynamic_cast<DocComposite*>(child.get()))
            for (T* t : partsOfKind<T>(*c))
                found.push_back(t);
    return found;
}

// --- what a put leaves on the clipboard ---

TEST(Clipboard, CellPutOffersItsPacketItsPartAndPlainTextWithLineFeeds)
{
    FxChain chain(1, 200, 200);
    testing::appendText(chain, QStringLiteral("ab\ncd"));
    chain.reflow();
    FX_Clipboard clipboard;
    const auto packet = packetOf(QStringLiteral("ab\ncd"));
    clipboard.puCelltData(chain.cell(0), *packet);

    EXPECT_TRUE(clipboard.canInputText());
    EXPECT_TRUE(clipboard.canInputPart());
    EXPECT_FALSE(clipboard.canInputBook());
    EXPECT_EQ(FX_Transfer::clipboard()->text(), QStringLiteral("ab\ncd"));
    const auto read = clipboard.getTextPacket();
    ASSERT_TRUE(read);
    // The read is a deep copy: another packet and other token objects, but the same string.
    // Editing what was pasted therefore cannot change what was copied.
    EXPECT_NE(read, packet);
    EXPECT_EQ(read->string(), packet->string());
    EXPECT_NE(read->tokens().front(), packet->tokens().front());
    const auto part = clipboard.getPartInput();
    ASSERT_TRUE(part);
    ASSERT_EQ(part->parts.size(), 1u);
    EXPECT_TRUE(part->parts.front()->isCell());
    EXPECT_NE(part->parts.front().get(), &chain.cell(0));
    EXPECT_EQ(static_cast<Cell&>(*part->parts.front()).textCanvas()->string(),
              chain.cell(0).textCanvas()->string());
}

// The text put first must be gone after the book put. If formats added up, a later paste could
// take stale text instead of the book.
TEST(Clipboard, EveryPutReplacesWhateverWasThere)
{
    CopiedBook b;
    b.clipboard.putTexttData(*packetOf(QStringLiteral("x")));
    ASSERT_TRUE(b.clipboard.canInputText());
    b.clipboard.putBookData(*b.book());
    EXPECT_TRUE(b.clipboard.canInputBook());
    EXPECT_FALSE(b.clipboard.canInputPart());
    EXPECT_FALSE(b.clipboard.canInputText());
    EXPECT_FALSE(b.clipboard.canInputImage());
}

TEST(Clipboard, OurFormatNamesGiveNoBytesAndFromAnotherProgramNoContent)
{
    CopiedBook b;
    b.clipboard.putPartData(PartTransfer{{b.picture}, 0});
    const QMimeData* data = FX_Transfer::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(FX_Transfer::partFormat));
    // The format is listed but carries no bytes, because the content travels as objects inside the
    // process. Another program sees the name and gets nothing from it.
    EXPECT_TRUE(data->data(FX_Transfer::partFormat).isEmpty());

    // The reverse case: our names with bytes from elsewhere. A name alone does not count as
    // content, so the queries answer false and the reads return null.
    auto* foreign = new QMimeData;
    for (const QString& f : {FX_Transfer::bookFormat, FX_Transfer::pageFormat, FX_Transfer::partFormat,
                             FX_Transfer::imageFormat, FX_Transfer::textPacketFormat})
        foreign->setData(f, QByteArray("\x01\x02 not ours", 12));
    // This replaces the content that data points to, so that pointer is not used from here on.
    offerForeign(foreign);
    EXPECT_FALSE(b.clipboard.canInputBook());
    EXPECT_FALSE(b.clipboard.canInputPage());
    EXPECT_FALSE(b.clipboard.canInputPart());
    EXPECT_FALSE(b.clipboard.canInputImage());
    EXPECT_FALSE(b.clipboard.canInputText());
    EXPECT_FALSE(b.clipboard.getBookInput());
    EXPECT_FALSE(b.clipboard.getPartInput());
    EXPECT_FALSE(b.clipboard.getTextPacket());
    EXPECT_FALSE(b.clipboard.getRawImageInput(*b.chain.page));
}

// --- text from another program ---

TEST(Clipboard, PlainTextFromAnotherProgramBecomesAFreshPacketForEveryLineEnd)
{
    FX_Clipboard clipboard;
    auto* foreign = new QMimeData;
    foreign->setText(QStringLiteral("one\r\ntwo\rthree\nfour"));
    offerForeign(foreign);
    ASSERT_TRUE(clipboard.canInputText());
    EXPECT_FALSE(clipboard.canInputPart());
    const auto first = clipboard.getTextPacket();
    const auto second = clipboard.getTextPacket();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->oid(), second->oid());
    int marks = 0;
    for (const auto& t : first->tokens())
        marks += t->isParag() ? 1 : 0;
    // Three marks for four lines: the pair \r\n counts as one line end, while a lone \r and a lone
    // \n count as one each. Taking the pair as two would give 4.
    EXPECT_EQ(marks, 3);
    EXPECT_EQ(AbsClipboard::plainText(*first), QStringLiteral("one\ntwo\nthree\nfour"));

    for (const QString& nothing : {QString(), QStringLiteral("")}) {
        auto* empty = new QMimeData;
        empty->setText(nothing);
        offerForeign(empty);
        EXPECT_FALSE(clipboard.getTextPacket());
    }
}

// --- parts ---

TEST(Clipboard, EachPartReadIsANewCopyWithNewIdsAndIdentifiers)
{
    CopiedBook b;
    const auto rect = RectPart::brandNew(10, 10, 50, 50);
    b.chain.page->add(rect);
    // The second value is the index of the primary part, here the picture, and a read must hand it
    // back unchanged.
    b.clipboard.putPartData(PartTransfer{{rect, b.picture}, 1});
    const auto first = b.clipboard.getPartInput();
    const auto second = b.clipboard.getPartInput();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->parts.size(), 2u);
    EXPECT_EQ(first->primary, 1);
    for (size_t i = 0; i < 2; ++i) {
        // The two parts have different classes, so one is cast to Part to give the conditional a
        // common type.
        const Part& original = i == 0 ? static_cast<Part&>(*rect) : *b.picture;
        EXPECT_NE(first->parts[i]->oid(), original.oid());
        EXPECT_NE(first->parts[i]->oid(), second->parts[i]->oid());
        // Identifiers must differ from the original and also between two reads, or pasting twice
        // onto one page would give two parts the same identifier.
        EXPECT_NE(first->parts[i]->identifier(), original.identifier());
        EXPECT_NE(first->parts[i]->identifier(), second->parts[i]->identifier());
        // A read part belongs to no page until the caller adds it.
        EXPECT_EQ(first->parts[i]->parent(), nullptr);
    }
}

// A chain is kept only when both of its ends are in the copy. Alone, the upper cell loses its
// link, because the lower cell it names was not copied.
TEST(Clipboard, AnUpperCellCopiedAlonePastesUnchainedAndTogetherKeepsItsChain)
{
    CopiedBook b;
    b.clipboard.putPartData(PartTransfer{{b.chain.cells[0]}, 0});
    const auto alone = b.clipboard.getPartInput();
    ASSERT_TRUE(alone && alone->parts.size() == 1u);
    auto& upper = static_cast<Cell&>(*alone->parts.front());
    EXPECT_FALSE(upper.chainOut());
    EXPECT_EQ(upper.nextCell(), nullptr);
    EXPECT_TRUE(b.chain.cell(0).chainOut()) << "the original keeps its chain";

    b.clipboard.putPartData(PartTransfer{{b.chain.cells[0], b.chain.cells[1]}, 0});
    const auto both = b.clipboard.getPartInput();
    ASSERT_TRUE(both && both->parts.size() == 2u);
    auto& up = static_cast<Cell&>(*both->parts[0]);
    auto& down = static_cast<Cell&>(*both->parts[1]);
    EXPECT_EQ(up.nextCell(), &down);
    // The chain stores the cells' identifiers, so it must be rewritten when the copies get new
    // ones. Otherwise it would still name the original cells.
    EXPECT_EQ(up.chainOut()->lowerId(), down.identifier());
    EXPECT_EQ(up.chainOut()->upperId(), up.identifier());
}

// --- books and pages carry their pictures and take fresh identifiers ---

TEST(Clipboard, BookReadsCarryPicturesChainsAndFreshIdentifiers)
{
    CopiedBook b;
    b.clipboard.putBookData(*b.book());
    const auto first = b.clipboard.getBookInput();
    const auto second = b.clipboard.getBookInput();
    ASSERT_TRUE(first && second);
    for (const auto& copy : {first, second}) {
        const auto cells = partsOfKind<Cell>(*copy);
        const auto images = partsOfKind<CoreImage>(*copy);
        ASSERT_EQ(cells.size(), 2u);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(cells[0]->nextCell(), cells[1]);
        EXPECT_EQ(cells[0]->chainOut()->lowerId(), cells[1]->identifier());
        EXPECT_NE(cells[0]->identifier(), b.chain.cell(0).identifier());
        EXPECT_NE(images[0]->identifier(), b.picture->identifier());
        ASSERT_TRUE(images[0]->image());
        // The copy has its own image object with equal pixels, so the two pictures share no state.
        EXPECT_NE(images[0]->image(), b.picture->image());
        EXPECT_EQ(pictureOf(*images[0]).image(), quarters());
    }
    EXPECT_NE(partsOfKind<Cell>(*first)[0]->identifier(), partsOfKind<Cell>(*second)[0]->identifier());
}

TEST(Clipboard, PageReadsDropChainsLeavingThePage)
{
    CopiedBook b;
    auto second = CorePage::brandNew();
    b.book()->add(second);
    // The lower cell moves to the second page.
    auto lower = b.chain.cells[1];
    // The local pointer keeps the cell alive between its removal from one page and its addition to
    // the other.
    b.chain.page->remove(lower.get());
    second->add(lower);
    b.clipboard.putPageData(*b.chain.page);
    const auto copy = b.clipboard.getPageInput();
    ASSERT_TRUE(copy);
    const auto cells = partsOfKind<Cell>(*copy);
    ASSERT_EQ(cells.size(), 1u);
    // The lower cell is on the other page, outside the copy, so the link must be dropped. The
    // picture on the copied page is unaffected.
    EXPECT_FALSE(cells[0]->chainOut());
    ASSERT_EQ(partsOfKind<CoreImage>(*copy).size(), 1u);
    EXPECT_TRUE(partsOfKind<CoreImage>(*copy)[0]->image());
}

// --- pasted, saved and opened again ---

// A package saved to a file and opened from it through the reader, with every code logged.
struct Reopened {
    // Declared before the builder and so destroyed after it, which keeps the saved file in place
    // for as long as the builder exists.
    QTemporaryDir dir;
    testing::RecordCodes log;
    PackageBuilder builder{nullptr, nullptr, false};
    bool ok = false;

    // Saves with a temporary builder and opens with the member one, so the result comes from the
    // file alone and not from objects in memory. If saving fails, ok stays false and nothing is
    // opened; a test must check ok before it calls pack(), which dereferences the package.
    explicit Reopened(const std::shared_ptr<CorePackage>& pack)
    {
        const auto file = FileDesc::newDesc(dir.path() + QStringLiteral("/pasted.vnl"));
        if (!PackageBuilder(pack, nullptr, true).saveToFileZip(file))
            return;
        builder.fileDesc(file);
        // The factory is needed for the pictures: pictureOf expects the reopened images to be
        // VnlFxImage objects.
        ok = builder.buildPackageFromVNL(std::make_shared<VnlFxFactory>());
    }
    ~Reopened()
    {
        // There is no package to take down when saving or opening failed.
        if (builder.package())
            builder.package()->removeYourExp(*builder.package());
    }
    CorePackage& pack() const { return *builder.package(); }
    std::string codes() const { return log.codes().join(QLatin1Char(' ')).toStdString(); }
};

// Every part identifier below root occurs once.
bool identifiersUnique(DocComposite& root)
{
    QSet<QString> seen;
    for (Part* part : partsOfKind<Part>(root)) {
        if (seen.contains(part->identifier()))
            return false;
        seen.insert(part->identifier());
    }
    return true;
}

// The two cells of a copy are still one chain and its picture is the original's.
void expectChainAndPicture(DocComposite& copy)
{
    const auto cells = partsOfKind<Cell>(copy);
    const auto images = partsOfKind<CoreImage>(copy);
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(cells[0]->nextCell(), cells[1]);
    EXPECT_EQ(cells[1]->prevCell(), cells[0]);
    ASSERT_TRUE(images[0]->image());
    // The pixel format may change on the way through the file, so the image is brought to the
    // format of quarters() before comparing.
    EXPECT_EQ(pictureOf(*images[0]).image().convertToFormat(QImage::Format_ARGB32), quarters());
}

TEST(Clipboard, APastedBookSavesAndReopensWithItsChainItsPictureAndIdentifiersOfItsOwn)
{
    CopiedBook b;
    b.clipboard.putBookData(*b.book());
    const auto pasted = b.clipboard.getBookInput();
    ASSERT_TRUE(pasted);
    // Original and copy go into the same package, so one saved file has to keep them apart.
    b.chain.pack->add(pasted);

    Reopened again(b.chain.pack);
    ASSERT_TRUE(again.ok) << again.codes();
    EXPECT_TRUE(again.log.codes().isEmpty()) << again.codes();
    const auto books = again.pack().books();
    ASSERT_EQ(books.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the original" : "the pasted book");
        expectChainAndPicture(*books[i]);
    }
    const auto original = partsOfKind<Part>(*books[0]);
    const auto copy = partsOfKind<Part>(*books[1]);
    ASSERT_EQ(original.size(), copy.size());
    // Both lists are in tree order, so position i is the same part in the original and in the
    // copy.
    for (size_t i = 0; i < original.size(); ++i)
        EXPECT_NE(original[i]->identifier(), copy[i]->identifier());
    EXPECT_TRUE(identifiersUnique(*books[0]) && identifiersUnique(*books[1]));
}

// One put serves two reads. Together with the original the book then has three pages, and each
// must hold a complete chain of two cells. The uniqueness check over the whole book shows that
// neither paste repeats an identifier of the original or of the other.
TEST(Clipboard, APagePastedTwiceReopensWithEachChainInsideItsOwnPage)
{
    CopiedBook b;
    b.clipboard.putPageData(*b.chain.page);
    for (int i = 0; i < 2; ++i) {
        const auto pasted = b.clipboard.getPageInput();
        ASSERT_TRUE(pasted);
        b.book()->add(pasted);
    }

    Reopened again(b.chain.pack);
    ASSERT_TRUE(again.ok) << again.codes();
    EXPECT_TRUE(again.log.codes().isEmpty()) << again.codes();
    const auto book = again.pack().books().first();
    ASSERT_EQ(book->pages().size(), 3);
    for (const auto& page : book->pages()) {
        SCOPED_TRACE(page->identifier().toStdString());
        expectChainAndPicture(*page);
    }
    EXPECT_TRUE(identifiersUnique(*book));
}

TEST(Clipboard, AnUpperCellPastedAloneSavesAndReopensUnchained)
{
    CopiedBook b;
    // The packet text and the cell's text are deliberately different: the part read below must
    // carry the text of the cell, not "one two".
    b.clipboard.puCelltData(b.chain.cell(0), *packetOf(QStringLiteral("one two")));
    const auto pasted = b.clipboard.getPartInput();
    ASSERT_TRUE(pasted && pasted->parts.size() == 1u);
    const QString pastedId = pasted->parts.front()->identifier();
    const QString copiedText = b.chain.cell(0).textCanvas()->string();
    b.chain.page->add(pasted->parts.front());

    Reopened again(b.chain.pack);
    ASSERT_TRUE(again.ok) << again.codes();
    EXPECT_TRUE(again.log.codes().isEmpty()) << again.codes();
    const auto cells = partsOfKind<Cell>(*again.pack().books().first());
    ASSERT_EQ(cells.size(), 3u);
    // Finds cells by identifier, which survives saving, instead of relying on their order among
    // the three. A missing cell gives null, which the next assertion reports.
    const auto cellOf = [&](const QString& id) {
        const auto it = std::find_if(cells.begin(), cells.end(), [&](Cell* c) { return c->identifier() == id; });
        return it == cells.end() ? nullptr : *it;
    };
    Cell* upper = cellOf(b.chain.cell(0).identifier());
    Cell* lower = cellOf(b.chain.cell(1).identifier());
    Cell* alone = cellOf(pastedId);
    ASSERT_TRUE(upper && lower && alone);
    EXPECT_EQ(upper->nextCell(), lower) << "the original chain stays";
    EXPECT_FALSE(alone->chainOut());
    EXPECT_EQ(alone->nextCell(), nullptr);
    EXPECT_EQ(alone->prevCell(), nullptr);
    EXPECT_EQ(alone->textCanvas()->string(), copiedText);
}

// Runs once through a page read and once through a part read, since both can cut a lower cell off
// from its upper one. The copy must then start a text of its own with exactly the words the lower
// cell showed.
TEST(Clipboard, ALowerCellCopiedWithoutItsUpperCellHeadsItsOwnTextAndReopens)
{
    for (const bool byPage : {false, true}) {
        SCOPED_TRACE(byPage ? "a page read" : "a part read");
        CopiedBook b;
        // Adds enough words to push text into the lower cell. If it stayed empty, comparing the
        // texts would prove nothing, hence the check below.
        testing::appendText(b.chain, QStringLiteral(" and more words that go on to the lower cell").repeated(3));
        b.chain.reflow();
        const auto lower = b.chain.cells[1];
        const QString text = lower->textCanvas()->string();
        ASSERT_FALSE(text.isEmpty());
        std::shared_ptr<Cell> pasted;
        if (byPage) {
            // The lower cell alone on a second page, which is copied.
            auto second = CorePage::brandNew();
            b.book()->add(second);
            b.chain.page->remove(lower.get());
            second->add(lower);
            b.clipboard.putPageData(*second);
            const auto page = b.clipboard.getPageInput();
            ASSERT_TRUE(page && partsOfKind<Cell>(*page).size() == 1u);
            // The search returns a plain pointer, so the shared owner is fetched from the cell
            // itself. Making a second shared pointer from the plain one would delete the cell
            // twice.
            pasted = std::static_pointer_cast<Cell>(partsOfKind<Cell>(*page).front()->shared_from_this());
            b.book()->add(page);
        } else {
            b.clipboard.putPartData(PartTransfer{{lower}, 0});
            const auto parts = b.clipboard.getPartInput();
            ASSERT_TRUE(parts && parts->parts.size() == 1u);
            pasted = std::static_pointer_cast<Cell>(parts->parts.front());
            b.chain.page->add(pasted);
        }
        EXPECT_EQ(pasted->prevCell(), nullptr);
        // Without the upper cell there is no earlier text to continue, so the copy needs a first
        // token of its own.
        ASSERT_TRUE(pasted->textCanvas()->firstToken());
        EXPECT_EQ(pasted->textCanvas()->string(), text);
        b.book()->shift33();

        Reopened again(b.chain.pack);
        ASSERT_TRUE(again.ok) << again.codes();
        EXPECT_TRUE(again.log.codes().isEmpty()) << again.codes();
        Cell* reopened = nullptr;
        // Searches the whole book, so the same loop finds the cell on the first page or on the
        // pasted one.
        for (Cell* c : partsOfKind<Cell>(*again.pack().books().first()))
            if (c->identifier() == pasted->identifier())
                reopened = c;
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->prevCell(), nullptr);
        EXPECT_EQ(reopened->textCanvas()->string(), text);
    }
}

// --- images ---

TEST(Clipboard, OriginalSnapshotAndReadsDrawTheSamePixelsEachFromItsOwnImage)
{
    CopiedBook b;
    const QImage expected = drawn(*b.picture);
    b.clipboard.putImageData(*b.picture);
    // Other programs must also be able to take the picture, as an ordinary image with the same
    // pixels.
    EXPECT_EQ(FX_Transfer::clipboard()->image().convertToFormat(QImage::Format_ARGB32), quarters());
    const auto* own = qobject_cast<const VnlMimeData*>(FX_Transfer::clipboard()->mimeData());
    ASSERT_TRUE(own && own->image);
    const auto first = b.clipboard.getRawImageInput(*b.chain.page);
    const auto second = b.clipboard.getRawImageInput(*b.chain.page);
    ASSERT_TRUE(first && second);
    // Covers the snapshot on the clipboard and both reads. Each holds its own image object, yet
    // paints the same pixels as the original did before the put.
    for (const CoreImage* part : {own->image.get(), first.get(), second.get()}) {
        EXPECT_NE(part->image(), b.picture->image());
        EXPECT_EQ(drawn(*part), expected);
    }
    EXPECT_NE(first->image(), second->image());
    EXPECT_NE(first->oid(), second->oid());
    EXPECT_TRUE(pictureOf(*b.picture).argbMatrix().empty()) << "the original was never flattened";
    testing::keepIfFailed(expected, QStringLiteral("clipboard-image"));
}

struct PictureCase {
    int width;
    int height;
    // When false, no part is expected and the two sizes below are not looked at.
    bool pastes;
    double partWidth;
    double partHeight;
};

class PicturePaste : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PicturePaste, SizesThePartByTheSmallerPageSide)
{
    const PictureCase& c = GetParam();
    CopiedBook b;
    auto* foreign = new QMimeData;
    QImage picture(c.width, c.height, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    foreign->setImageData(picture);
    offerForeign(foreign);
    EXPECT_TRUE(b.clipboard.canInputImage());
    // An image from elsewhere is offered as a picture only, so a paste must go through the image
    // read and not the part read.
    EXPECT_FALSE(b.clipboard.canInputPart());
    const auto part = b.clipboard.getRawImageInput(*b.chain.page);
    ASSERT_EQ(static_cast<bool>(part), c.pastes);
    if (!part)
        return;
    EXPECT_DOUBLE_EQ(part->boundary()->x(), 0.0);
    EXPECT_DOUBLE_EQ(part->boundary()->y(), 0.0);
    EXPECT_DOUBLE_EQ(part->boundary()->w(), c.partWidth);
    EXPECT_DOUBLE_EQ(part->boundary()->h(), c.partHeight);
    EXPECT_EQ(part->graphStyle(), GraphStyle::clipGraphStyle());
    EXPECT_EQ(part->parent(), nullptr);
}

// The width comes out as 204 in each row and the height keeps the picture's proportions: 204 * 100
// / 200 = 102 for the wide one, 204 * 200 / 100 = 408 for the tall one, and 204 for the single
// pixel.
INSTANTIATE_TEST_SUITE_P(Sizes, PicturePaste,
                         ::testing::Values(PictureCase{200, 100, true, 204.0, 102.0},
                                           PictureCase{100, 200, true, 204.0, 408.0},
                                           PictureCase{1, 1, true, 204.0, 204.0}));

// Pictures another program offers as file bytes are decoded under the picture bound, whatever
// the toolkit's own limit was left at: a huge canvas declared in a few bytes is refused with
// E037 before any decode, a photograph pastes.
TEST(Clipboard, PictureBytesFromAnotherProgramPasteUnderTheBound)
{
    struct Offer {
        const char* what;
        const char* format;
        QByteArray bytes;
        QSize pasted; // empty: refused
        QStringList codes;
    };
    const Offer offers[] = {
        {"a huge canvas in 32 bytes", "image/gif", testing::hugeCanvasGif(), {}, {"E037"}},
        {"a 3000 x 2000 photograph", "image/jpeg", testing::photograph(), QSize(3000, 2000), {}},
        {"bytes that are no picture", "image/png", QByteArray("not a picture"), {}, {}},
    };
    for (const Offer& o : offers) {
        CopiedBook b;
        // A new log for each row, so codes from one offer cannot count for the next.
        testing::RecordCodes log;
        auto* foreign = new QMimeData;
        foreign->setData(QString::fromLatin1(o.format), o.bytes);
        offerForeign(foreign);
        // The query goes by the offered format without decoding, so it says yes even to bytes that
        // turn out to be no picture. Only the read decides.
        EXPECT_TRUE(b.clipboard.canInputImage()) << o.what;
        // The limit is in megabytes and applies to the whole process. The photograph needs about
        // 3000 * 2000 * 4 = 24 million bytes, so it pastes only if the read sets a limit of its
        // own.
        QImageReader::setAllocationLimit(1); // as if something had lowered it
        const auto part = b.clipboard.getRawImageInput(*b.chain.page);
        // A refusal for size is logged, whereas bytes that cannot be decoded give null without any
        // code.
        EXPECT_EQ(log.codes(), o.codes) << o.what;
        ASSERT_EQ(static_cast<bool>(part), !o.pasted.isEmpty()) << o.what;
        if (part)
            EXPECT_EQ(pictureOf(*part).image().size(), o.pasted) << o.what;
    }
}

TEST(Clipboard, PixelsPastOneHundredMegapixelsAreRefused)
{
    CopiedBook b;
    testing::RecordCodes log;
    auto* foreign = new QMimeData;
    // 100001 * 1000 is 100,001,000 pixels, just 1000 past the bound. One bit per pixel keeps the
    // test cheap and shows that the bound counts pixels, not memory.
    foreign->setImageData(QImage(100001, 1000, QImage::Format_Mono)); // 12 MB of bits
    offerForeign(foreign);
    EXPECT_FALSE(b.clipboard.getRawImageInput(*b.chain.page));
    EXPECT_EQ(log.codes(), QStringList {"E037"});
}

// Calls the conversion directly, without the clipboard. A picture without width has no proportions
// to size a part by, so the result is null.
TEST(Clipboard, AnEmptyPictureGivesNoPart)
{
    CopiedBook b;
    for (const QImage& picture : {QImage(), QImage(0, 5, QImage::Format_ARGB32)})
        EXPECT_FALSE(FX_Clipboard::picturePart(picture, *b.chain.page));
}

} // namespace
} // namespace varnel
