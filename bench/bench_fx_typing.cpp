// One key typed in a book of 20 chained cells over 20 pages (20,000 words in the packaged face),
// as the front end hands it on: the Qt key event translated, the facade's dispatch under its
// guard, the edit with its join, reflow and the synchronous repaint of the canvas's backing image,
// and the refresh; beside it the floor of the same key: the edit, the reflow after it and one
// paint of the area it marked. Cases: a letter early; a letter in the last cell; Enter early;
// Backspace late; a letter in a one-cell book of 200 words. Each timed key comes after an untimed
// one at that place, and each key is undone outside the timed region. Also timed, to be read as
// ratios: the first key in the last cell of a freshly opened file, and every key with the range
// from the chain's first token (the whole-text twin). The caret ticker does not run.

#include "TypingCases.h"

#include "fx/SurfaceSupport.h"
#include "tools/TextRig.h"

#include "FX_CoreEvent_From_FXEvent.h"
#include "FX_FontManager.h"
#include "FX_VnlCanvas.h"
#include "VnlFxFactory.h"

#include "base/VnlFileSystem.h"
#include "ops/TextOperations.h"
#include "text/EditReflow.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>

namespace varnel::testing {
namespace {

// A saved book opened in a window whose canvas paints into its backing image.
struct Opened {
    Opened(const std::shared_ptr<CorePackage>& made, TextSelection::EditRange range)
        : file(made)
        , panel(std::make_shared<CanvasBookPanel>())
        , canvas(panel.get())
    {
        panel->canvas = &canvas;
        rig = std::make_unique<TextRig>(file.package, range, panel);
        rig->panel->setView(1);
        resizeNow(canvas, 1000, 800);
    }
    // The caret at character n of the chain's text, on a canvas showing its page.
    void caretAt(int n)
    {
        TokenRef ref;
        refAt(ref, rig->first(), n);
        const CorePage* page = ref.token()->page();
        const auto pages = rig->book().pages();
        for (int i = 0; i < pages.size(); ++i)
            if (pages[i].get() == page)
                rig->panel->currentPage(i);
        BookAdapter& adapter = *rig->panel->activeAdapter();
        adapter.view()->loadPages();
        adapter.setView_XY_WH_Value();
        rig->panel->repaint();
        rig->panel->paintCanvas_FX();
        rig->click(rig->atChar(n));
        TextRig::flush();
    }

    SavedTextPackage file;
    std::shared_ptr<CanvasBookPanel> panel;
    FX_VnlCanvas canvas;
    std::unique_ptr<TextRig> rig;
};

using Key = TypingKey;
using Case = TypingCase;
const auto& cases = typingCases;

// One opened book per book shape and range, kept across the benchmarks that type in it.
Opened& opened(const Case& c, TextSelection::EditRange range)
{
    static std::map<std::tuple<int, int, int>, std::unique_ptr<Opened>> kept;
    auto& slot = kept[{c.cells, c.words, static_cast<int>(range)}];
    if (!slot)
        slot = std::make_unique<Opened>(chainedTypingBook(c.cells, c.words), range);
    return *slot;
}

int placeOf(Opened& o, const Case& c)
{
    return static_cast<int>(o.rig->text().size() * c.at);
}

std::unique_ptr<QKeyEvent> eventFor(Key key)
{
    switch (key) {
    case Key::enter: return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    case Key::backspace: return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    default: return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    }
}

// The key through the front end's translation and the facade.
double timedKey(Opened& o, Key key)
{
    const auto event = eventFor(key);
    const auto start = std::chrono::steady_clock::now();
    o.rig->window.ua.keyPressedUA(FX_CoreEvent_From_FXEvent::fxKeyEventToCoreInputEvent(*event));
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

void undoKey(Opened& o)
{
    o.rig->tool().undoAction();
    TextRig::flush();
}

void BM_Key(benchmark::State& state, int index, TextSelection::EditRange range)
{
    const Case& c = cases[index];
    Opened& o = opened(c, range);
    const int at = placeOf(o, c);
    o.caretAt(at);
    timedKey(o, c.key); // the untimed key at this place
    undoKey(o);
    for (auto _ : state) {
        state.SetIterationTime(timedKey(o, c.key));
        undoKey(o);
    }
}

// The edit, its reflow and one paint of what it marked: the least a key costs.
void BM_Floor(benchmark::State& state, int index)
{
    const Case& c = cases[index];
    Opened& o = opened(c, TextSelection::EditRange::nearTheEdit);
    o.caretAt(placeOf(o, c));
    for (auto _ : state)
        state.SetIterationTime(typingFloor(*o.rig->sel(), *o.rig->panel, c.key));
}

// The first key in the last cell of a file just opened: no part of its text is laid out here yet.
void BM_FirstKeyAfterOpening(benchmark::State& state)
{
    const Case& c = cases[1];
    const auto made = chainedTypingBook(c.cells, c.words);
    for (auto _ : state) {
        Opened o(made, TextSelection::EditRange::nearTheEdit);
        o.caretAt(placeOf(o, c));
        state.SetIterationTime(timedKey(o, c.key));
    }
}

} // namespace
} // namespace varnel::testing

int main(int argc, char** argv)
{
    using namespace varnel::testing;
    return runTypingBenchmarks(argc, argv, BM_Key, BM_Floor, BM_FirstKeyAfterOpening, [] {
        varnel::VnlFileSystem::setResourcesDirForTesting(QStringLiteral(VARNEL_BUILD_RESOURCES));
        varnel::FX_FontManager::loadVarnelPackagedFonts();
    }, {});
}
