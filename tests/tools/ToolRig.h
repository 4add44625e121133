#pragma once

#include "select/PartSelFixtures.h"

#include "doc/Path.h"
#include "geom/PathBoundary.h"
#include "geom/PathSegments.h"
#include "tools/BookToolStates.h"
#include "tools/CreationTools.h"
#include "tools/EyeHelperTooltip.h"
#include "tools/PathTooltip.h"

#include <QStringList>

#include <memory>

namespace varnel::testing {

// The rig of the selection tests with the real states of every tool: the book selection, the
// four box tools, the path tool and the reading-line guide.
struct ToolRig : SelRig {
    explicit ToolRig(int viewType = 2, int pages = 3, double zoom = 1.0)
        : ToolRig(shapedBook(viewType, pages), viewType, zoom)
    {
    }
    ToolRig(std::shared_ptr<CoreBook> shown, int viewType, double zoom = 1.0)
        : SelRig(std::move(shown), viewType, StatesFor([](Journal&) { return std::make_shared<BookToolStates>(); }))
    {
        if (zoom != 1.0)
            show(viewType, zoom);
        journal.clear();
    }

    Tooltip& current() const { return *tool().current(); }
    PathTooltip& pathTool() const { return static_cast<PathTooltip&>(*tool().pathTool()); }
    EyeHelperTooltip& guide() const { return static_cast<EyeHelperTooltip&>(*tool().eyeHelperTool()); }

    // Where a point of the page (its own coordinates) is shown.
    static Press disp(CorePage& page, double x, double y) { return pageToDisp(page, x, y); }
    Press disp(int page, double x, double y) const { return disp(*this->page(page), x, y); }

    // Press, two drag steps, release at the end, on the current state.
    void drag(Press from, Press to) const
    {
        Tooltip& s = current();
        s.mousePressed(from.x, from.y, {});
        s.mouseDragged((from.x + to.x) / 2, (from.y + to.y) / 2, {});
        s.mouseDragged(to.x, to.y, {});
        s.mouseReleased(to.x, to.y, {});
    }
    // One click of the current state at a display point.
    void click(Press at) const
    {
        current().mousePressed(at.x, at.y, {});
        current().mouseReleased(at.x, at.y, {});
    }
    QStringList recorded() const { return recordedNames(opMan()); }
};

// The segments of a subpath as "Move(x y) Line(x y) ...", to three places, curves by their end.
inline QString shapeOf(const SubPath& sub)
{
    QStringList out;
    for (int i = 0; i < sub.count(); ++i) {
        const auto s = sub.segment(i);
        out.append(QStringLiteral("%1(%2 %3)")
                       .arg(s->shortName().trimmed())
                       .arg(s->x2(), 0, 'f', 3)
                       .arg(s->y2(), 0, 'f', 3));
    }
    return out.join(QLatin1Char(' '));
}

inline QString shapeOf(const Path& path)
{
    const PathBoundary* b = path.pathBoundary();
    return b && b->subPathCount() == 1 ? shapeOf(*b->subPath(0)) : QStringLiteral("(not one subpath)");
}

} // namespace varnel::testing
