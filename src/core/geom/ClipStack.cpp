/*
 * Records nested clips as levels in a vector, with depth marking the current one. As depth is
 * public, push, pop and the readers clamp it to the stored levels first. The constructor fills
 * level 0 and push writes level 1 or higher, so the base entry stays and the clamp has a valid
 * range.
 */
#include "geom/ClipStack.h"

#include "geom/PrintFormat.h"

#include <algorithm>

namespace varnel {

ClipStack::ClipStack(std::shared_ptr<RectDouble> rect)
{
    clips_.reserve(100);
    clips_.push_back(std::make_shared<ClipRect>(baseLabel(), rect));
    baseClip_ = std::make_shared<ClipRect>(baseLabel(), std::move(rect));
}

int ClipStack::clampedDepth() const
{
    return std::clamp(depth, 0, static_cast<int>(clips_.size()) - 1);
}

void ClipStack::push(const QString& label, std::shared_ptr<RectDouble> rect)
{
    depth = clampedDepth() + 1;
    auto entry = std::make_shared<ClipRect>(label, std::move(rect));
    // After the clamp an append lands exactly at level depth: with 3 entries, a push from depth 1
    // overwrites entry 2, while one from depth 2 or 9 appends entry 3.
    if (static_cast<size_t>(depth) < clips_.size())
        clips_[static_cast<size_t>(depth)] = std::move(entry);
    else
        clips_.push_back(std::move(entry));
}

void ClipStack::pop()
{
    depth = std::max(clampedDepth() - 1, 0);
}

const ClipRect& ClipStack::current() const
{
    return *clips_[static_cast<size_t>(clampedDepth())];
}

QString ClipStack::toString() const
{
    TabbedStream stream;
    stream.write("Clip Stack");
    stream.write(QString(QChar(13)));
    const QString pattern = QStringLiteral("%4.3f  %4.3f    %4.3f  %4.3f");
    const int top = clampedDepth();
    for (int i = 0; i <= top; ++i) {
        const ClipRect& entry = *clips_[static_cast<size_t>(i)];
        // An entry without a rectangle prints as zeros.
        const RectDouble* r = entry.rect().get();
        const QString corners = r ? PrintFormat::apply(pattern, {r->x(), r->y(), r->x2(), r->y2()})
                                  : PrintFormat::apply(pattern, {0.0, 0.0, 0.0, 0.0});
        stream.writeCR(corners + QStringLiteral("    ")
                       + entry.label().value_or(QStringLiteral("null")));
    }
    return stream.toString();
}

} // namespace varnel
