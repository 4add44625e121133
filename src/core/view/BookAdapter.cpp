/*
 * Fits a book view onto a panel's canvas, paints it between two calls to the current tool state,
 * and rebuilds view, transform and tool for a clone. Each axis keeps its position twice: an offset
 * in display units and the fraction of the content under the viewport centre. A pan stores the
 * offset and derives the fraction; a re-fit reads the fraction and rewrites offset, margin and
 * sizes. After a zoom or canvas change, setView_XY_WH_Value therefore has to run before
 * updateScrollBars, which only passes on stored results.
 */
#include "view/BookAdapter.h"

#include "base/Numeric.h"
#include "doc/CoreBook.h"
#include "draw/AbsGraphicContext.h"
#include "geom/MatrixStack.h"
#include "geom/Transform.h"
#include "ui/AbsAppBookPanel.h"
#include "view/AdapterTool.h"
#include "view/PageView.h"

#include <cmath>

namespace varnel {

namespace {

// The offset of a view larger than the canvas, kept within 0 and W - C; not a number gives 0.
double clampedOffset(double wanted, double content, double canvas)
{
    const double most = content - canvas > 0 ? content - canvas : 0.0;
    // Written as a negation so that a value that is not a number lands here too; a plain wanted <=
    // 0 would let it through and the last line would answer most.
    if (!(wanted > 0))
        return 0.0;
    return wanted < most ? wanted : most;
}

int32_t roundedSize(double v)
{
    return v > 0 ? roundDisplay(v) : 0;
}

// The fraction of the content the viewport centre sits on; the middle while the content fits.
double centreOf(double W, double C, double offset)
{
    // W 1000, C 400 and offset 100 give (200 + 100) / 1000 = 0.3. At double the zoom fitAxis turns
    // 0.3 back into 2000 * 0.3 - 200 = 400, so the same spot stays in the centre.
    return W > C ? (C / 2 + offset) / W : 0.5;
}

bool positiveFinite(double v)
{
    return v > 0 && std::isfinite(v);
}

} // namespace

void BookAdapterBoundary::setCloneValues(const CoreComponent& source)
{
    AbsRectBoundary::setCloneValues(source);
    if (const auto* s = dynamic_cast<const BookAdapterBoundary*>(&source)) {
        normX = s->normX;
        normY = s->normY;
        viewX = s->viewX;
        viewY = s->viewY;
    }
}

BookAdapter::BookAdapter(std::shared_ptr<CoreBook> book)
    : book_(book)
    , transform_(Transform::copyOf(Transform::viewTran()))
{
    setChildren(std::make_shared<OneComposite>());
    this->boundary(std::make_shared<BookAdapterBoundary>(this));
}

std::shared_ptr<BookAdapter> BookAdapter::make(AbsAppBookPanel& panel, int32_t rows, int32_t columns, int32_t viewType)
{
    auto adapter = std::make_shared<BookAdapter>(panel.sharedBook());
    adapter->bookPanel_ = &panel;
    // Type 5 ignores rows and columns, which is why bookViewAdapter passes zeros; other types
    // become a PageView of that grid. The panel link is already set, so book() answers through the
    // panel while view and tool are built.
    if (viewType == 5)
        adapter->install(std::make_shared<BookView>(adapter.get()));
    else
        adapter->install(std::make_shared<PageView>(adapter.get(), rows, columns, viewType));
    adapter->makeTool(panel.toolFactory());
    return adapter;
}

std::shared_ptr<BookAdapter> BookAdapter::pageViewAdapter(AbsAppBookPanel& panel)
{
    return make(panel, 1, 1, 1);
}

std::shared_ptr<BookAdapter> BookAdapter::twoPageViewAdapter(AbsAppBookPanel& panel)
{
    return make(panel, 1, 2, 2);
}

std::shared_ptr<BookAdapter> BookAdapter::fourPageViewAdapter(AbsAppBookPanel& panel)
{
    return make(panel, 2, 2, 3);
}

std::shared_ptr<BookAdapter> BookAdapter::eightPageViewAdapter(AbsAppBookPanel& panel)
{
    return make(panel, 2, 4, 4);
}

std::shared_ptr<BookAdapter> BookAdapter::eighteenPageViewAdapter(AbsAppBookPanel& panel)
{
    // The type skips from 4 to 6 because make turns 5 into a whole-book view.
    return make(panel, 3, 6, 6);
}

std::shared_ptr<BookAdapter> BookAdapter::bookViewAdapter(AbsAppBookPanel& panel)
{
    return make(panel, 0, 0, 5);
}

void BookAdapter::install(std::shared_ptr<AbsBookView> view)
{
    // Copied before the move below, so view_ and the child list hold the same object.
    view_ = view;
    add(std::move(view));
}

void BookAdapter::makeTool(std::shared_ptr<AdapterToolFactory> factory)
{
    toolFactory_ = std::move(factory);
    tool_ = toolFactory_ ? toolFactory_->newTool(*this) : nullptr;
}

BookAdapterBoundary& BookAdapter::adapterBoundary() const
{
    return static_cast<BookAdapterBoundary&>(*boundary());
}

AdapterTipI* BookAdapter::currentTip() const
{
    return tool_ ? tool_->currentTip() : nullptr;
}

CoreBook* BookAdapter::book() const
{
    if (bookPanel_)
        return bookPanel_->book();
    return book_.lock().get();
}

AbsAppBookPanel* BookAdapter::viewRoot() const
{
    // Follows the parent link, not bookPanel_, so an adapter that a panel built but has not made
    // active answers none.
    Node* p = parent();
    if (!p)
        return nullptr;
    if (auto* panel = dynamic_cast<AbsAppBookPanel*>(p))
        return panel;
    const auto* element = dynamic_cast<const DocElement*>(p);
    return element ? element->viewRoot() : nullptr;
}

double BookAdapter::canvasWidth() const
{
    return bookPanel_ ? bookPanel_->bookCanvas_w() : 0.0;
}

double BookAdapter::canvasHeight() const
{
    return bookPanel_ ? bookPanel_->bookCanvas_h() : 0.0;
}

// --- viewport ---

double BookAdapter::pageViewWidthDisp() const
{
    return view_ ? view_->boundary()->w() * transform_->zoom * transform_->dpp : 0.0;
}

double BookAdapter::viewHeightDisp() const
{
    return view_ ? view_->boundary()->h() * transform_->zoom * transform_->dpp : 0.0;
}

namespace {

// One axis of the viewport fit: content W on a canvas C, with the remembered centre.
struct AxisFit {
    double margin;
    double offset;
    int32_t viewport;
    int32_t content;
};

AxisFit fitAxis(double W, double C, double norm)
{
    // At most one of margin and offset is above 0. W 600 on C 800 gives margin 100 and offset 0; W
    // 1000 on C 400 with norm 0.95 gives margin 0 and 950 - 200 = 750, cut to 600.
    const double margin = (C - W) / 2 > 0 ? (C - W) / 2 : 0.0;
    return { margin, clampedOffset(W * norm - C / 2, W, C), roundedSize(C), roundedSize(W) };
}

} // namespace

void BookAdapter::setViewX()
{
    // normX is read but not written here, so a re-fit that clamps the offset, or one where the
    // view fits fully, leaves the remembered centre for a later zoom.
    BookAdapterBoundary& b = adapterBoundary();
    const double W = pageViewWidthDisp();
    const AxisFit fit = fitAxis(W, canvasWidth(), b.normX);
    b.rect()->x(fit.margin);
    b.rect()->w(W);
    b.viewX = fit.offset;
    viewportWidth_ = fit.viewport;
    contentWidth_ = fit.content;
}

void BookAdapter::setViewY()
{
    BookAdapterBoundary& b = adapterBoundary();
    const double H = viewHeightDisp();
    const AxisFit fit = fitAxis(H, canvasHeight(), b.normY);
    b.rect()->y(fit.margin);
    b.rect()->h(H);
    b.viewY = fit.offset;
    viewportHeight_ = fit.viewport;
    contentHeight_ = fit.content;
}

void BookAdapter::setView_XY_WH_Value()
{
    setViewX();
    setViewY();
}

void BookAdapter::updateScrollBars()
{
    if (!bookPanel_)
        return;
    const BookAdapterBoundary& b = adapterBoundary();
    bookPanel_->updateScrollBar_X(roundDisplay(b.viewX), viewportWidth_, contentWidth_);
    bookPanel_->updateScrollBar_Y(roundDisplay(b.viewY), viewportHeight_, contentHeight_);
}

void BookAdapter::xValueNew(double v)
{
    // With W 1000 and C 400, v 900 stores a fraction of 1.1; the next re-fit wants 900 again and
    // cuts it to 600. While the view fits, the fraction becomes 0.5 whatever v is.
    adapterBoundary().viewX = v;
    saveNormX();
}

void BookAdapter::yValueNew(double v)
{
    adapterBoundary().viewY = v;
    saveNormY();
}

void BookAdapter::saveNormX()
{
    BookAdapterBoundary& b = adapterBoundary();
    b.normX = centreOf(pageViewWidthDisp(), canvasWidth(), b.viewX);
}

void BookAdapter::saveNormY()
{
    BookAdapterBoundary& b = adapterBoundary();
    b.normY = centreOf(viewHeightDisp(), canvasHeight(), b.viewY);
}

double BookAdapter::zoomValueToFitBook() const
{
    const double current = transform_->zoom;
    if (!view_)
        return current;
    // The outer rectangle under a fresh preset and identity stack is the view's own, normalised.
    const MatrixStack identity;
    const auto outer = identity.rectProper(*view_->boundary()->rect());
    const double w = outer->w();
    const double h = outer->h();
    const double C = canvasWidth();
    const double H = canvasHeight();
    if (!positiveFinite(w) || !positiveFinite(h) || !positiveFinite(C) || !positiveFinite(H))
        return current;
    const double fit = nanMin(C / w, H / h);
    // Checked again because dividing two positive finite numbers can still overflow to infinity or
    // underflow to 0.
    return positiveFinite(fit) ? fit : current;
}

// --- focus ---

void BookAdapter::takeFocus22()
{
    if (AdapterTipI* tip = currentTip())
        tip->takeFocus();
}

void BookAdapter::loseFocus22()
{
    if (AdapterTipI* tip = currentTip())
        tip->loseFocus();
}

// --- painting ---

void BookAdapter::setTransformChild(MatrixStack& stack)
{
    // The origin is margin less offset: margin 100 moves the view right by 100, offset 400 moves
    // it left by 400. A step added here must also be counted in resetTransformChild, which takes
    // off exactly two levels.
    stack.translate(QStringLiteral("Book Adapter"), boundary()->x(), boundary()->y());
    stack.scalePre(transform_->zoom * transform_->dpp);
}

void BookAdapter::repaint()
{
    if (view_)
        view_->repaint();
}

void BookAdapter::paint(AbsGraphicContext& gc, const RectDouble& damaged)
{
    static const DesignAids none;
    const AbsAppBookPanel* panel = viewRoot();
    const DesignAids& aids = panel ? panel->designAids() : none;
    gc.outline(aids.outline);
    gc.partGuidline(aids.partGuidline);
    gc.paragMarker(aids.paragMarker);

    if (AdapterTipI* tip = currentTip())
        tip->prePaint(gc, damaged);
    // The clip in force is put back around the tool's marks, which draw outside the view too.
    auto clip = gc.getClipBounds();
    if (!clip)
        clip = RectDouble::make(damaged.x(), damaged.y(), damaged.x2(), damaged.y2());

    gc.setTransformChild(*this);
    if (view_) {
        // Measured only after setTransformChild, since the rectangle depends on the context's
        // current stack; the view is then asked to paint no more than the damaged part of itself.
        const auto outer = view_->boundary()->rectOuterNormDispStacked(gc.tran(), gc.stack());
        view_->paint(gc, *damaged.intersection(*outer));
        if (aids.chainLinks)
            view_->paintChains(gc, damaged);
    }
    gc.resetTransformChild(*this);

    gc.pushClip(QStringLiteral("BookAdapter"), clip);
    if (tool_)
        tool_->paint(gc, damaged);
    if (AdapterTipI* tip = currentTip())
        tip->postPaint(gc);
    gc.popClip();
}

// --- cloning and printing ---

std::shared_ptr<CoreComponent> BookAdapter::newClone() const
{
    return std::make_shared<BookAdapter>(book_.lock());
}

void BookAdapter::setCloneValues(const CoreComponent& source)
{
    Block::setCloneValues(source);
    const auto* other = dynamic_cast<const BookAdapter*>(&source);
    if (!other)
        return;
    // A clone has no panel to ask, so it needs its own link to the book. If that is empty, the
    // source's book is taken, possibly from its panel, and shared ownership is recovered from the
    // object itself.
    if (!book_.lock()) {
        if (CoreBook* b = other->book())
            book_ = std::static_pointer_cast<CoreBook>(b->weak_from_this().lock());
    }
    setChildren(std::make_shared<OneComposite>());
    if (other->view_) {
        if (auto copy = cloneAs<AbsBookView>(*other->view_)) {
            // BookView::newClone builds the copy for the source's adapter; without this line it
            // would keep pointing there.
            copy->adapter(this);
            install(std::move(copy));
        }
    }
    // A separate transform, so zooming the clone leaves the source alone; if cloning gives
    // nothing, the preset copy from the constructor stays.
    if (auto t = cloneAs<Transform>(*other->transform_))
        transform_ = std::move(t);
    // A tool's states belong to their own view: the clone starts with a fresh tool.
    makeTool(other->toolFactory_);
}

void BookAdapter::printBoundary(TabbedStream& stream) const
{
    const auto labelled = [&stream](const char* label, const RectDouble& r) {
        stream.write("[");
        stream.write(label);
        stream.write("][");
        stream.write(r.rectString());
        stream.write("]");
        stream.writeCR(QString());
    };
    if (view_)
        labelled("Page View FORM", *view_->boundary()->rect());
    labelled("Page View DISP", RectDouble(0, 0, pageViewWidthDisp(), viewHeightDisp()));
    const BookAdapterBoundary& b = adapterBoundary();
    stream.write("Scroll X = ");
    stream.write(b.viewX);
    stream.write(" - Scroll Y = ");
    stream.write(b.viewY);
    stream.write(" - Tran: ");
    stream.write(transform_->toString());
    stream.writeCR(QString());
    // The stored rectangle holds the margins without the offsets, which were printed above.
    labelled("Viewport DISP", *b.rect());
}

} // namespace varnel
