#pragma once

#include "FakeFontManager.h"
#include "FakeTextCell.h"
#include "FakeTextSelection.h"
#include "QtPrinters.h"

#include "style/ParagStyle.h"
#include "style/TextStyle.h"
#include "text/AsciiToken.h"
#include "text/BottomLine.h"
#include "text/EditReflow.h"
#include "text/PadTokens.h"
#include "text/ParagToken.h"
#include "text/SeparatorToken.h"
#include "text/TextCanvas.h"
#include "text/TextStream.h"
#include "text/TokenSplitRecord.h"
#include "text/VisibleLine.h"

#include <QStringList>

#include <memory>
#include <vector>

// Text fixtures shared by the text tests and the benchmarks: chains of stand-in cells, the edit
// steps of the insert and delete commands, the reflow after an edit, text forms of a layout and
// a checker of the structure's invariants.
namespace varnel::testing {

inline std::shared_ptr<FragmentStyle> plainStyle()
{
    return FragmentStyle::nullFragmentStyle();
}

// The tokens of plain text (line feeds give paragraph marks), in the plain span style.
inline std::vector<std::shared_ptr<VisibleToken>> tokensOf(const QString& text,
                                                         std::shared_ptr<TextStyle> style = plainStyle())
{
    std::vector<std::shared_ptr<VisibleToken>> tokens;
    TextStream stream(text, std::move(style));
    while (!stream.atEnd())
        tokens.push_back(stream.nextToken());
    return tokens;
}

// A cell style that sets only the font size (and alignments, when given).
inline std::shared_ptr<CellStyle> sizedStyle(double size, int32_t horz = Inherit::alignmentHorz,
                                             int32_t vert = Inherit::alignmentVert)
{
    return CellStyle::newCellStyle(QString(Inherit::fontName), std::nullopt, size, Inherit::wordSpace,
                                   Inherit::charSpace, Inherit::underline, horz, Inherit::lineSpace, vert);
}

// The stand-in cells of the text tests; what a chain asks of the kind of cell it is made of.
struct FakeCells {
    using CellType = FakeTextCell;
    std::shared_ptr<FakeFontManager> fonts = std::make_shared<FakeFontManager>();

    std::shared_ptr<FakeTextCell> newCell(double width, double height) const
    {
        return FakeTextCell::brandNew(width, height, fonts);
    }
    static void style(FakeTextCell& cell, const std::shared_ptr<CellStyle>& s) { cell.style = s; }
    static void resize(FakeTextCell& cell, double width, double height) { cell.resize(width, height); }
};

// A chain of cells of one size, each chained on to the next, made of the kit's cells.
template <class Kit>
struct ChainOf : Kit {
    using CellType = typename Kit::CellType;
    std::vector<std::shared_ptr<CellType>> cells;

    ChainOf(int count, double width, double height)
    {
        for (int i = 0; i < count; ++i) {
            cells.push_back(this->newCell(width, height));
            if (i > 0)
                cells[i - 1]->chainTo(*cells[i]);
        }
    }
    CellType& cell(int i) const { return *cells[static_cast<size_t>(i)]; }
    void style(std::shared_ptr<CellStyle> s) const
    {
        for (const auto& c : cells)
            Kit::style(*c, s);
    }
    void resize(int i, double width, double height) const { Kit::resize(cell(i), width, height); }
    TextCanvas& canvas(int i) const { return *cell(i).textCanvas(); }
    FirstToken& first() const { return *canvas(0).firstToken(); }
    void reflow(AbsTextSelection* sel = nullptr) const { cells.front()->shift33(sel); }
};

using Chain = ChainOf<FakeCells>;

// Appends tokens at the end of the chain's text, as a reader builds lines, without reflow.
template <class Kit>
inline void appendTokens(const ChainOf<Kit>& chain, const std::vector<std::shared_ptr<VisibleToken>>& tokens)
{
    for (const auto& t : tokens) {
        const TextCanvas& last = chain.canvas(static_cast<int>(chain.cells.size()) - 1);
        VisibleLine* line = last.bottomLine()->prevVisLine();
        t->insertYourselfBefore(*line->rightPad(), *line);
    }
}

template <class Kit>
inline void appendText(const ChainOf<Kit>& chain, const QString& text, std::shared_ptr<TextStyle> style = plainStyle())
{
    appendTokens(chain, tokensOf(text, std::move(style)));
}

// --- the edit commands' steps ---

// Splits the text at both ends of sel and brackets the place with two separators: the first
// after the first split's left piece, the second before the second split's right piece.
struct Bracket {
    std::shared_ptr<SeparatorToken> first;
    std::shared_ptr<SeparatorToken> second;
};

inline Bracket bracket(FakeTextSelection& sel)
{
    TokenRef& a = const_cast<TokenRef&>(*sel.firstRef());
    TokenRef& b = const_cast<TokenRef&>(*sel.lastRef());
    const auto r1 = a.split(&sel);
    const auto r2 = b.split(&sel);
    Bracket br{r1->separatorToken(), r2->separatorToken()};
    auto* left = static_cast<AbsToken*>(r1->leftPiece().get());
    left->line()->addAfter(*left, br.first);
    auto* right = static_cast<AbsToken*>(r2->rightPiece().get());
    br.second->insertYourselfBefore(*right, *right->line());
    return br;
}

// The first visible token before the first separator: where the reflow after the edit starts.
inline VisibleToken* editStart(const Bracket& br)
{
    return br.first->prevVisToken();
}

// How an edit is followed: by the engine's reflow after a text edit, which stops where the
// rest of the chain is as it was, or by the full reflow from the same start line through
// every later cell of the chain, the oracle the first must agree with.
enum class Reflow { afterEdit, full };

// The last token whose line an edit at last made dirty: last itself, or, when a paragraph mark
// came or went, the token before the next mark (or the last token of the text), since a
// paragraph's style governs all its lines.
inline VisibleToken& dirtyEndOf(VisibleToken& last, bool paragraphChanged)
{
    if (!paragraphChanged)
        return last;
    VisibleToken* end = &last;
    for (VisibleToken* t = last.nextVisToken(); t && !t->isParag(); t = t->nextVisToken())
        end = t;
    return *end;
}

// The full reflow from a start line: its canvas from that line, every later canvas from its top.
inline void reflowFully(AbsLine& from, AbsTextSelection* sel)
{
    TextCanvas* canvas = from.canvas();
    canvas->shift55(&from, sel);
    for (TextCanvas* c = canvas->nextCanvas(); c; c = c->nextCanvas())
        c->shift55(nullptr, sel);
}

// The reflow after an edit at start (the first token before the edit) whose dirty lines end at
// dirtyEnd. Answers the canvas the walk ended in.
inline TextCanvas* reflowAfterEdit(VisibleToken& start, VisibleToken& dirtyEnd, AbsTextSelection* sel,
                                   Reflow how = Reflow::afterEdit)
{
    AbsLine* from = firstLineSafe(start);
    if (how == Reflow::full) {
        reflowFully(*from, sel);
        return nullptr;
    }
    return reflowAfterTextEdit(*from, dirtyEnd, sel).canvas;
}

// Inserts tokens at the selection's first end as the insert command does and reflows; the
// selection then holds the caret after the last token inserted.
inline TextCanvas* insertTokens(FakeTextSelection& sel, const std::vector<std::shared_ptr<VisibleToken>>& tokens,
                                Reflow how = Reflow::afterEdit)
{
    const Bracket br = bracket(sel);
    bool paragraphChanged = false;
    for (const auto& t : tokens) {
        t->insertYourselfBefore(*br.second, *br.second->line());
        paragraphChanged = paragraphChanged || t->isParag();
    }
    VisibleToken* start = editStart(br);
    const auto keepStart = ownerOf(start);
    br.first->deleteSelf();
    br.second->deleteSelf();
    const auto& last = tokens.back();
    sel.place(*last, last->isParag() ? 1 : last->length());
    return reflowAfterEdit(*start, dirtyEndOf(*last, paragraphChanged), &sel, how);
}

// Deletes the selected text as the delete command does and reflows; the selection then holds
// the caret at the end of the token before the deleted text.
inline TextCanvas* deleteSelected(FakeTextSelection& sel, Reflow how = Reflow::afterEdit)
{
    const Bracket br = bracket(sel);
    bool paragraphChanged = false;
    for (VisibleToken* t = br.first->nextVisToken(); t && t != br.second.get(); t = br.first->nextVisToken()) {
        paragraphChanged = paragraphChanged || t->isParag();
        t->deleteSelf();
    }
    VisibleToken* start = editStart(br);
    const auto keepStart = ownerOf(start);
    br.first->deleteSelf();
    br.second->deleteSelf();
    sel.place(*start, start->isParag() ? 1 : start->length());
    return reflowAfterEdit(*start, dirtyEndOf(*start, paragraphChanged), &sel, how);
}

// --- positions by character ---

// The caret position n characters into the text that starts at first (a canvas's first token),
// written as the end of what precedes it: (first token, 1) at 0, (mark, 1) right after a mark.
inline void refAt(TokenRef& ref, VisibleToken& first, int n)
{
    VisibleToken* t = &first;
    int left = n;
    for (;;) {
        const int len = t->isFirst() ? 0 : t->length();
        if (left <= len) {
            ref.set(*t, t->isParag() ? 1 : left);
            return;
        }
        left -= len;
        VisibleToken* next = t->nextVisToken();
        if (!next) {
            ref.set(*t, t->isParag() ? 1 : t->length());
            return;
        }
        t = next;
    }
}

template <class Kit>
inline void refAt(TokenRef& ref, const ChainOf<Kit>& chain, int n)
{
    refAt(ref, chain.first(), n);
}

// The character index of a reference in the text that starts at first (paragraph marks count
// one, the first token none); -1 when the reference is not in that text.
inline int charIndex(const VisibleToken& first, const TokenRef& ref)
{
    int n = 0;
    for (const VisibleToken* t = &first; t; t = t->nextVisToken()) {
        if (t == ref.token())
            return n + (t->isFirst() ? 0 : ref.offset());
        n += t->isFirst() ? 0 : t->length();
    }
    return -1;
}

template <class Kit>
inline void placeAt(FakeTextSelection& sel, const ChainOf<Kit>& chain, int n)
{
    refAt(sel.anchor, chain, n);
    refAt(sel.other, chain, n);
}

// --- text forms ---
// The forms and checks below read a chain through its cells, canvas(i) and first(): a ChainOf,
// or a CellChain over the cells of a document.

// The text of a chain with its paragraph marks as "¶" (the first token gives nothing).
template <class ChainT>
inline QString markedText(const ChainT& chain)
{
    QString s;
    for (const VisibleToken* t = &chain.first(); t; t = t->nextVisToken())
        s += t->isCR() ? QStringLiteral("¶") : t->string();
    return s;
}

// Per line: the canvas index, the line's text with its marks, and its stored rectangle; with
// positions, the rectangle's top and height to the last digit and the stored x of every token.
template <class ChainT>
inline QStringList layoutOf(const ChainT& chain, bool withPositions = false)
{
    QStringList lines;
    for (size_t c = 0; c < chain.cells.size(); ++c) {
        const TextCanvas& canvas = chain.canvas(static_cast<int>(c));
        for (const AbsLine* l = canvas.topLine()->nextLine(); l != canvas.bottomLine(); l = l->nextLine()) {
            const auto* vl = static_cast<const VisibleLine*>(l);
            QString text;
            QString xs;
            for (const AbsToken* t = vl->leftPad()->nextTok(); t != vl->rightPad(); t = t->nextTok()) {
                const auto* v = static_cast<const VisibleToken*>(t);
                text += v->isCR() ? QStringLiteral("¶") : v->isFirst() ? QStringLiteral("§") : v->string();
                text += QLatin1Char('|');
                xs += QString::number(v->cachedX(), 'g', 17) + QLatin1Char(',');
            }
            if (withPositions)
                lines << QStringLiteral("%1:%2 @%3+%4 x%5")
                             .arg(c)
                             .arg(text)
                             .arg(vl->cachedY(), 0, 'g', 17)
                             .arg(vl->cachedH(), 0, 'g', 17)
                             .arg(xs);
            else
                lines << QStringLiteral("%1:%2 @%3-%4").arg(c).arg(text).arg(vl->cachedY()).arg(vl->cachedY2());
        }
    }
    return lines;
}

// The visible lines of a canvas, top to bottom (its two pad lines left out).
inline std::vector<VisibleLine*> visibleLinesOf(const TextCanvas& canvas)
{
    std::vector<VisibleLine*> lines;
    for (AbsLine* l = canvas.topLine()->nextLine(); l && l != static_cast<AbsLine*>(canvas.bottomLine());
         l = l->nextLine())
        lines.push_back(static_cast<VisibleLine*>(l));
    return lines;
}

inline int visibleLineCount(const TextCanvas& canvas)
{
    return static_cast<int>(visibleLinesOf(canvas).size());
}

// The tiny names of a canvas's lines and tokens, one line per text line.
inline QStringList shapeOf(const TextCanvas& canvas)
{
    QStringList lines;
    for (const AbsLine* l = canvas.topLine(); l; l = l->nextLine()) {
        QString s = l->tinyName() + QLatin1Char(':');
        for (const AbsToken* t = l->firstToken(); t; t = t->nextTok()) {
            s += QLatin1Char(' ') + t->tinyName();
            if (t == l->lastToken())
                break;
        }
        lines << s;
        if (l == canvas.bottomLine())
            break;
    }
    return lines;
}

// --- invariants ---

// Every violation found in the structure of a chain; empty when it is sound.
template <class ChainT>
inline QStringList invariantFaults(const ChainT& chain)
{
    QStringList faults;
    const auto fault = [&](const QString& what) { faults << what; };
    std::vector<const AbsToken*> tokensByContainer;
    std::vector<const AbsLine*> linesByContainer;
    for (size_t c = 0; c < chain.cells.size(); ++c) {
        const TextCanvas& canvas = chain.canvas(static_cast<int>(c));
        const auto& lines = static_cast<const LinkedComposite&>(*canvas.children());
        if (lines.first().get() != canvas.topLine() || lines.last().get() != canvas.bottomLine())
            fault(QStringLiteral("canvas %1 is not framed by its pad lines").arg(c));
        int walked = 0;
        for (const AbsLine* l = canvas.topLine(); l; l = l->nextLine()) {
            ++walked;
            linesByContainer.push_back(l);
            if (l->parent() != &canvas || !lines.holds(l))
                fault(QStringLiteral("a line of canvas %1 has another parent").arg(c));
            const auto& tokens = static_cast<const LinkedComposite&>(*l->children());
            int counted = 0;
            for (const AbsToken* t = l->firstToken(); t; t = t->nextTok()) {
                ++counted;
                tokensByContainer.push_back(t);
                if (t->parent() != l || !tokens.holds(t))
                    fault(QStringLiteral("a token of canvas %1 has another parent").arg(c));
                if (t->isSeparator())
                    fault(QStringLiteral("a separator is left in canvas %1").arg(c));
                if (t != l->firstToken() && t != l->lastToken() && t->isPad())
                    fault(QStringLiteral("a pad inside a line of canvas %1").arg(c));
                if (t->isParag() && t->prevTok() != l->firstToken())
                    fault(QStringLiteral("a paragraph token not first on its line in canvas %1").arg(c));
                if (t->isFirst() && t != chain.canvas(0).topLine()->firstToken()->nextVisToken())
                    fault(QStringLiteral("a first token that does not open the text"));
                if (t == l->lastToken())
                    break;
            }
            if (counted != tokens.count())
                fault(QStringLiteral("a line of canvas %1 counts %2 tokens but links %3").arg(c).arg(tokens.count()).arg(counted));
            if (l->isVisibleLine()) {
                if (!dynamic_cast<const LeftPad*>(l->firstToken()) || !dynamic_cast<const RightPad*>(l->lastToken()))
                    fault(QStringLiteral("a visible line of canvas %1 without its pads").arg(c));
                if (l->isEmpty())
                    fault(QStringLiteral("an empty visible line in canvas %1").arg(c));
            } else if (tokens.count() != 1) {
                fault(QStringLiteral("a pad line of canvas %1 holds %2 tokens").arg(c).arg(tokens.count()));
            }
            if (l == canvas.bottomLine())
                break;
        }
        if (walked != lines.count())
            fault(QStringLiteral("canvas %1 counts %2 lines but links %3").arg(c).arg(lines.count()).arg(walked));
    }
    // The two lists run through the whole chain, each link mirrored.
    const AbsLine* l = chain.canvas(0).topLine();
    for (size_t i = 0; i < linesByContainer.size(); ++i, l = l ? l->nextLine() : nullptr)
        if (l != linesByContainer[i] || (i > 0 && l && l->prevLine() != linesByContainer[i - 1])) {
            fault(QStringLiteral("the line list breaks at line %1").arg(i));
            break;
        }
    if (l)
        fault(QStringLiteral("the line list runs past the chain"));
    const AbsToken* t = chain.canvas(0).topLine()->firstToken();
    if (t->prevTile())
        fault(QStringLiteral("the token list has a tile before the chain"));
    for (size_t i = 0; i < tokensByContainer.size(); ++i, t = t ? t->nextTok() : nullptr)
        if (t != tokensByContainer[i] || (i > 0 && t && t->prevTok() != tokensByContainer[i - 1])) {
            fault(QStringLiteral("the token list breaks at token %1").arg(i));
            break;
        }
    if (t)
        fault(QStringLiteral("the token list runs past the chain"));
    return faults;
}

} // namespace varnel::testing
