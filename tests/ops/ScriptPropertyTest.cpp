#include "ops/ScriptSupport.h"
#include "ops/TextOpsFixtures.h"

#include "file/SampleDocument.h"

#include "doc/CompPart.h"
#include "doc/Group.h"
#include "doc/TwoPoint.h"
#include "file/PackageBuilder.h"
#include "style/GraphStyle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>

namespace varnel {
namespace {

using namespace varnel::testing;

// --- the packages the scripts run on ---

// Made in code: two pages, a chain of two cells, a rectangle and a group holding a cell on the
// first, a cell on the second; every text with several paragraphs.
class BuiltPackage final : public ScriptPackage {
public:
    BuiltPackage()
    {
        auto second = CorePage::brandNew();
        kit_.pack->books().first()->add(second);
        auto upper = kit_.newCell(120, 60);
        auto lower = kit_.newCell(120, 200);
        upper->chainTo(*lower);
        fillCell(*upper, QStringLiteral("The quick brown fox\njumps over the lazy dog and\nruns far away again"));
        kit_.page->add(RectPart::brandNew(200, 10, 260, 60));
        auto group = Group::brandNew();
        auto grouped = Cell::brandNew(300, 10, 420, 200);
        grouped->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
        group->add(grouped);
        kit_.page->add(group);
        fillCell(*grouped, QStringLiteral("grouped text here\nand more of it"));
        auto alone = Cell::brandNew(10, 10, 150, 300);
        alone->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 1.0, 1.0));
        second->add(alone);
        fillCell(*alone, QStringLiteral("second page\nwith words\nand lines"));
        reflowAll();
    }

    std::shared_ptr<CorePackage> package() const override { return kit_.pack; }

private:
    RealCells kit_;
};

// The writer's sample document, saved and opened again through the reader.
class OpenedSample final : public ScriptPackage {
public:
    OpenedSample()
    {
        const QString path = doc_.path(QStringLiteral("sample.vnl"));
        if (!doc_.builder().saveToFileZip(FileDesc::newDesc(path)))
            return;
        openedFrom_ = FileDesc::newDesc(path);
        PackageBuilder opener(nullptr, openedFrom_, false);
        if (opener.buildPackageFromVNL(std::make_shared<FakePlatformFactory>()))
            pack_ = opener.package();
        if (pack_)
            reflowAll();
    }
    ~OpenedSample() override
    {
        if (pack_)
            pack_->removeYourExp(*pack_);
    }

    std::shared_ptr<CorePackage> package() const override { return pack_; }

private:
    SampleDocument doc_;
    std::shared_ptr<CorePackage> pack_;
};

// Words for long texts: names of letters in an order drawn from a fixed seed.
QString letterWords(int count, uint32_t seed)
{
    static const char* const names[] = {"alpha", "beta",  "gamma",   "delta", "epsilon", "zeta", "eta",     "theta",
                                        "iota",  "kappa", "lambda",  "mu",    "nu",      "xi",   "omicron", "pi",
                                        "rho",   "sigma", "tau",     "upsilon", "phi",   "chi",  "psi",     "omega"};
    std::mt19937 rng(seed);
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(QString::fromLatin1(names[std::uniform_int_distribution<int>(0, 23)(rng)]));
    return words.join(QLatin1Char(' '));
}

// Made in code: three books. The first holds, over two pages, a chain of three cells with more
// than a hundred words in three paragraphs, a chain of three cells with fewer, a group holding a cell
// and a rectangle, and a line; the others a cell each.
class ChainedBooks final : public ScriptPackage {
public:
    ChainedBooks()
    {
        const auto first = kit_.pack->books().first();
        first->name(QStringLiteral("Chains"));
        auto second = CorePage::brandNew();
        first->add(second);
        chain({cell(*kit_.page, 20, 20, 160, 110), cell(*kit_.page, 180, 20, 320, 110), cell(*second, 20, 20, 180, 260)},
              letterWords(45, 1) + QLatin1Char('\n') + letterWords(60, 2) + QLatin1Char('\n') + letterWords(25, 3));
        chain({cell(*kit_.page, 20, 420, 160, 470), cell(*kit_.page, 180, 420, 320, 470), cell(*second, 300, 20, 440, 200)},
              letterWords(20, 4) + QLatin1Char('\n') + letterWords(15, 5));
        auto group = Group::brandNew();
        auto grouped = framed(20, 560, 200, 700);
        group->add(grouped);
        group->add(RectPart::brandNew(220, 560, 300, 640));
        kit_.page->add(group);
        fillCell(*grouped, letterWords(10, 6));
        kit_.page->add(varnel::testing::framed(std::make_shared<LinePart>(), QStringLiteral("line1"), 460, 20, 560, 200));
        for (const char* name : {"Second", "Third"}) {
            auto book = CoreBook::brandNew();
            book->name(QString::fromLatin1(name));
            fillCell(*cell(*book->addNewPage(), 30, 30, 250, 300), letterWords(15, 7));
            kit_.pack->add(book);
        }
        reflowAll();
    }

    std::shared_ptr<CorePackage> package() const override { return kit_.pack; }

private:
    static std::shared_ptr<Cell> framed(double x, double y, double x2, double y2)
    {
        auto c = Cell::brandNew(x, y, x2, y2);
        c->graphStyle(GraphStyle::newGraphStyle(std::nullopt, std::nullopt, 0.0, 1.0));
        return c;
    }
    static std::shared_ptr<Cell> cell(CorePage& page, double x, double y, double x2, double y2)
    {
        auto c = framed(x, y, x2, y2);
        page.add(c);
        return c;
    }
    static void chain(const std::vector<std::shared_ptr<Cell>>& cells, const QString& text)
    {
        for (size_t i = 1; i < cells.size(); ++i)
            cells[i - 1]->chainTo(*cells[i]);
        fillCell(*cells.front(), text);
    }

    RealCells kit_;
};

struct PackageKind {
    const char* name;
    std::function<std::unique_ptr<ScriptPackage>()> make;
};

const PackageKind packageKinds[] = {
    {"the package made in code", [] { return std::make_unique<BuiltPackage>(); }},
    {"the opened sample", [] { return std::make_unique<OpenedSample>(); }},
};

// --- what a package keeps beside its file ---

// Every cell's lines with their text, the style of every character, every element's style
// objects (interned: one object per value, so undo must bring back the very objects).
struct State {
    QStringList lines;
    std::vector<const void*> styles;
    std::vector<std::shared_ptr<Style>> keep; // the compared styles stay alive
    QStringList labels;                       // what each style belongs to, for a failure

    // The first difference of styles, for the failure message.
    QString firstDifference(const State& o) const
    {
        for (size_t i = 0; i < std::min(styles.size(), o.styles.size()); ++i)
            if (styles[i] != o.styles[i])
                return labels[static_cast<qsizetype>(i)] + QStringLiteral(": ") + (keep[i] ? keep[i]->toString() : "none")
                    + QStringLiteral(" / ") + (o.keep[i] ? o.keep[i]->toString() : "none");
        return QStringLiteral("%1 styles / %2").arg(styles.size()).arg(o.styles.size());
    }

    std::string text() const { return lines.join(QLatin1Char('\n')).toStdString(); }

    bool operator==(const State& o) const { return lines == o.lines && styles == o.styles; }
};

class StateWalk {
public:
    State state;

    explicit StateWalk(const CorePackage& pack)
    {
        for (const auto& book : pack.books()) {
            where_ = QStringLiteral("book ") + book->name();
            style(book->cellStyle());
            style(book->graphStyle());
            style(book->graphPageStyle());
            for (const auto& page : book->pages()) {
                where_ = QStringLiteral("page ") + page->identifier();
                style(page->graphStyle());
                parts(*page);
            }
        }
    }

private:
    void style(std::shared_ptr<Style> st)
    {
        state.labels.append(where_);
        state.styles.push_back(st.get());
        state.keep.push_back(std::move(st));
    }
    void parts(DocComposite& root)
    {
        for (const auto& child : root.children()->iterator()) {
            auto* part = dynamic_cast<Part*>(child.get());
            if (!part)
                continue;
            where_ = QStringLiteral("part ") + part->identifier();
            style(part->graphStyle());
            if (auto* cell = dynamic_cast<Cell*>(part))
                text(*cell);
            else if (auto* group = dynamic_cast<CompPart*>(part))
                parts(*group);
        }
    }
    void text(Cell& cell)
    {
        style(cell.cellStyle());
        state.lines.append(QStringLiteral("cell %1").arg(cell.identifier()));
        const TextCanvas& canvas = *cell.textCanvas();
        for (const AbsLine* l = canvas.topLine()->nextLine(); l != canvas.bottomLine(); l = l->nextLine()) {
            const auto* v = dynamic_cast<const VisibleLine*>(l);
            if (!v)
                continue;
            state.lines.append(v->string());
            for (const AbsToken* t = v->firstToken(); t; t = t == v->lastToken() ? nullptr : t->nextTok()) {
                if (!t->isVisibleToken())
                    continue;
                // Once per character: how the text is cut into tokens may differ.
                where_ = QStringLiteral("token ") + static_cast<const VisibleToken*>(t)->string();
                for (int c = 0; c < std::max(1, t->length()); ++c)
                    style(t->ownStyle());
            }
        }
    }

    QString where_;
};

State stateOf(const ScriptPackage& p)
{
    return StateWalk(*p.package()).state;
}

// Where two saved contents first differ, with some text around it.
std::string firstDifference(const QByteArray& a, const QByteArray& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const qsizetype from = std::max<qsizetype>(0, i - 120);
    return "at byte " + std::to_string(i) + ":\n  " + a.mid(from, 240).toStdString() + "\n  "
        + b.mid(from, 240).toStdString();
}

// A count from the environment, or fallback when it is unset or not a positive number.
int countFromEnvironment(const char* name, int fallback)
{
    const char* env = std::getenv(name);
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : fallback;
}

// How many seeds a run tries and how many steps each script draws: short by default, more for a
// deeper search.
int seedCount()
{
    return countFromEnvironment("VARNEL_SCRIPT_SEEDS", 12);
}

int scriptLength()
{
    return countFromEnvironment("VARNEL_SCRIPT_STEPS", 25);
}

std::string history(const Script& script)
{
    std::string steps;
    for (const auto& name : script.ran())
        steps += (steps.empty() ? "" : ", ") + name;
    return steps;
}

// Scripts of steps run on each package and seed; undo-all must give back the start, redo-all the
// end, in the text, its styles and the saved file.
void undoAllAndRedoAll(const std::vector<ScriptStep>& steps)
{
    for (const PackageKind& kind : packageKinds) {
        for (int seed = 1; seed <= seedCount(); ++seed) {
            SCOPED_TRACE(::testing::Message() << kind.name << ", seed " << seed);
            const auto p = kind.make();
            ASSERT_TRUE(p->package()) << "the package did not open";
            const State start = stateOf(*p);
            const QByteArray startFile = p->savedContent();
            ASSERT_FALSE(startFile.isEmpty());
            Script script(*p, static_cast<uint32_t>(seed), steps);
            for (int i = 0; i < scriptLength(); ++i)
                script.step();
            const State end = stateOf(*p);
            const QByteArray endFile = p->savedContent();
            while (p->opMan.topIndex() != -1)
                p->opMan.undo();
            const State undone = stateOf(*p);
            EXPECT_EQ(undone.text(), start.text());
            EXPECT_TRUE(undone == start) << "styles differ after undo-all: "
                                         << undone.firstDifference(start).toStdString();
            const QByteArray undoneFile = p->savedContent();
            EXPECT_TRUE(undoneFile == startFile) << "saved after undo-all " << firstDifference(undoneFile, startFile);
            while (p->opMan.topIndex() != p->opMan.topMost())
                p->opMan.redo();
            const State redone = stateOf(*p);
            EXPECT_EQ(redone.text(), end.text());
            EXPECT_TRUE(redone == end) << "styles differ after redo-all: " << redone.firstDifference(end).toStdString();
            const QByteArray redoneFile = p->savedContent();
            EXPECT_TRUE(redoneFile == endFile) << "saved after redo-all " << firstDifference(redoneFile, endFile);
            if (::testing::Test::HasFailure()) {
                std::cerr << "failing seed " << seed << " on " << kind.name << ": " << history(script) << "\n";
                return;
            }
        }
    }
}

TEST(ScriptProperty, MacroUndoRestoresTheStartAndMacroRedoTheEndAlsoInTheSavedFile)
{
    undoAllAndRedoAll(ScriptSteps::all());
}

// Text commands with no caret step recorded, each on the selection as the previous command on
// its chain left it: undo and redo must find every selection on tokens the text holds.
TEST(ScriptProperty, TextCommandsOnTheSelectionThePreviousOneLeftUndoAndRedoToo)
{
    undoAllAndRedoAll(ScriptSteps::of({"text on the selection left"}));
}

// --- chains under font sizes, copies and book changes ---

// The font sizes at every level of the cascade on chained text, with the commands that take
// cells, pages and books out of the text's way and bring them back.
std::vector<ScriptStep> chainSteps()
{
    auto steps = ScriptSteps::of({"chained books", "chained text"});
    for (auto& step : ScriptSteps::named({"part text style", "span text style", "Delete", "unchain", "Delete Book",
                                          "New Book", "activate a tab", "Add Page", "ungroup", "cut and paste text"}))
        steps.push_back(std::move(step));
    return steps;
}

// Where two layouts first differ: the cell and a few lines of each from there.
std::string layoutDifference(const State& a, const State& b)
{
    qsizetype i = 0;
    while (i < a.lines.size() && i < b.lines.size() && a.lines[i] == b.lines[i])
        ++i;
    qsizetype cell = std::min(i, a.lines.size() - 1);
    while (cell > 0 && !a.lines[cell].startsWith(QLatin1String("cell ")))
        --cell;
    const auto around = [&](const State& s) {
        return s.lines.mid(i, 4).join(QLatin1String(" | ")).toStdString();
    };
    return (cell >= 0 ? a.lines[cell].toStdString() : std::string("no cell")) + ", line " + std::to_string(i - cell)
        + ":\n  " + around(a) + "\n  " + around(b);
}

// Macro Undo must give back the start's layout and Macro Redo the end's, and the redone layout
// must be the one a fresh reflow of the same text and styles gives.
void chainsComeBack(ScriptPackage& p, Script& script, const std::function<void()>& steps)
{
    const State start = stateOf(p);
    steps();
    const State end = stateOf(p);
    p.undoAll();
    const State undone = stateOf(p);
    EXPECT_TRUE(undone.lines == start.lines) << "after Macro Undo " << layoutDifference(undone, start);
    EXPECT_TRUE(undone == start) << "styles differ after Macro Undo: " << undone.firstDifference(start).toStdString();
    p.redoAll();
    const State redone = stateOf(p);
    EXPECT_TRUE(redone.lines == end.lines) << "after Macro Redo " << layoutDifference(redone, end);
    EXPECT_TRUE(redone == end) << "styles differ after Macro Redo: " << redone.firstDifference(end).toStdString();
    p.reflowAll();
    const State fresh = stateOf(p);
    EXPECT_TRUE(fresh.lines == redone.lines) << "a fresh layout of the redone text " << layoutDifference(fresh, redone);
    if (::testing::Test::HasFailure())
        std::cerr << "steps: " << history(script) << "\n";
}

// Fixed scripts that laid a chain out otherwise after Macro Redo, or otherwise than a fresh
// layout: a row runs its steps by name in order, or draws that many steps, each drawing its
// places and values from the row's seed.
struct ChainCase {
    const char* name;
    uint32_t seed;
    std::vector<std::string> steps;
    int drawn = 0;
};

void PrintTo(const ChainCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChainsAfterMacroRedo : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainsAfterMacroRedo, AreLaidOutAsBeforeMacroUndoAndAsAFreshLayout)
{
    const ChainCase& c = GetParam();
    ChainedBooks p;
    Script script(p, c.seed, chainSteps());
    chainsComeBack(p, script, [&] {
        for (const auto& name : c.steps)
            script.step(name);
        for (int i = 0; i < c.drawn; ++i)
            script.step();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChainsAfterMacroRedo,
    ::testing::Values(
        // Part sizes on a chain's cells, a book cut and pasted, a page copied: after Macro Redo
        // lines of a cell had moved on into the next cell of its chain.
        ChainCase{"PartSizesBookCutAndPageCopyKeepAMiddleCellsLines", 176, {}, 10},
        // A cell unchained, part and paragraph sizes after text and page copies.
        ChainCase{"UnchainThenPartAndParagraphSizes", 396, {}, 10},
        // Deletes, a book cut and pasted, part sizes, new books, ungroup and a text copy.
        ChainCase{"PartSizesAroundBookCutAndPasteThenATextCopy", 13,
                  {"activate a tab", "Delete Book", "cut and paste a book", "part text style", "activate a tab",
                   "Delete Book", "New Book", "New Book", "ungroup", "copy and paste text"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Random scripts of those steps, the seeds cut into shards that run side by side.
constexpr int chainShards = 20;

class ChainScripts : public ::testing::TestWithParam<int> {};

TEST_P(ChainScripts, ComeBackAfterMacroUndoAndMacroRedoAsAFreshLayout)
{
    const int perShard = (countFromEnvironment("VARNEL_CHAIN_SEEDS", 1000) + chainShards - 1) / chainShards;
    const int length = countFromEnvironment("VARNEL_SCRIPT_STEPS", 10);
    for (int n = 0; n < perShard; ++n) {
        const int seed = GetParam() * perShard + n + 1;
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        ChainedBooks p;
        Script script(p, static_cast<uint32_t>(seed), chainSteps());
        chainsComeBack(p, script, [&] {
            for (int i = 0; i < length; ++i)
                script.step();
        });
        if (::testing::Test::HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChainScripts, ::testing::Range(0, chainShards));

} // namespace
} // namespace varnel

