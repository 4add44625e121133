#pragma once

#include "base/VnlObj.h"
#include "geom/RectDouble.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace varnel {

// One clip the graphic context pushed: who pushed it and the rectangle, in the toolkit canvas's
// coordinates, shared with the caller rather than copied.
class ClipRect final : public CoreComponent {
public:
    ClipRect() = default; // the blank entry of a clone: no label, no rectangle
    ClipRect(const QString& label, std::shared_ptr<RectDouble> rect)
        : label_(label)
        , rect_(std::move(rect))
    {
    }

    const std::optional<QString>& label() const { return label_; }
    const std::shared_ptr<RectDouble>& rect() const { return rect_; }

    QString shortName() const override { return QStringLiteral("ClipRect"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<ClipRect>(); }

private:
    std::optional<QString> label_;
    std::shared_ptr<RectDouble> rect_;
};

// The record of the clips pushed while painting nested elements. The effective clip lives in the
// toolkit's saved states; the stack only keeps the entries for its debug text. A push writes level
// depth + 1 and grows the storage as deep as the document nests; a pop lowers depth, shrinking
// nothing, and entries above depth are stale until overwritten.
class ClipStack final {
public:
    static QString baseLabel() { return QStringLiteral("FX (See awt)"); }

    // Level 0 holds the base clip, labelled baseLabel(), with the given rectangle.
    explicit ClipStack(std::shared_ptr<RectDouble> rect);

    int depth = 0;

    void push(const QString& label, std::shared_ptr<RectDouble> rect);
    void pop(); // never below level 0

    // The entry at the current level (reads clamp depth to the levels written).
    const ClipRect& current() const;
    const ClipRect& baseClip() const { return *baseClip_; }

    QString toString() const;

private:
    int clampedDepth() const;

    std::vector<std::shared_ptr<ClipRect>> clips_;
    std::shared_ptr<ClipRect> baseClip_;
};

} // namespace varnel
