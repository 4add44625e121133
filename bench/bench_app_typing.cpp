// One key typed in the program's real window (its main window started as the program starts it,
// offscreen, the caret ticker stopped) in a book of 20 chained cells over 20 pages: 20,000 words
// in the packaged face. Timed: QTest::keyClick on the canvas, through the key handler, the
// facade's dispatch, the edit with its join and reflow, the refresh and the canvas's synchronous
// repaint, after an untimed key at that place; every key is undone outside the time. Beside it the
// floor of the same key: the edit, the reflow after it and one paint of the area it marked.
// Cases: a letter early; a letter in the last cell; Enter early; Backspace late; a letter in a
// one-cell book of 200 words. Also timed, to be read as ratios: the first key in the last cell of
// a file just opened, and every key with the range from the chain's first token. The key beside
// its floor, and the key in one book against the same key in another, are also measured in turns
// within each repetition, for ratios that a change of load during the run leaves alone.

#include "FxBenchMain.h"
#include "Paired.h"
#include "TypingCases.h"

#include "app/AppRig.h"

#include "FX_VnlCanvas.h"

#include "doc/CorePage.h"
#include "tools/TextHandler.h"
#include "tools/Tool.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace varnel::testing {
namespace {

// The program started in a home of its own, the files of the cases saved beside it.
struct RealTyping {
    RealTyping()
    {
        program.window().stopTicker();
        program.stage().activateWindow();
        active = QTest::qWaitForWindowActive(&program.stage());
    }
    FX_VarnelFX& window() { return program.window(); }

    // The book of the case as a file of its own, made once.
    QString fileOf(const TypingCase& c)
    {
        QString& path = files[{c.cells, c.words}];
        if (path.isEmpty()) {
            path = dir.filePath(QStringLiteral("book-%1-%2.vnl").arg(c.cells).arg(c.words));
            PackageBuilder(chainedTypingBook(c.cells, c.words), nullptr, true).saveToFileZip(FileDesc::newDesc(path));
        }
        return path;
    }

    // The case's file opened anew, its tools making selections of the range.
    AbsAppPackagePanel* open(const TypingCase& c, TextSelection::EditRange range)
    {
        if (!window().ua().openFileAction(fileOf(c)))
            return nullptr;
        AbsAppBookPanel* panel = window().rootPanel()->activeBookPanel();
        for (int type = 1; type <= 6; ++type)
            if (auto* t = dynamic_cast<Tool*>(panel->adapter(type)->tool()))
                t->textHandlerFactory([range] { return std::make_shared<TextHandler>(range); });
        panel->setView(1);
        return window().rootPanel()->activePackagePanel();
    }

    // The opened file of the case and range, kept across the benchmarks that type in it, made active.
    void activate(const TypingCase& c, TextSelection::EditRange range)
    {
        AbsAppPackagePanel*& pack = opened[{c.cells, c.words, static_cast<int>(range)}];
        if (!pack)
            pack = open(c, range);
        else
            window().ua().activatePackPanelAction(pack);
    }

    AbsAppBookPanel& panel() { return *window().rootPanel()->activeBookPanel(); }
    FX_VnlCanvas* canvas() { return dynamic_cast<FX_AppBookPanel&>(panel()).canvas(); }
    TextSelection* sel() { return dynamic_cast<TextSelection*>(dynamic_cast<Tool*>(panel().activeAdapter()->tool())->current()); }
    FirstToken& first()
    {
        const auto pages = panel().book()->pages();
        return *std::dynamic_pointer_cast<Cell>(pages.first()->children()->get(0))->textCanvas()->firstToken();
    }

    // The caret placed by a click at character n of the chain's text, its page shown.
    void caretAt(double at)
    {
        FirstToken& from = first();
        const int n = static_cast<int>(markedText(CellChain(*static_cast<Cell*>(from.cell()))).size() * at);
        TokenRef ref;
        refAt(ref, from, n);
        const auto pages = panel().book()->pages();
        for (int i = 0; i < pages.size(); ++i)
            if (pages[i].get() == ref.token()->page())
                panel().currentPage(i);
        BookAdapter& adapter = *panel().activeAdapter();
        adapter.view()->loadPages();
        adapter.setView_XY_WH_Value();
        panel().repaint();
        panel().paintCanvas_FX();
        const auto [x, y] = displayPointAt(from, n);
        for (const auto type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent e(type, QPointF(x, y), canvas()->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            e.setTimestamp(clock += 5000);
            QApplication::sendEvent(canvas(), &e);
        }
        QCoreApplication::sendPostedEvents();
    }

    double timedKey(TypingKey key)
    {
        const Qt::Key k = key == TypingKey::enter ? Qt::Key_Return : key == TypingKey::backspace ? Qt::Key_Backspace : Qt::Key_E;
        FX_VnlCanvas* target = canvas();
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(target, k);
        const auto end = std::chrono::steady_clock::now();
        QCoreApplication::sendPostedEvents();
        return std::chrono::duration<double>(end - start).count();
    }
    void undoKey()
    {
        window().ua().undoAction();
        QCoreApplication::sendPostedEvents();
    }

    Program program;
    QTemporaryDir dir;
    std::map<std::pair<int, int>, QString> files;
    std::map<std::tuple<int, int, int>, AbsAppPackagePanel*> opened;
    quint64 clock = 1'000'000;
    bool active = false;
};

RealTyping& real()
{
    return fxScene<RealTyping>();
}

void BM_Key(benchmark::State& state, int index, TextSelection::EditRange range)
{
    const TypingCase& c = typingCases[index];
    RealTyping& r = real();
    r.activate(c, range);
    r.caretAt(c.at);
    r.timedKey(c.key); // the untimed key at this place
    r.undoKey();
    for (auto _ : state) {
        state.SetIterationTime(r.timedKey(c.key));
        r.undoKey();
    }
}

void BM_Floor(benchmark::State& state, int index)
{
    const TypingCase& c = typingCases[index];
    RealTyping& r = real();
    r.activate(c, TextSelection::EditRange::nearTheEdit);
    r.caretAt(c.at);
    for (auto _ : state)
        state.SetIterationTime(typingFloor(*r.sel(), r.panel(), c.key));
}

// The key and its floor in turns at the same place, so that both meet the same load: each
// repetition's ratio of their sums is the comparison, steadier than the ratio of two medians
// measured apart.
void BM_KeyBesideFloor(benchmark::State& state, int index)
{
    const TypingCase& c = typingCases[index];
    RealTyping& r = real();
    r.activate(c, TextSelection::EditRange::nearTheEdit);
    r.caretAt(c.at);
    r.timedKey(c.key); // the untimed key at this place
    r.undoKey();
    double keys = 0;
    double floors = 0;
    for (auto _ : state) {
        const double key = r.timedKey(c.key);
        r.undoKey();
        floors += typingFloor(*r.sel(), r.panel(), c.key);
        keys += key;
        state.SetIterationTime(key);
    }
    pairedCounters(state, keys, floors, "key_us", "floor_us");
}

// The same key in two books, in blocks of ten keys taken in turns (each block after an untimed
// key at its place): the ratio of the sums is the comparison.
void BM_KeyAgainstKey(benchmark::State& state, int ours, int other)
{
    constexpr int blocks = 5;
    constexpr int keysPerBlock = 10;
    RealTyping& r = real();
    const auto keysAt = [&r](const TypingCase& c) {
        r.activate(c, TextSelection::EditRange::nearTheEdit);
        r.caretAt(c.at);
        r.timedKey(c.key);
        r.undoKey();
        double sum = 0;
        for (int i = 0; i < keysPerBlock; ++i) {
            sum += r.timedKey(c.key);
            r.undoKey();
        }
        return sum;
    };
    for (auto _ : state) {
        double a = 0;
        double b = 0;
        for (int block = 0; block < blocks; ++block) {
            a += keysAt(typingCases[ours]);
            b += keysAt(typingCases[other]);
        }
        constexpr double keys = blocks * keysPerBlock;
        state.SetIterationTime(a / keys);
        state.counters["ours_us"] = a / keys * 1e6;
        state.counters["other_us"] = b / keys * 1e6;
        state.counters["ratio"] = b > 0 ? a / b : 0;
    }
}

void registerPairedBenchmarks()
{
    for (int i = 0; i < static_cast<int>(std::size(typingCases)); ++i)
        benchmark::RegisterBenchmark((std::string("BM_KeyBesideFloor/") + typingCases[i].name).c_str(),
            BM_KeyBesideFloor, i)
            ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
    const auto against = [](int ours, int other) {
        benchmark::RegisterBenchmark(
            (std::string("BM_KeyAgainstKey/") + typingCases[ours].name + "/" + typingCases[other].name).c_str(),
            BM_KeyAgainstKey, ours, other)
            ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);
    };
    against(1, 4); // the last cell of 20 against the short book
    against(5, 4); // the last of 220 against the short book
}

// The first key in the last cell of a file just opened: no part of its text is laid out here yet.
void BM_FirstKeyAfterOpening(benchmark::State& state)
{
    const TypingCase& c = typingCases[1];
    RealTyping& r = real();
    for (auto _ : state) {
        state.PauseTiming();
        r.open(c, TextSelection::EditRange::nearTheEdit);
        r.caretAt(c.at);
        state.ResumeTiming();
        state.SetIterationTime(r.timedKey(c.key));
    }
}

} // namespace
} // namespace varnel::testing

int main(int argc, char** argv)
{
    using namespace varnel::testing;
    return runTypingBenchmarks(argc, argv, BM_Key, BM_Floor, BM_FirstKeyAfterOpening, registerPairedBenchmarks,
                               [] { dropFxScene<RealTyping>(); });
}
