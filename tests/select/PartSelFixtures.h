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
#include "select/PartSelection.h"
#include "select/PartSelectionKinds.h"
#include "select/PointHandler.h"
#include "select/PointSelection.h"
#include "select/TransientGroup.h"
#include "style/GraphStyle.h"
#include "ui/AbsConsole.h"
#include "view/AbsBookView.h"
#include "view/PageFrame.h"

#include <algorithm>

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

private:
    Journal& journal_;
};

class ConsoleWindow final : public AbsAppMainWindow, public ConsoleHostI {
public:
    explicit ConsoleWindow(Journal& journal)
        : console_(journal)
    {
    }
    bool bookOpen() const override { return true; }
    void updateUI() override { }
    AbsConsole* console() const override { return &console_; }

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
    std::shared_ptr<CorePage> getPageInput() const override { return nullptr; }
    std::optional<PartTransfer> getPartInput() const override { return std::nullopt; }
    std::shared_ptr<CoreImage> getRawImageInput(const CorePage&) const override { return nullptr; }
    std::shared_ptr<TokenPacket> getTextPacket() const override { return nullptr; }

    QStringList puts;
    PartTransfer parts;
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

// A book panel with a canvas of a fixed size that notes what is queued in it and each paint.
class CanvasPanel final : public AbsAppBookPanel {
public:
    explicit CanvasPanel(Journal& journal)
        : journal_(journal)
    {
    }
    double bookCanvas_w() const override { return 1000; }
    double bookCanvas_h() const override { return 800; }
    using AbsAppBookPanel::repaint;
    void repaint(const RectDouble& rect) override
    {
        journal_.note(QStringLiteral("dirty ") + rect.rectString());
    }
    void repaint() override { journal_.note(QStringLiteral("dirty all")); }
    void paintCanvas_FX() override { journal_.note(QStringLiteral("paint")); }
    QString shortName() const override { return QStringLiteral("CanvasPanel"); }

private:
    Journal& journal_;
};

// The multi-part selection as its members see it: an ordered member list, a primary member and
// a transient group selection whose group lies in the tool's view. A press notes itself.
class StandInMarquee final : public Selection, public MarqueeSelectionI {
public:
    explicit StandInMarquee(Journal& journal)
        : journal_(journal)
    {
    }
    // The group selection, its group in the tool's current view.
    void init()
    {
        group_ = TransientGroupSel::make();
        group_->parent(this);
        if (Tool* t = tool(); t && t->adapter())
            group_->part()->parent(t->adapter()->view());
    }
    std::shared_ptr<PartSelection> addPart(const std::shared_ptr<Part>& part)
    {
        auto sel = AbsPartSelection::selectionFor(part);
        if (sel)
            addSel(sel);
        return sel;
    }
    PartSelection& member(int i) const { return static_cast<PartSelection&>(*members_.at(i)); }

    // --- MarqueeSelectionI ---
    TransientGroupSel* groupSelection() const override { return group_.get(); }
    int32_t childOffset() const override
    {
        int32_t most = 0;
        for (const auto& m : members_)
            most = std::max(most, static_cast<PartSelection&>(*m).childOffset());
        return most;
    }
    void repage() override
    {
        for (const auto& m : members_)
            static_cast<PartSelection&>(*m).repage();
    }
    bool holdsPartSelection() const override { return !members_.isEmpty(); }
    void addSel(std::shared_ptr<PartSelectionI> sel) override
    {
        if (members_.isEmpty())
            primary_ = sel;
        dynamic_cast<Node&>(*sel).parent(this);
        members_.append(std::move(sel));
    }
    void removeSel(PartSelectionI& sel) override
    {
        members_.removeIf([&](const auto& m) { return m.get() == &sel; });
        if (primary_.get() == &sel)
            primary_ = members_.isEmpty() ? nullptr : members_.first();
    }
    const QList<std::shared_ptr<PartSelectionI>>& selections() const override { return members_; }
    std::shared_ptr<PartSelectionI> primary() const override { return primary_; }
    void primary(std::shared_ptr<PartSelectionI> sel) override { primary_ = std::move(sel); }
    std::shared_ptr<PartSelectionI> selectionFor(const Part& part) const override
    {
        for (const auto& m : members_)
            if (m->selectedPart().get() == &part)
                return m;
        return nullptr;
    }
    void xorAddPart(const std::shared_ptr<Part>&) override { }
    void xorAddSel(const std::shared_ptr<PartSelectionI>&, const Part&) override { }
    void repaint() override
    {
        if (members_.size() == 1)
            member(0).repaint();
        else if (members_.size() > 1)
            group_->repaint();
    }
    void repaint(AbsAppBookPanel* panel) override
    {
        if (members_.size() == 1)
            member(0).repaint(panel);
        else if (members_.size() > 1)
            group_->repaint(panel);
    }
    QList<std::shared_ptr<Part>> groupElements() const override
    {
        QList<std::shared_ptr<Part>> parts;
        for (const auto& m : members_)
            parts.append(m->selectedPart());
        return parts;
    }
    void addToPage(CorePage& page) override { group_->group().addToPage(page); }
    void removeFromPage() override { group_->group().removeFromPage(); }

    // --- Tooltip ---
    using Selection::repaint;
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override
    {
        for (int i = 0; i < members_.size(); ++i)
            member(i).paint(gc, damaged);
        if (members_.size() > 1)
            group_->paint(gc, damaged);
    }
    std::shared_ptr<Tooltip> parentPrimaryTip() const override { return nullptr; }
    void mousePressed(double, double, const CoreMouseEvent&) override
    {
        journal_.note(QStringLiteral("marquee press"));
    }
    QString shortName() const override { return QStringLiteral("Marquee"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    Journal& journal_;
    QList<std::shared_ptr<PartSelectionI>> members_;
    std::shared_ptr<PartSelectionI> primary_;
    std::shared_ptr<TransientGroupSel> group_;
};

// A book of three 400 x 300 pages (gap 20) in a panel of a package panel in a window with a
// console and a clipboard, each adapter with a real tool over stand-in states. Shown in the
// two-page view at zoom 1 unless a test asks for another.
struct SelRig {
    explicit SelRig(int viewType = 2, int pages = 3)
        : window(journal)
        , root(std::make_shared<ClipRoot>(&window, &board))
        , pack(std::make_shared<JournalPackPanel>())
        , panel(std::make_shared<CanvasPanel>(journal))
    {
        pack->parent(root.get());
        panel->parent(pack.get());
        panel->boundary(RectBoundary::make(nullptr, 0, 0, 1000, 800));
        panel->toolFactory(std::make_shared<ToolFactory>(std::make_shared<StandInStates>(journal)));
        BookShape shape;
        shape.pages = pages;
        shape.width = 400;
        shape.height = 300;
        shape.gap = 20;
        shape.view = viewType;
        book = makeViewBook(shape);
        AbsAppBookPanel::newBookPanelFor(*panel, book);
        show(viewType, 1.0);
        journal.clear();
    }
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
    StandInMarquee& marquee()
    {
        if (!marquee_) {
            marquee_ = std::make_shared<StandInMarquee>(journal);
            marquee_->setTool(&tool());
            marquee_->init();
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
    std::shared_ptr<CanvasPanel> panel;
    std::shared_ptr<CoreBook> book;
    std::shared_ptr<StandInMarquee> marquee_;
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

inline CoreKeyEvent keyEvent(bool shift)
{
    CoreKeyEvent e;
    e.modifiers = shift ? CoreInputEvent::shiftMask : 0;
    return e;
}

} // namespace varnel::testing
