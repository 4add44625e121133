#include "common/TextFixtures.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <iostream>
#include <random>

namespace varnel::testing {
namespace {

// Random edits on twin chains: one follows every edit with the engine's reflow after a text
// edit, which stops early, the other with the full reflow from the same start line through
// every later cell. After every edit both must hold the same layout by value; every 50 edits
// the edited chain must also lay out as a chain built fresh from its tokens.

constexpr double lineHeight = 10; // 8-point text: 1.25 × 8

struct Shape {
    int cells;
    int32_t horz;
    int edits;
};

QString describe(const Shape& s)
{
    return QStringLiteral("%1 cells, alignment %2").arg(s.cells).arg(s.horz);
}

// Per cell, every line: its text cut at its token edges, its stored top and height and the
// stored x of every token.
template <class Kit>
QStringList detailOf(const ChainOf<Kit>& chain)
{
    return layoutOf(chain, true);
}

// The lines where two layouts part, with one line of context before.
std::string diffOf(const QStringList& a, const QStringList& b)
{
    QString out;
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString x = i < a.size() ? a[i] : QStringLiteral("(none)");
        const QString y = i < b.size() ? b[i] : QStringLiteral("(none)");
        if (x == y)
            continue;
        if (i > 0 && i - 1 < a.size())
            out += QStringLiteral("  ") + a[i - 1] + QLatin1Char('\n');
        out += QStringLiteral("- ") + x + QStringLiteral("\n+ ") + y + QLatin1Char('\n');
    }
    return out.toStdString();
}

// The four flags of every canvas's bottom line, a bit each.
std::vector<int> flagsOf(const Chain& chain)
{
    std::vector<int> flags;
    for (size_t c = 0; c < chain.cells.size(); ++c) {
        const BottomLine& b = *chain.canvas(static_cast<int>(c)).bottomLine();
        flags.push_back(b.linePushedIn | b.tokenMovedIn << 1 | b.linePulledOut << 2 | b.tokenSlidUp << 3);
    }
    return flags;
}

// The caret as a character count from the start of the text, as refAt reads it.
template <class Kit>
int caretOf(const ChainOf<Kit>& chain, const TokenRef& ref)
{
    int n = 0;
    for (const VisibleToken* t = &chain.first(); t; t = t->nextVisToken()) {
        if (t == ref.token())
            return n + (t->isFirst() ? 0 : ref.offset());
        n += t->isFirst() ? 0 : t->length();
    }
    return -1;
}

int indexOf(const Chain& chain, const TextCanvas* canvas)
{
    for (size_t c = 0; c < chain.cells.size(); ++c)
        if (&chain.canvas(static_cast<int>(c)) == canvas)
            return static_cast<int>(c);
    return static_cast<int>(chain.cells.size()) - 1;
}

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    QString word()
    {
        QString w;
        const int n = pick(1, pick(0, 5) == 0 ? 25 : 8);
        for (int i = 0; i < n; ++i) {
            if (pick(0, 30) == 0)
                w += QString::fromUcs4(U"\U0001F600"); // outside the basic plane: a surrogate pair
            else
                w += QChar(u'a' + pick(0, 4));
        }
        return w;
    }
    QString blank()
    {
        switch (pick(0, 12)) {
        case 0:
            return QStringLiteral("\t");
        case 1:
            return QString(QChar(0x3000)); // a wide blank
        case 2:
            return QStringLiteral("  ");
        default:
            return QStringLiteral(" ");
        }
    }
    QString text(int paragraphs)
    {
        QString s;
        for (int p = 0; p < paragraphs; ++p) {
            if (p > 0)
                s += QLatin1Char('\n');
            const int words = pick(0, 40);
            for (int w = 0; w < words; ++w)
                s += (w > 0 ? blank() : QString()) + word();
        }
        return s;
    }

private:
    std::mt19937 random_;
};

// Twin chains of one geometry: cells of varied width, some a whole number of lines high.
struct Twins {
    std::vector<std::pair<double, double>> sizes;
    int32_t horz;
    Chain edited;
    Chain oracle;
    FakeTextSelection editedSel;
    FakeTextSelection oracleSel;

    Twins(Generator& g, int cells, int32_t h)
        : sizes(sizesOf(g, cells))
        , horz(h)
        , edited(cells, 100, 100)
        , oracle(cells, 100, 100)
    {
        shape(edited);
        shape(oracle);
    }

    static std::vector<std::pair<double, double>> sizesOf(Generator& g, int cells)
    {
        std::vector<std::pair<double, double>> s;
        for (int c = 0; c < cells; ++c) {
            const double w = 40 + 4 * g.pick(0, 30);
            const double h = g.pick(0, 2) == 0 ? lineHeight * g.pick(1, 6) : 5 + 0.5 * g.pick(0, 120);
            s.emplace_back(w, h);
        }
        return s;
    }
    void shape(Chain& chain) const
    {
        chain.style(sizedStyle(8, horz));
        for (size_t c = 0; c < sizes.size(); ++c)
            chain.resize(static_cast<int>(c), sizes[c].first, sizes[c].second);
    }
};

// The chain's tokens copied into a fresh chain of the same geometry, laid out from scratch.
std::unique_ptr<Chain> freshCopy(const Twins& twins)
{
    auto fresh = std::make_unique<Chain>(static_cast<int>(twins.sizes.size()), 100, 100);
    twins.shape(*fresh);
    fresh->first().textStyle33(twins.edited.first().textStyle());
    std::vector<std::shared_ptr<VisibleToken>> tokens;
    for (const VisibleToken* t = twins.edited.first().nextVisToken(); t; t = t->nextVisToken())
        tokens.push_back(cloneAs(*t));
    appendTokens(*fresh, tokens);
    fresh->reflow();
    return fresh;
}

// The one difference a fresh layout may show: a line holding only a paragraph mark keeps out
// the first piece of a word wider than the line, which a fresh layout, breaking the word where
// it first stands, puts there.
bool onlyKeptOutPieces(const Chain& edited)
{
    for (size_t c = 0; c < edited.cells.size(); ++c) {
        const TextCanvas& canvas = edited.canvas(static_cast<int>(c));
        for (const AbsLine* l = canvas.topLine()->nextLine(); l != canvas.bottomLine(); l = l->nextLine()) {
            const auto* vl = static_cast<const VisibleLine*>(l);
            const AbsLine* n = vl->nextLine();
            if (!vl->isEmptyWithParag() && !vl->isEmptyWithFirst())
                continue;
            const VisibleToken* head = n && n->isVisibleLine() ? static_cast<const VisibleLine*>(n)->leftPad()->nextVisToken()
                                                               : vl->rightPad()->nextVisToken();
            // The word's pieces run on over the line ends.
            double word = 0.0;
            for (const VisibleToken* t = head; t && t->isBlackToken(); t = t->nextVisToken())
                word += t->wPSpaceDyna();
            if (head && head->isTextToken() && word > vl->x2Dyna())
                return true;
        }
    }
    return false;
}

// One random edit, applied alike to both twins.
class Editor {
public:
    Editor(Twins& twins, Generator& g) : t_(twins), g_(g) {}

    QString step()
    {
        const QString text = markedText(t_.edited);
        const int size = static_cast<int>(text.size());
        const int kind = g_.pick(0, 15);
        // Never inside a surrogate pair: positions move to the pair's start.
        const auto at = [&](int n) {
            n = std::clamp(n, 0, size);
            return n > 0 && n < size && text.at(n).isLowSurrogate() ? n - 1 : n;
        };
        if (kind <= 3 || size == 0) {
            const QString ins = kind == 0 ? g_.blank() : kind == 1 ? QString(QChar(u'a' + g_.pick(0, 4))) : g_.word();
            const int p = at(g_.pick(0, size));
            both([&](Chain& c, FakeTextSelection& sel, Reflow how) {
                placeAt(sel, c, p);
                return insertTokens(sel, tokensOf(ins), how);
            });
            return QStringLiteral("insert \"%1\" at %2").arg(ins).arg(p);
        }
        if (kind <= 5) {
            const int p = at(g_.pick(0, size));
            both([&](Chain& c, FakeTextSelection& sel, Reflow how) {
                placeAt(sel, c, p);
                return insertTokens(sel, {CarriageReturn::make(sel.anchor.token()->paragStyle())}, how);
            });
            return QStringLiteral("enter at %1").arg(p);
        }
        if (kind <= 9) {
            const int from = at(g_.pick(0, size - 1));
            const int to = at(std::min(size, from + (kind <= 7 ? 1 : g_.pick(1, 60))));
            if (to <= from)
                return QStringLiteral("nothing");
            both([&](Chain& c, FakeTextSelection& sel, Reflow how) {
                refAt(sel.anchor, c, from);
                refAt(sel.other, c, to);
                return deleteSelected(sel, how);
            });
            return QStringLiteral("delete %1..%2").arg(from).arg(to);
        }
        if (kind <= 11) {
            const int mark = static_cast<int>(text.indexOf(QStringLiteral("¶"), g_.pick(0, size - 1)));
            if (mark < 0)
                return QStringLiteral("nothing");
            both([&](Chain& c, FakeTextSelection& sel, Reflow how) {
                refAt(sel.anchor, c, mark);
                refAt(sel.other, c, mark + 1);
                return deleteSelected(sel, how);
            });
            return QStringLiteral("join at %1").arg(mark);
        }
        if (kind <= 13) {
            const int from = at(g_.pick(0, size - 1));
            const int to = at(std::min(size, from + g_.pick(1, 30)));
            const double fontSize = 6 + g_.pick(0, 6);
            if (to <= from)
                return QStringLiteral("nothing");
            both([&](Chain& c, FakeTextSelection& sel, Reflow how) {
                refAt(sel.anchor, c, from);
                refAt(sel.other, c, to);
                return resizeSelected(sel, fontSize, how);
            });
            return QStringLiteral("size %1 for %2..%3").arg(fontSize).arg(from).arg(to);
        }
        const int p = at(g_.pick(0, size));
        const double space = 0.5 * g_.pick(0, 6);
        both([&](Chain& c, FakeTextSelection& sel, Reflow how) {
            placeAt(sel, c, p);
            return respaceParagraph(sel, space, how);
        });
        return QStringLiteral("line space %1 at %2").arg(space).arg(p);
    }

    int stopCanvas = 0; // of the last edit: where the engine's walk ended

private:
    template <class Edit>
    void both(Edit edit)
    {
        stopCanvas = indexOf(t_.edited, edit(t_.edited, t_.editedSel, Reflow::afterEdit));
        edit(t_.oracle, t_.oracleSel, Reflow::full);
        // The records of one edit serve its own cuts and joins only.
        t_.editedSel.records.clear();
        t_.oracleSel.records.clear();
    }

    // Gives the selected tokens a span style of another size, as the style commands do.
    static TextCanvas* resizeSelected(FakeTextSelection& sel, double fontSize, Reflow how)
    {
        const Bracket br = bracket(sel);
        VisibleToken* last = nullptr;
        for (VisibleToken* t = br.first->nextVisToken(); t && t != br.second.get(); t = t->nextVisToken()) {
            if (t->isParag())
                continue;
            const auto base = t->textStyle() ? t->textStyle() : std::shared_ptr<TextStyle>(plainStyle());
            t->textStyle33(base->deriveFontSize(fontSize));
            t->setMetrics();
            last = t;
        }
        VisibleToken* start = editStart(br);
        const auto keepStart = ownerOf(start);
        const auto keepLast = ownerOf(last);
        br.first->deleteSelf();
        br.second->deleteSelf();
        sel.place(*start, start->isParag() ? 1 : start->length());
        return reflowAfterEdit(*start, last ? *last : *start, &sel, how);
    }

    // Gives the caret's paragraph another line space.
    static TextCanvas* respaceParagraph(FakeTextSelection& sel, double space, Reflow how)
    {
        ParagToken* holder = sel.anchor.token()->paragHolder();
        const auto style = holder->paragStyle() ? holder->paragStyle() : ParagStyle::nullParagStyle();
        holder->textStyle33(style->deriveLineSpace(space));
        return reflowAfterEdit(*holder, dirtyEndOf(*holder, true), &sel, how);
    }

    Twins& t_;
    Generator& g_;
};

class ReflowAfterEdit : public ::testing::TestWithParam<std::tuple<Shape, unsigned>> {};

// The long run: VARNEL_REFLOW_EDITS edits per chain instead of the test's own count.
int editsFor(const Shape& s)
{
    bool ok = false;
    const int n = QProcessEnvironment::systemEnvironment().value(QStringLiteral("VARNEL_REFLOW_EDITS")).toInt(&ok);
    return ok && n > 0 ? n : s.edits;
}

TEST_P(ReflowAfterEdit, AgreesWithTheFullReflowAndWithAFreshLayout)
{
    const auto& [shape, seed] = GetParam();
    SCOPED_TRACE(describe(shape).toStdString());
    Generator g(seed);
    Twins twins(g, shape.cells, shape.horz);
    const QString text = g.text(std::min(shape.cells, 20));
    appendText(twins.edited, text);
    appendText(twins.oracle, text);
    twins.edited.reflow();
    twins.oracle.reflow();
    Editor editor(twins, g);
    const int edits = editsFor(shape);
    const bool longRun = edits != shape.edits;
    int freshMismatches = 0;
    int freshChecks = 0;
    for (int step = 1; step <= edits; ++step) {
        // Flags never go back: what a pass set is what it leaves beyond what was there.
        const std::vector<int> editedBefore = flagsOf(twins.edited);
        const std::vector<int> oracleBefore = flagsOf(twins.oracle);
        const QString what = editor.step();
        SCOPED_TRACE(QStringLiteral("edit %1: %2").arg(step).arg(what).toStdString());
        ASSERT_EQ(markedText(twins.edited), markedText(twins.oracle));
        ASSERT_EQ(caretOf(twins.edited, twins.editedSel.anchor), caretOf(twins.oracle, twins.oracleSel.anchor));
        const QStringList edited = detailOf(twins.edited);
        const QStringList oracle = detailOf(twins.oracle);
        ASSERT_TRUE(edited == oracle) << "edited (-) and fully reflowed (+):\n" << diffOf(edited, oracle);
        // The walk that stopped left its last canvas part done: flags of the canvases before it.
        // A flag one pass set must be set in the other after its pass, unless the other had it
        // already (earlier passes may have stopped in different places).
        const std::vector<int> editedAfter = flagsOf(twins.edited);
        const std::vector<int> oracleAfter = flagsOf(twins.oracle);
        for (size_t c = 0; c < static_cast<size_t>(editor.stopCanvas); ++c)
            ASSERT_EQ(editedAfter[c] | oracleBefore[c], oracleAfter[c] | editedBefore[c]) << "flags of canvas " << c;
        if (step % 50 == 0 || step == edits) {
            const auto fresh = freshCopy(twins);
            ++freshChecks;
            const QStringList laidFresh = detailOf(*fresh);
            if (laidFresh != edited && !onlyKeptOutPieces(twins.edited)) {
                // The long run counts these and goes on, to keep comparing the twins.
                ++freshMismatches;
                if (!longRun || freshMismatches == 1)
                    ADD_FAILURE() << "edited (-) and fresh (+):\n" << diffOf(edited, laidFresh);
                if (!longRun)
                    return;
            }
            ASSERT_TRUE(invariantFaults(twins.edited).isEmpty());
        }
    }
    if (longRun)
        std::cout << describe(shape).toStdString() << ", seed " << seed << ": " << edits << " edits agree with the full reflow; "
                  << freshMismatches << " of " << freshChecks << " fresh layouts differ\n";
}

// The seeds of a run: 1 to 3, or the range VARNEL_REFLOW_SEEDS names ("1-59").
std::vector<unsigned> seeds()
{
    const QStringList range = QProcessEnvironment::systemEnvironment().value(QStringLiteral("VARNEL_REFLOW_SEEDS")).split(u'-');
    bool okLo = false;
    bool okHi = false;
    const unsigned lo = range.value(0).toUInt(&okLo);
    const unsigned hi = range.value(range.size() - 1).toUInt(&okHi);
    std::vector<unsigned> s;
    for (unsigned n = okLo && okHi && lo <= hi ? lo : 1; n <= (okLo && okHi && lo <= hi ? hi : 3); ++n)
        s.push_back(n);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Chains, ReflowAfterEdit,
    ::testing::Combine(::testing::Values(Shape{3, Inherit::alignmentHorz, 150}, Shape{3, ParagStyle::alignJustify, 150},
                                         Shape{10, ParagStyle::alignCenter, 50}, Shape{10, Inherit::alignmentHorz, 50},
                                         Shape{50, ParagStyle::alignJustify, 20}),
                       ::testing::ValuesIn(seeds())));

// The shortest known history that leaves a canvas whose pull-up trial read text that changed
// after its pass: a later edit that stops before that canvas must still give it its pass.
INSTANTIATE_TEST_SUITE_P(StaleTrial, ReflowAfterEdit,
                         ::testing::Values(std::make_tuple(Shape{3, Inherit::alignmentHorz, 150}, 23u)));

// Histories that once parted the twins. Seed 45: an edit in the piece of a broken word on a
// later line than the word's first piece, which lets a line before the first piece take the
// word's front. Seed 85: a pass that takes the edited line's first token away and gives the
// same object back before that line's reflow. Seed 131: a change to the second line of a
// canvas, which the pull-up trial of the canvas before reads too.
INSTANTIATE_TEST_SUITE_P(TwinFaults, ReflowAfterEdit,
                         ::testing::Values(std::make_tuple(Shape{3, Inherit::alignmentHorz, 51}, 45u),
                                           std::make_tuple(Shape{3, Inherit::alignmentHorz, 948}, 85u),
                                           std::make_tuple(Shape{10, Inherit::alignmentHorz, 231}, 131u)));

// A history that parted both twins from a fresh layout: a span made smaller in a word two lines
// into a narrow cell lets the wider cell two canvases back pull up the line before it, whose
// trial reads that far; a reflow starting at the line before the edited one never asked it.
INSTANTIATE_TEST_SUITE_P(FreshFaults, ReflowAfterEdit,
                         ::testing::Values(std::make_tuple(Shape{10, ParagStyle::alignCenter, 300}, 11u)));

} // namespace
} // namespace varnel::testing

namespace varnel::testing {
namespace {

// A reflow after a style change at any level of the cascade measures anew: it lays out as a
// chain that had the change before its first layout.
struct LevelChange {
    const char* what;
    void (*apply)(Chain& chain);
};

VisibleToken& thirdToken(const Chain& chain)
{
    return *chain.first().nextVisToken()->nextVisToken()->nextVisToken();
}

class MeasuresAfterAChange : public ::testing::TestWithParam<LevelChange> {};

TEST_P(MeasuresAfterAChange, FollowTheLevelThatChanged)
{
    const QString text = QStringLiteral("aaa bb cccc d eeeee ff\ngg hhhh ii jjj kk");
    const auto make = [&](bool changeFirst) {
        auto chain = std::make_unique<Chain>(2, 60, 30);
        chain->style(sizedStyle(8));
        appendText(*chain, text);
        if (!changeFirst)
            chain->reflow();
        GetParam().apply(*chain);
        chain->reflow();
        return chain;
    };
    const auto edited = make(false);
    const auto fresh = make(true);
    EXPECT_EQ(layoutOf(*edited, true), layoutOf(*fresh, true)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MeasuresAfterAChange,
    ::testing::Values(
        LevelChange{"cell size", [](Chain& c) { c.style(sizedStyle(10)); }},
        LevelChange{"book size",
                    [](Chain& c) {
                        for (const auto& cell : c.cells) {
                            cell->style = CellStyle::nullCellStyle();
                            cell->bookStyle = sizedStyle(6);
                        }
                    }},
        LevelChange{"paragraph size",
                    [](Chain& c) { c.first().textStyle33(ParagStyle::nullParagStyle()->deriveFontSize(11)); }},
        LevelChange{"paragraph word space",
                    [](Chain& c) { c.first().textStyle33(ParagStyle::nullParagStyle()->deriveWordSpace(9)); }},
        LevelChange{"span size", [](Chain& c) { thirdToken(c).textStyle33(plainStyle()->deriveFontSize(16)); }},
        LevelChange{"span character space",
                    [](Chain& c) { thirdToken(c).textStyle33(plainStyle()->deriveCharSpace(2)); }}));

} // namespace
} // namespace varnel::testing

namespace varnel::testing {
namespace {

// A long paragraph pasted at once fills its lines as the same paragraph typed word by word.
TEST(PastedParagraph, LaysOutAsTheSameWordsTypedOneByOne)
{
    for (const int32_t horz : {Inherit::alignmentHorz, ParagStyle::alignJustify}) {
        Generator g(7);
        QStringList words;
        for (int w = 0; w < 300; ++w)
            words << g.word() + g.blank();
        Chain pasted(2, 90, 200);
        Chain typed(2, 90, 200);
        for (Chain* c : {&pasted, &typed}) {
            c->style(sizedStyle(8, horz));
            c->reflow();
        }
        FakeTextSelection sel;
        placeAt(sel, pasted, 0);
        insertTokens(sel, tokensOf(words.join(QString())));
        int at = 0;
        for (const QString& w : words) {
            placeAt(sel, typed, at);
            insertTokens(sel, tokensOf(w));
            at += static_cast<int>(w.size());
        }
        EXPECT_EQ(layoutOf(pasted, true), layoutOf(typed, true)) << "alignment " << horz;
    }
}

} // namespace
} // namespace varnel::testing
