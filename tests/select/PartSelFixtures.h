#pragma once

#include "select/TipFixtures.h"

#include "common/FakePlatformImage.h"
#include "common/RecordingGraphicContext.h"

#include "doc/Cell.h"
#include "doc/CheckBox.h"
#include "doc/CoreImage.h"
#include "doc/CorePage.h"
#include "doc/Group.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "draw/AbsClipboard.h"
#include "geom/FrameBoundary.h"
#include "geom/PathSegments.h"
#include "geom/Point.h"
#include "geom/Transform.h"
#include "select/AccessLevel.h"
#include "select/BookSelection.h"
#include "select/PageSelection.h"
#include "select/PressHandlers.h"
#include "select/Marquee.h"
#include "select/PartSelection.h"
#include "select/PartSelectionKinds.h"
#include "select/PointHandler.h"
#include "select/PointSelection.h"
#include "select/TransientGroup.h"
#include "tools/BookToolStates.h"
#include "style/GraphStyle.h"
#include "ui/AbsConsole.h"
#include "view/AbsBookView.h"
#include "view/PageFrame.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

namespace varnel::testing {

class RecordingConsole final : public AbsConsole {
public:
    explicit RecordingConsole(Journal& journal)
        : journal_(journal)
    {
    }
    void loadRelativeMoveEditor() override { journal_.note(QStringLiteral("console relative")); }
    void loadAbsolutePointEditor2() override { journal_.note(QStringLiteral("console absolute")); }
    void unloadEditor() override { journal_.note(QStringLiteral("console unload")); }
    void unloadEditor2() override { journal_.note(QStringLiteral("console unload2")); }
    void loadExpEditor(ExpToken&) override { journal_.note(QStringLiteral("console expression")); }

private:
    Journal& journal_;
};

// A window with a console and an access level ("Full" unless a test sets another).
class ConsoleWindow final : public AbsAppMainWindow, public ConsoleHostI, public AccessLevelHostI {
public:
    explicit ConsoleWindow(Journal& journal)
        : console_(journal)
    {
    }
    bool bookOpen() const override { return true; }
    void updateUI() override { }
    AbsConsole* console() const override { return &console_; }
    std::shared_ptr<AppSecurity> appSecurity() const override { return level; }

    std::shared_ptr<AppSecurity> level = AppSecurity::full();

private:
    mutable RecordingConsole console_;
};

// Notes each put by its kind and keeps what was put.
class FakeClipboard final : public AbsClipboard {
public:
    void putBookData(const CoreBook&) override { puts.append(QStringLiteral("book")); }
    void putPageData(const CorePage&) override { puts.append(QStringLiteral("page")); }
    void putPartData(const PartTransfer& p) override
    {
        puts.append(QStringLiteral("parts"));
        parts = p;
    }
    void puCelltData(const Cell&, const TokenPacket&) override { puts.append(QStringLiteral("cell")); }
    void putTexttData(const TokenPacket&) override { puts.append(QStringLiteral("text")); }
    void putImageData(const CoreImage&) override { puts.append(QStringLiteral("image")); }
    bool canInputBook() const override { return false; }
    bool canInputPage() const override { return false; }
    bool canInputPart() const override { return false; }
    bool canInputImage() const override { return false; }
    bool canInputText() const override { return false; }
    std::shared_ptr<CoreBook> getBookInput() const override { return nullptr; }
    std::shared_ptr<CorePage> getPageInput() const override { return pageInput; }
    std::optional<PartTransfer> getPartInput() const override { return partInput; }
    std::shared_ptr<CoreImage> getRawImageInput(const CorePage&) const override { return imageInput; }
    std::shared_ptr<TokenPacket> getTextPacket() const override { return nullptr; }

    QStringList puts;
    PartTransfer parts;
    // What the reads answer.
    std::shared_ptr<CorePage> pageInput;
    std::optional<PartTransfer> partInput;
    std::shared_ptr<CoreImage> imageInput;
};

class ClipRoot final : public AbsAppRootPanel {
public:
    ClipRoot(AbsAppMainWindow* w, AbsClipboard* c)
        : window(w)
        , board(c)
    {
    }
    AbsAppMainWindow* win() const override { return window; }
    AbsClipboard* clipboard() const override { return board; }

    AbsAppMainWindow* window;
    AbsClipboard* board;
};

// The text step as told: a press on a listed spot takes it and makes a stand-in text state
// current as one recorded switch.
class TextPressDouble final : public TextPressHandler {
public:
    explicit TextPressDouble(std::function<bool(double, double)> answer, std::shared_ptr<Tooltip> textState)
        : answer_(std::move(answer))
        , textState_(std::move(textState))
    {
    }
    bool trySelection(double x, double y, const CoreMouseEvent&) override
    {
        if (!answer_(x, y))
            return false;
        if (owner())
            owner()->changeTipToOp(textState_);
        return true;
    }
    void mouseDragged(double, double, const CoreMouseEvent&) override { }
    void mouseReleased(double, double, const CoreMouseEvent&) override { }
    QString shortName() const override { return QStringLiteral("TextHandler"); }

private:
    std::function<bool(double, double)> answer_;
    std::shared_ptr<Tooltip> textState_;
};

// Stand-in states with the real book selection as the default.
class BookStates final : public ToolStateFactory {
public:
    explicit BookStates(Journal& journal)
        : stand_(journal)
    {
    }
    ToolStates newStates(Tool& tool) override
    {
        ToolStates s = stand_.newStates(tool);
        s.defaultTip = BookToolStates().newStates(tool).defaultTip;
        return s;
    }

private:
    StandInStates stand_;
};

// What a rig's tools are given: a factory of states, made for the rig's journal.
using StatesFor = std::function<std::shared_ptr<ToolStateFactory>(Journal&)>;

// A book of three 400 x 300 pages (gap 20) in a panel of a package panel in a window with a
// console and a clipboard, each adapter with a real tool over stand-in states. Shown in the
// two-page view at zoom 1 unless a test asks for another.
struct SelRig {
    // With bookDefault the tools' default state is the real book selection.
    explicit SelRig(int viewType = 2, int pages = 3, bool bookDefault = false)
        : SelRig(shapedBook(viewType, pages), viewType, bookDefault)
    {
    }
    // Shows a book made elsewhere (one read from a file, say).
    SelRig(std::shared_ptr<CoreBook> shown, int viewType, bool bookDefault)
        : SelRig(std::move(shown), viewType, StatesFor([bookDefault](Journal& j) -> std::shared_ptr<ToolStateFactory> {
            if (bookDefault)
                return std::make_shared<BookStates>(j);
            return std::make_shared<StandInStates>(j);
        }))
    {
    }
    // Each tool's states from the factory made for the rig's journal.
    SelRig(std::shared_ptr<CoreBook> shown, int viewType, const StatesFor& states)
        : window(journal)
        , root(std::make_shared<ClipRoot>(&window, &board))
        , pack(std::make_shared<JournalPackPanel>())
        , panel(std::make_shared<JournalBookPanel>(journal, 1000, 800))
        , book(std::move(shown))
    {
        pack->parent(root.get());
        panel->parent(pack.get());
        panel->boundary(RectBoundary::make(nullptr, 0, 0, 1000, 800));
        panel->toolFactory(std::make_shared<ToolFactory>(states(journal)));
        AbsAppBookPanel::newBookPanelFor(*panel, book);
        show(viewType, 1.0);
        journal.clear();
    }
    // Pages of 400 x 300, gap 20.
    static BookShape shape(int viewType, int pages)
    {
        BookShape shape;
        shape.pages = pages;
        shape.width = 400;
        shape.height = 300;
        shape.gap = 20;
        shape.view = viewType;
        return shape;
    }
    static std::shared_ptr<CoreBook> shapedBook(int viewType, int pages) { return makeViewBook(shape(viewType, pages)); }
    ~SelRig()
    {
        if (marquee_)
            marquee_->mouseHandler(nullptr);
        panel->parent(nullptr);
        pack->parent(nullptr);
    }

    void show(int viewType, double zoom)
    {
        panel->setView(viewType);
        BookAdapter& a = *panel->adapter(viewType);
        a.transform().zoom = zoom;
        a.view()->loadPages();
        a.setView_XY_WH_Value();
    }
    void zoom(double z)
    {
        adapter().transform().zoom = z;
        adapter().setView_XY_WH_Value();
    }

    BookAdapter& adapter() const { return *panel->activeAdapter(); }
    AbsBookView& view() const { return *adapter().view(); }
    Tool& tool() const { return *dynamic_cast<Tool*>(adapter().tool()); }
    OperationsManager& opMan() const { return *pack->opMan(); }
    std::shared_ptr<CorePage> page(int i) const { return book->pageFrameAt(i); }

    // A marquee on the active tool, made current (so its handles can become current).
    Marquee& marquee()
    {
        if (!marquee_) {
            marquee_ = Marquee::make(&tool());
            tool().push(marquee_);
            journal.clear();
        }
        return *marquee_;
    }
    std::shared_ptr<PartSelection> select(const std::shared_ptr<Part>& part)
    {
        return marquee().addPart(part);
    }

    Journal journal;
    FakeClipboard board;
    ConsoleWindow window;
    std::shared_ptr<ClipRoot> root;
    std::shared_ptr<JournalPackPanel> pack;
    std::shared_ptr<JournalBookPanel> panel;
    std::shared_ptr<CoreBook> book;
    std::shared_ptr<Marquee> marquee_;
};

// --- parts ---

inline std::shared_ptr<GraphStyle> lined(double thickness)
{
    return GraphStyle::newGraphStyle(VnlColor(255, 255, 255, 255), VnlColor(0, 0, 0, 255), thickness, 1.0);
}

inline std::shared_ptr<RectPart> rectPart(double x, double y, double x2, double y2, double thickness = 0.0)
{
    auto r = RectPart::brandNew(x, y, x2, y2);
    r->graphStyle(lined(thickness));
    return r;
}

inline std::shared_ptr<CheckBox> checkBox(double x, double y, double x2, double y2)
{
    auto box = std::make_shared<CheckBox>();
    box->boundary(FrameBoundary::make(box.get(), RectBoundary::make(nullptr, x, y, x2, y2)));
    box->graphStyle(lined(0.0));
    box->setUUID();
    return box;
}

inline std::shared_ptr<CoreImage> imagePart(double x, double y, double w, double h)
{
    return CoreImage::brandNew(std::make_shared<FakePlatformImage>(), x, y, w, h);
}

// A group over a stored rectangle whose members lie in its child coordinates.
template <class G>
std::shared_ptr<G> groupOf(
    double x, double y, double x2, double y2, std::vector<std::shared_ptr<Part>> members)
{
    auto g = std::make_shared<G>();
    g->setUUID();
    g->boundary(RectBoundary::make(g.get(), x, y, x2, y2));
    for (auto& m : members)
        g->add(m);
    return g;
}

// An open path through the points, in page coordinates.
inline std::shared_ptr<Path> pathThrough(std::initializer_list<std::pair<double, double>> points)
{
    auto path = Path::brandNew();
    path->graphStyle(lined(0.0));
    path->startNewSubpath();
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            path->appendSegment(MoveSegment::make(x, y));
        else
            path->appendSegment(LineSegment::make(x, y));
        first = false;
    }
    return path;
}

inline CoreMouseEvent shiftEvent(bool shift)
{
    CoreMouseEvent e;
    e.modifiers = shift ? CoreInputEvent::shiftMask : 0;
    return e;
}

inline CoreMouseEvent ctrlEvent()
{
    CoreMouseEvent e;
    e.modifiers = CoreInputEvent::ctrlMask;
    return e;
}

inline CoreKeyEvent keyEvent(bool shift)
{
    CoreKeyEvent e;
    e.modifiers = shift ? CoreInputEvent::shiftMask : 0;
    return e;
}

// --- handle drags ---

// A display point a drag presses or passes.
struct Press {
    double x, y;
};

// Where a point of the page (its own coordinates) is shown.
inline Press pageToDisp(CorePage& page, double x, double y)
{
    auto stack = page.stackDispYesRotation();
    page.setTransformChild(*stack);
    const auto p = stack->point(x, y);
    return { p->x(), p->y() };
}

// The centre of a handle's square.
inline Press centreOf(const PointSelection& h)
{
    const auto r = h.rect();
    return { (r->x() + r->x2()) / 2, (r->y() + r->y2()) / 2 };
}

// A drag handler on the handle, installed on the marquee as its press dispatch does.
inline std::shared_ptr<PointHandler> dragHandlerOn(Marquee& m, PointSelection& h, bool selectedOnPress = false)
{
    auto handler = std::make_shared<PointHandler>(&h);
    handler->owner(&m);
    handler->tool(m.tool());
    handler->selectedOnPress(selectedOnPress);
    m.mouseHandler(handler);
    return handler;
}

// A drag handler on the marquee pressed at p, dragged through the steps (each with its own
// Shift), released at the last; the press and the release hold Shift when shiftEnds is set.
inline std::shared_ptr<PointHandler> dragThrough(Marquee& m, PointSelection& h, Press p,
    std::initializer_list<std::pair<Press, bool>> steps, bool selectedOnPress = false, bool shiftEnds = false)
{
    auto handler = dragHandlerOn(m, h, selectedOnPress);
    handler->mousePressed(p.x, p.y, shiftEvent(shiftEnds));
    Press last = p;
    for (const auto& [at, shift] : steps) {
        handler->mouseDragged(at.x, at.y, shiftEvent(shift));
        last = at;
    }
    handler->mouseReleased(last.x, last.y, shiftEvent(shiftEnds));
    return handler;
}

} // namespace varnel::testing
