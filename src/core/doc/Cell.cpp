/*
 * Holds a text canvas in a framed part and lets its text flow on into further cells. Two chained
 * cells share one Chain object, and the bottom line of the upper canvas is tied to the top line of
 * the lower, so layout, repainting and cursor work can run down the chain. Chaining and unchaining
 * must keep the cell links, the line links and the dropped first line in step. Copies carry the
 * chain only as identifiers, which a later pass resolves into links. Style values come from the
 * cell's own style or, where that holds an inherit marker, from the book's, and the text can be
 * evaluated as an expression under the cell's name.
 */
#include "doc/Cell.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "doc/Chain.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/XMLWriterI.h"
#include "draw/AbsGraphicContext.h"
#include "expr/Expressions.h"
#include "expr/NamedValues.h"
#include "expr/Value.h"
#include "geom/FrameBoundary.h"
#include "select/Search.h"
#include "text/AbsToken.h"
#include "text/BottomLine.h"
#include "text/PadTokens.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"

#include <algorithm>

namespace varnel {

namespace {

// The debug dump shows at most this much of a cell's text.
constexpr qsizetype dumpedText = 31;

} // namespace

// --- construction ---

Cell::Cell()
    : security_(CellSecurity::defaultSecurity())
{
    setChildren(std::make_shared<OneComposite>());
}

std::shared_ptr<Cell> Cell::brandNew(double x, double y, double x2, double y2)
{
    // The cell must exist first, since both boundaries are given a pointer to it as their owner.
    auto cell = std::make_shared<Cell>();
    cell->boundary(FrameBoundary::make(cell.get(), RectBoundary::make(cell.get(), x, y, x2, y2)));
    cell->setUUID();
    auto canvas = TextCanvas::newInstance();
    // Text needs a line to live in, so a new cell starts with one empty line behind the top line.
    canvas->addAfter(*canvas->topLine(), VisibleLine::newFirstLine());
    // The child collection owns the canvas; canvas_ just points at it, and is taken before the
    // move empties the local pointer.
    cell->canvas_ = canvas.get();
    cell->add(std::move(canvas));
    cell->graphStyle(GraphStyle::inheritGraphStyle());
    cell->cellStyle_ = CellStyle::nullCellStyle();
    return cell;
}

std::shared_ptr<Cell> Cell::vnlNew(const QString& identifier, std::shared_ptr<GraphStyle> graphStyle,
                                   std::shared_ptr<CellStyle> cellStyle)
{
    // Unlike brandNew, this sets no boundary and no UUID and adds no first line; the caller has to
    // supply what it needs. The styles are set while there is no canvas, so they mark no layout as
    // due.
    auto cell = std::make_shared<Cell>();
    cell->identifier(identifier);
    cell->graphStyle(std::move(graphStyle));
    cell->cellStyle_ = std::move(cellStyle);
    auto canvas = TextCanvas::newInstance();
    cell->canvas_ = canvas.get();
    cell->add(std::move(canvas));
    return cell;
}

Cell::~Cell()
{
    registration_.forget(this);
    // The delete commands take whole chains, but a cell dropped while chained must leave its
    // living neighbour no link into it: the neighbour's chain and end links are cut (no layout
    // runs here, the neighbour may belong to a book being torn down).
    if (chainIn_ && chainIn_->lowerCell() == this) {
        // The neighbour is touched only if it still holds this very link; it may have been chained
        // elsewhere since.
        if (Cell* upper = chainIn_->upperCell(); upper && upper->chainOut_ == chainIn_) {
            if (upper->canvas_) {
                BottomLine* bottom = upper->canvas_->bottomLine();
                bottom->next(nullptr);
                bottom->bottomPad()->next(nullptr);
            }
            upper->chainedOn_ = false;
            upper->chainOut_.reset();
        }
        // The link is shared and can outlive this cell, so its pointer here must not dangle.
        chainIn_->lowerCell(nullptr);
    }
    if (chainOut_ && chainOut_->upperCell() == this) {
        if (Cell* lower = chainOut_->lowerCell(); lower && lower->chainIn_ == chainOut_) {
            if (lower->canvas_) {
                TopLine* top = lower->canvas_->topLine();
                top->prev(nullptr);
                top->topPad()->prev(nullptr);
            }
            // The incoming link goes first, so nothing that widthsChanged sets off can climb into
            // the dying cell.
            lower->chainIn_.reset();
            if (lower->canvas_)
                lower->canvas_->widthsChanged();
        }
        chainOut_->upperCell(nullptr);
    }
}

void Cell::security(std::shared_ptr<CellSecurity> s)
{
    // Falling back to the default keeps security_ non-null, which paint relies on.
    security_ = s ? std::move(s) : CellSecurity::defaultSecurity();
}

FrameBoundary* Cell::frame() const
{
    // Null when the boundary is of another kind, as before a frame is installed; callers have to
    // test it.
    return dynamic_cast<FrameBoundary*>(boundary().get());
}

std::optional<QString> Cell::cellIdentifier() const
{
    // Only a null identifier counts as none; an empty string that is not null is returned.
    if (identifier().isNull())
        return std::nullopt;
    return identifier();
}

// --- named value ---

std::shared_ptr<DataType> Cell::eval()
{
    // Empty text is worth 0. Text that fails to evaluate, or any text outside a book, gives -1 and
    // logs E060, so the caller gets a number in either case.
    const QString text = canvas_ ? canvas_->string() : QString();
    if (text.isEmpty())
        return Double::make(0.0);
    if (book()) {
        const ExpressionResult result = Expressions::evaluate(text, namedValuesOf(pack()), this);
        if (result.ok())
            return result.value;
    }
    AbsLogger::logUserAndFile(codes::E060);
    return Double::make(-1.0);
}

void Cell::addYourExp(CorePackage& pack)
{
    // Remembered so that the destructor can withdraw the cell if it dies while still registered.
    registration_.remember(pack);
    pack.addNamed(this);
    SinglePart::addYourExp(pack);
}

void Cell::removeYourExp(CorePackage& pack)
{
    pack.removeNamed(this);
    SinglePart::removeYourExp(pack);
}

void Cell::propagateUp()
{
    if (CorePackage* p = pack())
        p->propagateDown(name_);
}

// --- the cascade ---

const CellStyle* Cell::bookCellStyle() const
{
    const CoreBook* b = book();
    return b && b->cellStyle() ? b->cellStyle().get() : nullptr;
}

namespace {

// The own value unless it holds the marker, else the book's; outside a book the own value, marker
// and all.
template <class Get, class IsMarker>
auto inherited(const CellStyle* own, const CellStyle* book, Get get, IsMarker isMarker)
{
    // With a font size marker in the cell and 12 in the book the answer is 12. A missing own style
    // counts like a marker; the book's value is not tested and is returned even if it is a marker
    // itself.
    if (own && !isMarker(*own))
        return get(*own);
    if (book)
        return get(*book);
    // Without either style the null style answers, so get has an object to read from.
    return get(own ? *own : *CellStyle::nullCellStyle());
}

} // namespace

QString Cell::fontNameInherited() const
{
    // A null name inherits just as the marker does.
    return inherited(
        cellStyle_.get(), bookCellStyle(), [](const CellStyle& s) { return s.fontName(); },
        [](const CellStyle& s) { return s.fontName().isNull() || s.fontName() == Inherit::fontName; });
}

OptColor Cell::fontColorInherited() const
{
    // Colours need no marker value: an empty optional means inherit.
    return inherited(
        cellStyle_.get(), bookCellStyle(), [](const CellStyle& s) { return s.fontColor(); },
        [](const CellStyle& s) { return !s.fontColor(); });
}

double Cell::fontSizeInherited() const
{
    return inherited(
        cellStyle_.get(), bookCellStyle(), [](const CellStyle& s) { return s.fontSize(); },
        [](const CellStyle& s) { return s.fontSize() == Inherit::fontSize; });
}

double Cell::charSpaceInherited() const
{
    return inherited(
        cellStyle_.get(), bookCellStyle(), [](const CellStyle& s) { return s.charSpace(); },
        [](const CellStyle& s) { return s.charSpace() == Inherit::charSpace; });
}

double Cell::wordSpaceInherited() const
{
    return inherited(
        cellStyle_.get(), bookCellStyle(), [](const CellStyle& s) { return s.wordSpace(); },
        [](const CellStyle& s) { return s.wordSpace() == Inherit::wordSpace; });
}

int32_t Cell::alignmentHorzInherited() const
{
    return inherited(
        cellStyle_.get(), bookCellStyle(), [](const CellStyle& s) { return s.alignmentHorz(); },
        [](const CellStyle& s) { return s.alignmentHorz() == Inherit::alignmentHorz; });
}

int32_t Cell::alignmentVertInherited() const
{
    return inherited(
        cellStyle_.get(), bookCellStyle(), [](const CellStyle& s) { return s.alignmentVert(); },
        [](const CellStyle& s) { return s.alignmentVert() == Inherit::alignmentVert; });
}

double Cell::lineSpaceInherited() const
{
    return inherited(
        cellStyle_.get(), bookCellStyle(), [](const CellStyle& s) { return s.lineSpace(); },
        [](const CellStyle& s) { return s.lineSpace() == Inherit::lineSpace; });
}

void Cell::textStyle33(std::shared_ptr<TextStyle> style)
{
    // A style of another kind is ignored and leaves the present one, with no new layout.
    if (auto cs = std::dynamic_pointer_cast<CellStyle>(std::move(style))) {
        cellStyle_ = std::move(cs);
        if (canvas_)
            canvas_->layoutDue();
    }
}

void Cell::graphStyle(std::shared_ptr<GraphStyle> style)
{
    // The line thickness sets the text area.
    Part::graphStyle(std::move(style));
    if (canvas_)
        canvas_->layoutDue();
}

StyleValuesSet Cell::alignmentHorzSet() const
{
    // Reports the cell's own style only, without the book's; a cell without a style gives an empty
    // set. The other set getters below do the same.
    return cellStyle_ ? cellStyle_->alignmentHorzSet() : StyleValuesSet();
}

StyleValuesSet Cell::alignmentVertSet() const
{
    return cellStyle_ ? cellStyle_->alignmentVertSet() : StyleValuesSet();
}

StyleValuesSet Cell::charSpaceSet() const
{
    return cellStyle_ ? cellStyle_->charSpaceSet() : StyleValuesSet();
}

StyleValuesSet Cell::fontColorSet() const
{
    return cellStyle_ ? cellStyle_->fontColorSet() : StyleValuesSet();
}

StyleValuesSet Cell::fontNameSet() const
{
    return cellStyle_ ? cellStyle_->fontNameSet() : StyleValuesSet();
}

StyleValuesSet Cell::fontSizeSet() const
{
    return cellStyle_ ? cellStyle_->fontSizeSet() : StyleValuesSet();
}

StyleValuesSet Cell::lineSpaceSet() const
{
    return cellStyle_ ? cellStyle_->lineSpaceSet() : StyleValuesSet();
}

StyleValuesSet Cell::wordSpaceSet() const
{
    return cellStyle_ ? cellStyle_->wordSpaceSet() : StyleValuesSet();
}

// --- layout ---

double Cell::availableSpaceDyna() const
{
    // Negative when the text overflows: lines of 120 in a cell 100 high leave -20.
    return boundary()->h() - (canvas_ ? canvas_->linesHeightSumDyna() : 0.0);
}

AbsFontManager* Cell::fontManager() const
{
    const CorePackage* p = pack();
    return p ? p->fontManager() : nullptr;
}

void Cell::shift33(AbsTextSelection* sel)
{
    if (!canvas_)
        return;
    // The chain goes on being reflowed while a canvas changed, and at least through the last
    // later cell whose own layout is due (a style of its own changed): text flows into it only
    // through the cells before it, which may not change at all.
    const Cell* due = nullptr;
    // Runs to the end of the chain on purpose, so that due is the last such cell and not the
    // first.
    for (const Cell* c = nextCell(); c; c = c->nextCell())
        if (c->canvas_ && c->canvas_->isLayoutDue())
            due = c;
    canvas_->shift55(nullptr, sel);
    bool changed = canvas_->canvasChangedInChain();
    // With A unchanged and C due in the chain A, B, C, D, the loop lays out B and C, and D only if
    // C's canvas changed.
    for (Cell* c = nextCell(); (changed || due) && c; c = c->nextCell()) {
        if (c == due)
            due = nullptr;
        c->canvas_->shift55(nullptr, sel);
        changed = c->canvas_->canvasChangedInChain();
    }
}

void Cell::cachePropagate()
{
    // Starts at this cell, so cells earlier in the chain keep their cached values.
    for (Cell* c = this; c; c = c->nextCell())
        if (c->canvas_)
            c->canvas_->cachePropagate();
}

bool Cell::confineAndTakeCursor(TokenRef& ref, double xDisp, double yDisp)
{
    if (!canvas_)
        return true;
    // The lines lie in the canvas's child coordinates (its origin, then the alignment offset).
    const auto stack = canvas_->stackDispYesRotation();
    // The answer is true on every path, whether or not a token took the cursor; it does not tell
    // success.
    if (!stack)
        return true;
    canvas_->setTransformChild(*stack);
    if (stack->isSingular())
        return true;
    const FrameBoundary* f = frame();
    const Matrix& inverse = stack->inverse();
    const auto inner = f ? f->rectInnerFormNotStacked() : boundary()->rect();
    // A point outside goes to the nearest edge: with an inner width of 200, x = 250 becomes 200.
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow.
    const double x = std::clamp(inverse.mapX(xDisp, yDisp), 0.0, std::max(0.0, inner->w()));
    const double y = std::clamp(inverse.mapY(xDisp, yDisp), 0.0, std::max(0.0, inner->h()));
    if (AbsToken* token = canvas_->findToken(x, y))
        token->takeCursorAtLineFormat(ref, x);
    return true;
}

bool Cell::hasVisibleLine() const
{
    // A chained cell may have no text line of its own, so the line after the top one has to be
    // checked before it is treated as a VisibleLine.
    return canvas_ && canvas_->topLine()->nextLine() && canvas_->topLine()->nextLine()->isVisibleLine();
}

double Cell::cinchWidth() const
{
    // Call only after hasVisibleLine(), as the cast is unchecked. Only the first line is measured:
    // 80 of text and a line thickness of 2 give 82.
    const auto* first = static_cast<const VisibleLine*>(canvas_->topLine()->nextLine());
    return first->totalChildrenWidthDyna() + lineThicknessPartInherited();
}

double Cell::cinchHeight() const
{
    // Relies on the cached position of the bottom line, so the layout has to be up to date.
    return canvas_->bottomLine()->cachedY() + lineThicknessPartInherited();
}

void Cell::cinchX()
{
    if (hasVisibleLine())
        boundary()->w2(cinchWidth());
}

void Cell::cinchX2()
{
    if (hasVisibleLine())
        boundary()->w(cinchWidth());
}

void Cell::cinchY()
{
    if (hasVisibleLine())
        boundary()->h2(cinchHeight());
}

void Cell::cinchY2()
{
    if (hasVisibleLine())
        boundary()->h(cinchHeight());
}

// --- painting ---

void Cell::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    // An invisible cell skips the whole base paint, so its text is not drawn either.
    if (security_->visible())
        SinglePart::paint(gc, damaged);
}

void Cell::paintSelf(AbsGraphicContext& gc, const RectDouble& damaged)
{
    // As the shapes: no fill without a fill colour or at an opacity of 0 or less (unset included).
    if (const double opacity = fillOpacity(); opacity > 0.0)
        gc.fillRectDispOpacity(*boundary()->rectInnerNormDispStacked(gc.tran(), gc.stack()), fillColorAlpha(), opacity);
    // Without an inherited line colour no frame is drawn. The frame comes after the fill, which
    // would otherwise cover it.
    const auto colour = lineColorPartInherited();
    if (const FrameBoundary* f = frame(); f && colour)
        f->paintSelf(gc, damaged, *colour);
}

void Cell::repaint()
{
    // A change of text can move lines in every later cell, so all of them are repainted.
    for (Cell* c = this; c; c = c->nextCell())
        c->repaintText2();
}

void Cell::repaintText2()
{
    // The qualified call avoids the virtual repaint(), which would walk the chain again and never
    // end.
    SinglePart::repaint();
}

// --- the chain ---

Cell* Cell::nextCell() const
{
    // Null also while a copied link still knows its lower cell by identifier only.
    return chainOut_ ? chainOut_->lowerCell() : nullptr;
}

Cell* Cell::prevCell() const
{
    return chainIn_ ? chainIn_->upperCell() : nullptr;
}

Cell* Cell::topCell()
{
    Cell* c = this;
    // Ends because canChainTo refuses a link that would close a ring.
    while (Cell* p = c->prevCell())
        c = p;
    return c;
}

bool Cell::canChainTo(const Cell& lower) const
{
    // The test asks for nextCell() and not chainOut_, so an unresolved link does not block itself
    // when buildChainsClone comes to complete it.
    if (&lower == this || nextCell() || lower.chainIn_ || !lower.canvas_ || !canvas_)
        return false;
    // In the chain A, B, C this climb from C meets A and so refuses to chain C to A.
    for (const Cell* c = prevCell(); c; c = c->prevCell())
        if (c == &lower)
            return false;
    return true;
}

void Cell::linkLines(Cell& lower)
{
    // From here on a walk over the lines passes from this canvas into the lower one, whose text
    // area can have another width, hence the notice that follows.
    Tile::link(*canvas_->bottomLine(), *lower.canvas_->topLine());
    lower.canvas_->widthsChanged();
}

bool Cell::chainTo(Cell& lower)
{
    // The lower cell must hold nothing but its empty first line; text already there is not merged.
    if (!canChainTo(lower) || !lower.canvas_->isEmptyWithFirst())
        return false;
    auto chain = Chain::make(this, &lower);
    chainOut_ = chain;
    lower.chainIn_ = chain;
    // The line leaves the canvas but stays with the link, for unchain to give back: undo and
    // redo must meet the same line (and its paragraph style) again.
    chain->droppedLine(ownerOf(lower.canvas_->topLine()->nextVisLine()));
    // The link took ownership of the line just before, so removing it here does not destroy it.
    lower.canvas_->removeFirst();
    linkLines(lower);
    chainedOn_ = true;
    return true;
}

void Cell::unchain()
{
    Cell* lower = nextCell();
    if (!lower)
        return;
    BottomLine* bottom = canvas_->bottomLine();
    // Pulls up whatever follows before the links are cut, since the walk needs them. Each line
    // goes in right before the bottom line, so lines a and b arrive as a, b.
    while (VisibleLine* line = bottom->nextVisLine()) {
        // Holds the line while it belongs to no canvas; without this, taking it out could destroy
        // it.
        const auto keep = ownerOf(line);
        // Asked before deleteSelf(), after which the line may no longer know its canvas.
        TextCanvas* from = line->canvas();
        line->deleteSelf();
        if (from)
            from->cachePropagate();
        // Inserting before the bottom line links the line and its pads to both neighbours.
        canvas_->insertBefore(*bottom, keep);
    }
    chainedOn_ = false;
    TopLine* top = lower->canvas_->topLine();
    top->prev(nullptr);
    top->topPad()->prev(nullptr);
    bottom->next(nullptr);
    bottom->bottomPad()->next(nullptr);
    // Must come before chainOut_ is reset, because the link holds the line that chainTo took away.
    lower->canvas_->addFirst(chainOut_->takeDroppedLine());
    chainOut_.reset();
    lower->chainIn_.reset();
    // Called last, when the lower cell no longer has a cell before it.
    lower->canvas_->widthsChanged();
}

bool Cell::inSameChain(const Cell& other) const
{
    if (&other == this)
        return true;
    // Looks downward from both cells, which covers either order without first finding the top of
    // the chain.
    for (const Cell* c = nextCell(); c; c = c->nextCell())
        if (c == &other)
            return true;
    for (const Cell* c = other.nextCell(); c; c = c->nextCell())
        if (c == this)
            return true;
    return false;
}

bool Cell::canDeleteWith(const QList<const Part*>& parts) const
{
    // True only if the rest of the chain is in parts; this cell itself is not looked up, and an
    // unchained cell always passes.
    for (const Cell* c = prevCell(); c; c = c->prevCell())
        if (!parts.contains(c))
            return false;
    for (const Cell* c = nextCell(); c; c = c->nextCell())
        if (!parts.contains(c))
            return false;
    return true;
}

bool Cell::buildChainsClone()
{
    if (!chainOut_)
        return true;
    if (Cell* lower = chainOut_->lowerCell(); lower && lower->chainIn_ == chainOut_)
        return true; // already complete
    // The book, or the outermost element above a cell outside a book (a copied page).
    DocComposite* root = book();
    // The climb does not stop at the first composite: root is overwritten at each one and ends as
    // the outermost.
    if (!root) {
        root = this;
        for (Node* p = parent(); p; p = p->parent())
            if (auto* composite = dynamic_cast<DocComposite*>(p))
                root = composite;
    }
    // The lower cell is found by identifier. If A and B are copied together, A's link names BClone
    // and finds it; if A is copied alone, nothing matches and the link is dropped.
    const auto lower = Search::findCell(*root, chainOut_->lowerId());
    if (!lower || !canChainTo(*lower)) {
        // A link the text cannot follow: the cell stands alone.
        chainOut_.reset();
        chainedOn_ = false;
        return false;
    }
    chainOut_->upperCell(this);
    chainOut_->lowerCell(lower.get());
    lower->chainIn_ = chainOut_;
    // Unlike chainTo, this neither demands an empty lower cell nor removes its first line: the
    // copied lines already hold their share of the text.
    linkLines(*lower);
    chainedOn_ = true;
    return true;
}

// --- copies ---

void Cell::setCloneValues(const CoreComponent& source)
{
    SinglePart::setCloneValues(source);
    const auto* other = dynamic_cast<const Cell*>(&source);
    if (!other)
        return;
    if (other->canvas_) {
        // The canvas is copied in depth, and canvas_ has to point at the copy, not at the source's
        // canvas.
        auto copy = cloneAs(*other->canvas_);
        canvas_ = copy.get();
        add(std::move(copy));
    }
    margin_ = other->margin_;
    // Chain's clone adds the same suffix to its identifiers, so the copied cells can find one
    // another. The two must change together.
    identifier(other->identifier() + QStringLiteral("Clone"));
    name_ = other->name_;
    chainedOn_ = other->chainedOn_;
    // Style and security are shared with the source, not copied.
    cellStyle_ = other->cellStyle_;
    security(other->security_);
    // Only the outgoing link is copied. The incoming one is set when the copy of the upper cell
    // runs buildChainsClone, which also corrects chainedOn_ if no partner is found.
    if (other->chainOut_) {
        chainOut_ = cloneAs(*other->chainOut_);
        chainOut_->upperCell(this);
    }
}

void Cell::postSerialize()
{
    SinglePart::postSerialize();
    if (cellStyle_)
        cellStyle_ = existingStyleOf(*cellStyle_);
    // Each end refreshes its own identifier in the link, in case a cell was renamed after the link
    // was made.
    if (chainIn_ && chainIn_->lowerCell() == this)
        chainIn_->lowerId(identifier());
    if (chainOut_) {
        chainOut_->postSerialize();
        chainOut_->upperId(identifier());
        // Lines are tied only when both cells agree on the link; a link known by identifier alone
        // waits for buildChainsClone.
        if (Cell* lower = chainOut_->lowerCell(); lower && lower->chainIn_ == chainOut_ && lower->canvas_)
            linkLines(*lower);
    }
}

// --- dumps and writing ---

void Cell::printChildren(TabbedStream& stream) const
{
    children()->printChildren(stream);
}

void Cell::printMid(TabbedStream& stream) const
{
    stream.write("Cell");
    if (hasName()) {
        stream.write(" \"");
        stream.write(name_);
        stream.write("\" ");
    }
    const QString text = canvas_ ? canvas_->string() : QString();
    stream.write("{");
    stream.write(text.size() > dumpedText ? text.left(dumpedText) : text);
    stream.write("}");
}

void Cell::toString(TabbedStream& stream) const
{
    print(stream);
    // Recurses down the chain, indenting each further cell by two more levels and restoring the
    // level afterwards.
    if (const Cell* next = nextCell()) {
        stream.write("*************** Chained to *****************");
        stream.write(QString(QChar(13)));
        stream.level += 2;
        next->toString(stream);
        stream.level -= 2;
    }
}

void Cell::writeVNL(XMLWriterI& writer)
{
    // The cell is handed to the writer before the base class continues.
    writer.writeCell(*this);
    SinglePart::writeVNL(writer);
}

// --- Chain ---

std::shared_ptr<Chain> Chain::make(Cell* upper, Cell* lower)
{
    auto chain = std::make_shared<Chain>();
    chain->upperCell_ = upper;
    chain->lowerCell_ = lower;
    // The identifiers are kept beside the pointers because they alone survive copying; a missing
    // cell leaves a null one.
    chain->upperId_ = upper ? upper->identifier() : QString();
    chain->lowerId_ = lower ? lower->identifier() : QString();
    return chain;
}

void Chain::setCloneValues(const CoreComponent& source)
{
    Node::setCloneValues(source);
    const auto* other = dynamic_cast<const Chain*>(&source);
    if (!other)
        return;
    // The cell pointers stay unset, since they would lead to the source's cells. Copying a link
    // from A to B gives AClone and BClone.
    upperId_ = other->upperId_ + QStringLiteral("Clone");
    lowerId_ = other->lowerId_ + QStringLiteral("Clone");
}

} // namespace varnel
