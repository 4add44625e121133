#include "tools/TextRig.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace varnel::testing {
namespace {

// The file as another layout left it: every second line after a break joined to the one before
// (so those stored lines run past the width), and the first long word of every span stored as two
// spans of one style.
QByteArray otherMetrics(const QByteArray& content)
{
    QString s = QString::fromUtf8(content);
    static const QRegularExpression lineBreak(
        QStringLiteral(R"(</varnel:span>\s*</varnel:text-line>\s*<varnel:text-line>\s*<varnel:span>)"));
    QString joined;
    qsizetype at = 0;
    int n = 0;
    for (const auto& m : lineBreak.globalMatch(s)) {
        joined += s.mid(at, m.capturedStart() - at);
        joined += n++ % 2 == 0 ? QStringLiteral("</varnel:span><varnel:span>") : m.captured();
        at = m.capturedEnd();
    }
    s = joined + s.mid(at);
    static const QRegularExpression longWord(QStringLiteral(R"(<varnel:span>([^<]*?)\b([a-z]{2})([a-z]{2,}))"));
    s.replace(longWord, QStringLiteral("<varnel:span>\\1\\2</varnel:span><varnel:span>\\3"));
    return s.toUtf8();
}

// Same-style text tokens side by side on one line: pieces a join had not put together.
int piecesApart(const TextCanvas& canvas)
{
    int n = 0;
    for (const VisibleLine* line : visibleLinesOf(canvas))
        for (const AbsToken* t = line->leftPad()->nextTok(); t != line->rightPad(); t = t->nextTok())
            if (t->isTextToken() && t->prevTok()->isTextToken()
                && static_cast<const VisibleToken*>(t)->canMergWith(*static_cast<const VisibleToken*>(t->prevTok())))
                ++n;
    return n;
}

TEST(Frontier, TheFirstEditInTextAsReadJoinsAndLaysItOutFromTheStartAndLaterOnesStartNearby)
{
    SavedTextPackage saved(twoCellChainPackage(sampleText()), otherMetrics);
    ASSERT_TRUE(saved.package);
    TextRig rig(saved.package);
    TextCanvas& canvas = *rig.upper().textCanvas();
    ASSERT_GT(piecesApart(canvas), 0);
    ASSERT_EQ(canvas.frontier(), nullptr);
    const QStringList asRead = layoutOf(CellChain(rig.upper()));

    // Late in the text (its last paragraph, on a line the cell shows): the edit reaches back to
    // the chain's first token.
    const int late = static_cast<int>(rig.text().lastIndexOf(QStringLiteral("¶"))) + 5;
    rig.click(rig.atChar(late));
    rig.type(QStringLiteral("x"));
    EXPECT_EQ(piecesApart(canvas), 0);
    EXPECT_NE(layoutOf(CellChain(rig.upper())).first(), asRead.first());
    const VisibleLine* frontier = canvas.frontier();
    ASSERT_NE(frontier, nullptr);
    EXPECT_TRUE(AbsLine::proceeds(*rig.sel()->anchor().token()->line()->prevVisLine(), *frontier));

    // Every full reflow clears it: the chain's text is laid out anew, not by an edit.
    rig.sel()->shift33();
    EXPECT_EQ(canvas.frontier(), nullptr);
}

// --- the seeded scripts ---

int countFromEnvironment(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

// The same file opened twice: the one edits as the tool does, the twin always joins and reflows
// an edit at the caret from the chain's first token. Both get the same input.
struct Twins {
    explicit Twins(const QString& file)
        : mainFile(file)
        , twinFile(file)
        , main(mainFile.package)
        , twin(twinFile.package, TextSelection::EditRange::wholeText)
    {
    }
    template <class F>
    void both(F f)
    {
        f(main);
        f(twin);
    }

    SavedTextPackage mainFile;
    SavedTextPackage twinFile;
    TextRig main;
    TextRig twin;
};

// The lines of the two texts and their checks; the script may delete a cell (a press on its
// outline selects it, Delete takes it).
QStringList laidOut(const TextRig& rig)
{
    QStringList lines;
    for (const QString* id : {&rig.upperId, &rig.emptyId})
        lines += rig.find(*id) ? layoutOf(CellChain(*rig.find(*id)), true) : QStringList{QStringLiteral("gone")};
    return lines;
}

QStringList faultsOf(const TextRig& rig)
{
    QStringList faults;
    for (const QString* id : {&rig.upperId, &rig.emptyId})
        if (Cell* c = rig.find(*id))
            faults += invariantFaults(CellChain(*c));
    return faults;
}

QString textOf(const TextRig& rig)
{
    return rig.find(rig.upperId) ? rig.text() : QString();
}

int emptyTextSize(const TextRig& rig)
{
    Cell* c = rig.find(rig.emptyId);
    return c ? static_cast<int>(markedText(CellChain(*c)).size()) : -1;
}

class TextScripts : public ::testing::TestWithParam<unsigned> {};

TEST_P(TextScripts, AgreeWithTheWholeTextTwinAndComeBackThroughUndoAllAndRedoAll)
{
    const unsigned seed = GetParam();
    SavedTextPackage made(twoCellChainPackage(sampleText()), otherMetrics);
    ASSERT_TRUE(made.package);
    Twins t(made.path);
    ASSERT_TRUE(t.mainFile.package && t.twinFile.package);
    std::mt19937 random(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, std::max(lo, hi))(random); };
    QStringList ran;
    const auto trace = [&] { return QStringLiteral("seed %1: %2").arg(seed).arg(ran.join(QStringLiteral(", "))).toStdString(); };
    // A place in the main text: early, late or anywhere, drawn once for both twins.
    const auto place = [&](const TextRig& rig) {
        const int size = static_cast<int>(textOf(rig).size());
        if (!rig.find(rig.upperId))
            return -1;
        switch (pick(0, 2)) {
        case 0: return pick(0, std::min(size, 25));
        case 1: return pick(std::max(0, size - 25), size);
        default: return pick(0, size);
        }
    };
    const int steps = countFromEnvironment("VARNEL_SCRIPT_STEPS", 40);
    for (int step = 0; step < steps; ++step) {
        const int kind = pick(0, 99);
        const bool text = t.main.find(t.main.upperId);
        if (kind < 16 && text) {
            const int n = place(t.main);
            ran << QStringLiteral("click %1").arg(n);
            t.both([&](TextRig& r) { r.click(r.atChar(n)); });
        } else if (kind < 20 && emptyTextSize(t.main) >= 0) {
            const int n = pick(0, emptyTextSize(t.main));
            ran << QStringLiteral("click empty %1").arg(n);
            t.both([&](TextRig& r) { r.click(TextRig::atChar(*r.empty().textCanvas()->firstToken(), n)); });
        } else if (kind < 27 && text) {
            const int a = place(t.main);
            const int b = place(t.main);
            ran << QStringLiteral("drag %1 %2").arg(a).arg(b);
            t.both([&](TextRig& r) { r.drag(r.atChar(a), r.atChar(b)); });
        } else if (kind < 30 && text) {
            const int n = place(t.main);
            ran << QStringLiteral("double %1").arg(n);
            t.both([&](TextRig& r) { r.doubleClick(r.atChar(n)); });
        } else if (kind < 32 && text) {
            const int n = place(t.main);
            ran << QStringLiteral("triple %1").arg(n);
            t.both([&](TextRig& r) { r.tripleClick(r.atChar(n)); });
        } else if (kind < 50) {
            QString word(pick(1, 6), QLatin1Char('a'));
            for (QChar& c : word)
                c = QLatin1Char("abcxyz"[pick(0, 5)]);
            if (pick(0, 2) == 0)
                word += QLatin1Char(' ');
            ran << QStringLiteral("type \"%1\"").arg(word);
            t.both([&](TextRig& r) { r.type(word); });
        } else if (kind < 54) {
            ran << QStringLiteral("enter");
            t.both([](TextRig& r) { r.enter(); });
        } else if (kind < 60) {
            ran << QStringLiteral("backspace");
            t.both([](TextRig& r) { r.backspace(); });
        } else if (kind < 65) {
            ran << QStringLiteral("delete");
            t.both([](TextRig& r) { r.del(); });
        } else if (kind < 73) {
            const int arrow = pick(37, 40);
            ran << QStringLiteral("arrow %1").arg(arrow);
            t.both([&](TextRig& r) { r.key(arrow); });
        } else if (kind < 76) {
            ran << QStringLiteral("copy");
            t.both([](TextRig& r) { r.copy(); });
        } else if (kind < 80) {
            ran << QStringLiteral("cut");
            t.both([](TextRig& r) { r.cut(); });
        } else if (kind < 85) {
            ran << QStringLiteral("paste");
            t.both([](TextRig& r) { r.paste(); });
        } else if (kind < 87) {
            ran << QStringLiteral("text from another program");
            t.both([](TextRig& r) { r.board.setText(QStringLiteral("one two\r\nthree") + QChar(0x02)); });
        } else if (kind < 94) {
            ran << QStringLiteral("undo");
            t.both([](TextRig& r) { r.tool().undoAction(); });
        } else {
            ran << QStringLiteral("redo");
            t.both([](TextRig& r) { r.tool().redoAction(); });
        }
        ASSERT_EQ(textOf(t.main), textOf(t.twin)) << trace();
        ASSERT_EQ(laidOut(t.main), laidOut(t.twin)) << trace();
        for (const TextRig* r : {&t.main, &t.twin}) {
            const QStringList faults = faultsOf(*r);
            ASSERT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n" << trace();
        }
        ASSERT_EQ(t.mainFile.content(), t.twinFile.content()) << trace();
    }
    // Redo all after undo all gives back the file of the last step recorded, in both.
    t.both([](TextRig& r) { r.tool().redoAllAction(); });
    ASSERT_EQ(t.mainFile.content(), t.twinFile.content()) << trace();
    const QByteArray last = t.mainFile.content();
    t.both([](TextRig& r) { r.tool().undoAllAction(); });
    ASSERT_EQ(laidOut(t.main), laidOut(t.twin)) << trace();
    ASSERT_EQ(t.mainFile.content(), t.twinFile.content()) << trace();
    t.both([](TextRig& r) { r.tool().redoAllAction(); });
    EXPECT_EQ(t.mainFile.content(), last) << trace();
    EXPECT_EQ(t.twinFile.content(), last) << trace();
}

std::vector<unsigned> seeds()
{
    std::vector<unsigned> list;
    const int n = countFromEnvironment("VARNEL_SCRIPT_SEEDS", 12);
    for (int i = 0; i < n; ++i)
        list.push_back(static_cast<unsigned>(1000 + i));
    return list;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TextScripts, ::testing::ValuesIn(seeds()));

} // namespace
} // namespace varnel::testing
