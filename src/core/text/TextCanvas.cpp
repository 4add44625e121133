/*
 * Keeps the lines of one cell between two pad lines, reflows them and walks the chain of canvases
 * the cell belongs to. A reflow enters through shift55, which opens a Pass to freeze the canvas's
 * size and stamp its text levels, then lets each line name the line to go on with.
 * noteLineReflowed marks the bottom lines of earlier canvases whose pull-up may now turn out
 * otherwise, and widestBefore bounds how far back that search goes. Neighbours are found through
 * the cells, so a canvas without a cell is a chain of its own.
 */
#include "text/TextCanvas.h"

#include "doc/CoreComposite.h"
#include "doc/XMLWriterI.h"
#include "draw/AbsFontManager.h"
#include "draw/AbsGraphicContext.h"
#include "geom/DerivedBoundaries.h"
#include "text/BottomLine.h"
#include "text/PadTokens.h"
#include "text/ParagToken.h"
#include "text/TextCellI.h"
#include "text/TokenPacket.h"
#include "text/VisibleLine.h"

#include <algorithm>
#include <vector>

namespace varnel {

namespace {

// Lets a hit exactly on a line's edge count in spite of rounding.
constexpr double slack = 1e-11;
// Widths summed line by line differ from a trial's pair by pair in the last bits.
constexpr double reachSlack = 1e-6;

} // namespace

// Both pad pointers are still null here: addPadLines must run before the lines are used, as
// newInstance and setCloneValues see to.
TextCanvas::TextCanvas(Token)
    : lines_(std::make_shared<LinkedComposite>())
{
    setChildren(lines_);
    boundary(std::make_shared<TextCanvasBoundary>(this));
}

std::shared_ptr<TextCanvas> TextCanvas::newInstance()
{
    auto canvas = std::make_shared<TextCanvas>(Token{});
    canvas->addPadLines(TopLine::brandNew(), BottomLine::brandNew());
    return canvas;
}

void TextCanvas::addPadLines(std::shared_ptr<TopLine> top, std::shared_ptr<BottomLine> bottom)
{
    // The raw pointers are taken before the moves below empty the shared ones.
    topLine_ = top.get();
    bottomLine_ = bottom.get();
    add(std::move(top));
    add(std::move(bottom));
}

void TextCanvas::parent(Node* p)
{
    Node::parent(p);
    cell_ = dynamic_cast<TextCellI*>(p);
    // A new parent can mean another place in a chain, so the kept widths of this canvas and those
    // after it are dropped.
    widthsChanged();
}

// --- painting ---

void TextCanvas::setTransformChild(MatrixStack& stack)
{
    BlockForm::setTransformChild(stack);
    // A top line at y -12 moves the lines by 12. resetTransformChild takes two levels off the
    // stack, so this step and the base call must stay in balance with it.
    stack.translate(shortName() + QStringLiteral(" TopLine"), -topLine_->cachedX(), -topLine_->cachedY());
}

std::shared_ptr<const Matrix> TextCanvas::rotationMatrix(AbsGraphicContext& gc) const
{
    return gc.rotationMatrix();
}

// --- lines ---

void TextCanvas::addFirst(std::shared_ptr<VisibleLine> line)
{
    if (!line)
        line = VisibleLine::newFirstLine();
    addAfter(*topLine_, line);
    // Measured only once linked in, since the tokens measure through the fonts of the cell, which
    // is reached through the canvas.
    line->setMetricsPropagate();
}

void TextCanvas::addAfter(const AbsLine& anchor, const std::shared_ptr<AbsLine>& line)
{
    if (!line)
        return;
    lines_->addAfter(&anchor, line);
    // A line the container did not take keeps the parent it had.
    if (lines_->holds(line.get()))
        line->parent(this);
}

void TextCanvas::insertBefore(const AbsLine& anchor, const std::shared_ptr<AbsLine>& line)
{
    if (!line)
        return;
    lines_->insertBefore(&anchor, line);
    if (lines_->holds(line.get()))
        line->parent(this);
}

void TextCanvas::removeFirst()
{
    for (TextCanvas* c = this; c; c = c->nextCanvas()) {
        AbsLine* first = c->topLine_->nextLine();
        if (first && first->isVisibleLine()) {
            first->deleteSelf();
            return;
        }
    }
}

// --- reflow ---

TextCanvas::Pass::Pass(TextCanvas& canvas, double reach)
    : canvas_(canvas)
{
    // A pass inside a running one only deepens the count: size, stamp, flags and reach stay those
    // of the outer pass, and the reach passed in is ignored.
    if (canvas_.passDepth_ > 0) {
        ++canvas_.passDepth_;
        return;
    }
    // Stored before the depth goes up, because width() and height() answer from these fields as
    // soon as it is above 0.
    canvas_.passWidth_ = canvas_.boundary()->w();
    canvas_.passHeight_ = canvas_.boundary()->h();
    ++canvas_.passDepth_;
    canvas_.notedInPass_ = false;
    canvas_.pastReachInPass_ = false;
    canvas_.reach_ = reach; // measured on the first need when the caller does not know it
    Levels now;
    if (const TextCellI* cell = canvas_.cell_) {
        now.fonts = cell->fontManager();
        now.fontName = cell->fontNameInherited();
        now.fontSize = cell->fontSizeInherited();
        now.charSpace = cell->charSpaceInherited();
        now.wordSpace = cell->wordSpaceInherited();
    }
    // A NaN never equals itself: such levels get a new stamp every pass, and nothing is kept.
    if (canvas_.levelsStamp_ == 0 || !(now == canvas_.levels_)) {
        // Canvases of equal levels share the stamp (the cells of a chain mostly have the same),
        // so a word that flows on into the next canvas keeps its measures there.
        static uint64_t last = 0;
        static Levels lastLevels;
        // Only the latest levels are remembered, so new canvases with levels A, A, B, A get the
        // stamps 1, 1, 2, 3. Equal stamps mean equal levels, but equal levels may carry different
        // stamps.
        if (last == 0 || !(now == lastLevels)) {
            lastLevels = now;
            ++last;
        }
        canvas_.levels_ = std::move(now);
        canvas_.levelsStamp_ = last;
    }
}

void TextCanvas::shift55(AbsLine* start, AbsTextSelection* sel)
{
    // Keeps the canvas alive until the reflow returns, whatever the lines do to its owner
    // meanwhile.
    const auto self = ownerOf(this);
    firstCanvas()->frontier_.reset();
    // Everything that may change a canvas's width reflows its cell, undo and redo included.
    const double w = width();
    // The negated equality makes a NaN width count as changed. Only the canvases after this one
    // are told, since widestBefore leaves out a canvas's own width.
    if (!(w == lastPassWidth_)) {
        lastPassWidth_ = w;
        if (TextCanvas* next = nextCanvas())
            next->widthsChanged();
    }
    // A start further down leaves the lines above it untouched, so the layout then stays due.
    if (!start || start == topLine_)
        layoutDue_ = false;
    const Pass pass(*this);
    // Each line returns the one to lay out next; null ends the pass.
    for (AbsLine* line = start ? start : topLine_; line;)
        line = line->shift55(sel);
}

VisibleLine* TextCanvas::frontier() const
{
    const TextCanvas* first = firstCanvas();
    const auto line = first->frontier_.lock();
    if (!line || !line->isVisibleLine())
        return nullptr;
    const TextCanvas* holder = line->canvas();
    if (!holder || holder->firstCanvas() != first)
        return nullptr;
    return static_cast<VisibleLine*>(line.get());
}

void TextCanvas::frontier(VisibleLine* line)
{
    if (line)
        firstCanvas()->frontier_ = ownerOf(static_cast<AbsLine*>(line));
    else
        firstCanvas()->frontier_.reset();
}

namespace {

// The widths of the text of the lines from first up to stop (none: to the end), given up once
// past limit: what a pull-up trial sums before it reaches stop.
double textWidthBefore(const AbsLine* first, const AbsLine* stop, double limit)
{
    // A result above limit is a partial sum, fit only for comparing: with limit 100 and lines of
    // 60, 70 and 50 it stops at 130.
    double sum = 0.0;
    for (const AbsLine* l = first; l && l != stop && sum <= limit; l = l->nextLine())
        if (l->isVisibleLine())
            sum += static_cast<const VisibleLine*>(l)->totalChildrenWidthDyna();
    return sum;
}

} // namespace

double TextCanvas::widestBefore() const
{
    if (widestKept_)
        return widestBefore_;
    // Back to the nearest canvas that keeps its answer, then forward, each answer from the one
    // before it.
    std::vector<const TextCanvas*> open;
    const TextCanvas* c = this;
    for (; c && !c->widestKept_; c = c->prevCanvas())
        open.push_back(c);
    // For a chain of widths 200, 300 and 150 with nothing kept, the answers become 0, 200 and 300:
    // the first canvas has none before it, and the last one's own 150 is not counted.
    double w = 0.0;
    const TextCanvas* before = c;
    if (before)
        w = before->widestBefore_;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (before)
            w = std::max(w, before->width());
        (*it)->widestBefore_ = w;
        (*it)->widestKept_ = true;
        before = *it;
    }
    return widestBefore_;
}

void TextCanvas::widthsChanged()
{
    // Answers are filled in from front to back without gaps, so the walk can stop at the first
    // canvas that keeps none.
    for (TextCanvas* c = this; c && c->widestKept_; c = c->nextCanvas())
        c->widestKept_ = false;
}

template <class Reader>
bool TextCanvas::forEachTrialReading(const AbsLine& line, double reach, Reader reader) const
{
    // A trial reads one canvas width of text on, across line ends and through canvases
    // (wholly, when they hold less than that), so it may read this line from several canvases
    // back. Lines lower down have more text before them: once past every reach, so are they.
    double before = textWidthBefore(topLine_->nextLine(), &line, reach);
    if (before > reach)
        return false;
    for (TextCanvas* c = prevCanvas(); c && before <= reach; c = c->prevCanvas()) {
        // Here before is the text standing between the end of c and the line. Take a reach of 100
        // and a line with 30 before it in its own canvas: a previous canvas 100 wide reads it. If
        // that canvas holds 50, before grows to 80, and the next one back, 60 wide, does not. The
        // walk still goes on, because a wider canvas further back may read the line again.
        if (before <= c->width() + reachSlack)
            reader(*c);
        before += textWidthBefore(c->topLine_->nextLine(), c->bottomLine_, reach - before);
    }
    // Says only that the line lies within reach, not that reader was called.
    return true;
}

void TextCanvas::noteLineReflowed(const AbsLine& line)
{
    const bool inPass = passDepth_ > 0;
    // One answer is enough for a pass that moves downward: a lower line has more text before it,
    // so it can be read only by canvases already marked.
    if (inPass && (notedInPass_ || pastReachInPass_))
        return;
    if (inPass && reach_ < 0.0)
        reach_ = widestBefore();
    const double reach = inPass ? reach_ : widestBefore();
    const bool inReach = forEachTrialReading(line, reach, [](TextCanvas& c) { c.bottomLine_->pullUpUnsure = true; });
    // The noted flag is set even when no canvas was marked, as lower lines would mark none either.
    if (inPass)
        (inReach ? notedInPass_ : pastReachInPass_) = true;
}

TextCanvas* TextCanvas::earliestTrialReading(const AbsLine& line) const
{
    TextCanvas* earliest = nullptr;
    // The canvases are visited going back, so the last one assigned is the earliest.
    forEachTrialReading(line, widestBefore(), [&](TextCanvas& c) { earliest = &c; });
    return earliest;
}

bool TextCanvas::canvasChangedInChain() const
{
    for (const TextCanvas* c = this; c; c = c->nextCanvas())
        if (c->bottomLine_->anyFlag())
            return true;
    return false;
}

// --- hit tests ---

AbsLine* TextCanvas::findLine(double y) const
{
    for (AbsLine* l = topLine_; l; l = l->nextLine()) {
        // Lines without extent cannot be hit.
        if (l->cachedW() <= 0.0 || l->cachedH() <= 0.0)
            continue;
        // On an edge shared by two lines the upper one wins, as it is met first.
        if (l->cachedY() - slack <= y && y <= l->cachedY2() + slack)
            return l;
    }
    return nullptr;
}

AbsToken* TextCanvas::findToken(double x, double y) const
{
    AbsLine* line = findLine(y);
    return line ? line->findToken(x) : nullptr;
}

// --- the chain ---

TextCanvas* TextCanvas::firstCanvas() const
{
    const TextCellI* c = cell_;
    if (!c)
        return const_cast<TextCanvas*>(this);
    while (c->prevCell())
        c = c->prevCell();
    return c->textCanvas();
}

TextCanvas* TextCanvas::lastCanvas() const
{
    const TextCellI* c = cell_;
    if (!c)
        return const_cast<TextCanvas*>(this);
    while (c->nextCell())
        c = c->nextCell();
    return c->textCanvas();
}

TextCanvas* TextCanvas::nextCanvas() const
{
    const TextCellI* next = cell_ ? cell_->nextCell() : nullptr;
    return next ? next->textCanvas() : nullptr;
}

TextCanvas* TextCanvas::prevCanvas() const
{
    const TextCellI* prev = cell_ ? cell_->prevCell() : nullptr;
    return prev ? prev->textCanvas() : nullptr;
}

FirstToken* TextCanvas::firstToken() const
{
    VisibleToken* t = topLine_->topPad()->nextVisToken();
    // In a later canvas of a chain the first visible token is another kind, so the answer is null;
    // the test also makes the cast valid.
    return t && t->isFirst() ? static_cast<FirstToken*>(t) : nullptr;
}

bool TextCanvas::isEmptyWithFirst() const
{
    const AbsLine* first = topLine_->nextLine();
    const AbsLine* last = bottomLine_->prevLine();
    // Without visible lines, first is the bottom line and the answer is false.
    return first && last && first->isVisibleLine() && first->isEmptyWithFirst() && last->isEmptyWithFirst();
}

bool TextCanvas::isSelfAndAllUpperChainEmpty() const
{
    for (const TextCanvas* c = this; c; c = c->prevCanvas())
        if (c->topLine_->nextTile() != c->bottomLine_)
            return false;
    return true;
}

double TextCanvas::linesHeightSumDyna() const
{
    double sum = 0.0;
    // The walk must stop at the bottom line, since the line list runs on into the next canvas. The
    // cast relies on only visible lines standing between the pads.
    for (const AbsLine* l = topLine_->nextLine(); l && l != bottomLine_; l = l->nextLine())
        sum += static_cast<const VisibleLine*>(l)->maxTokenHeightDyna();
    return sum;
}

std::shared_ptr<TokenPacket> TextCanvas::packetOutput() const
{
    auto packet = TokenPacket::brandNew();
    for (const AbsLine* l = topLine_->nextLine(); l && l != bottomLine_; l = l->nextLine())
        l->addTokens(*packet);
    return packet;
}

QString TextCanvas::string() const
{
    QString s;
    for (const AbsLine* l = topLine_->nextLine(); l && l != bottomLine_; l = l->nextLine())
        s += static_cast<const VisibleLine*>(l)->string();
    return s;
}

// --- copies, dumps and writing ---

void TextCanvas::writeVNL(XMLWriterI& writer)
{
    writer.writeTextCanvas(*this);
}

std::shared_ptr<CoreComponent> TextCanvas::newClone() const
{
    // Incomplete until setCloneValues gives it its pad lines.
    return std::make_shared<TextCanvas>(Token{});
}

void TextCanvas::setCloneValues(const CoreComponent& source)
{
    BlockForm::setCloneValues(source);
    const auto& s = static_cast<const TextCanvas&>(source);
    // The pads come first because the copied lines are inserted before the bottom one. The
    // frontier, the stamp and the kept widths are not copied, so the clone starts without them.
    addPadLines(cloneAs(*s.topLine_), cloneAs(*s.bottomLine_));
    for (const AbsLine* l = s.topLine_->nextLine(); l && !l->isPad(); l = l->nextLine())
        insertBefore(*bottomLine_, cloneAs(*l));
}

void TextCanvas::printChildren(TabbedStream& stream) const
{
    ++stream.level;
    for (const AbsLine* l = topLine_; l; l = l->nextLine()) {
        l->print(stream);
        // Tested after the print, so that the bottom line appears too and the next canvas does
        // not.
        if (l == bottomLine_)
            break;
    }
    --stream.level;
}

} // namespace varnel
