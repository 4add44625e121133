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

} // namespace
} // namespace varnel
