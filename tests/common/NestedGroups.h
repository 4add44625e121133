#pragma once

#include "doc/Group.h"
#include "doc/TwoPoint.h"

#include <functional>
#include <memory>

namespace varnel::testing {

// The rectangle every nest is built around.
inline constexpr double nestX = 10, nestY = 20, nestX2 = 110, nestY2 = 70;

// The top of depth groups (depth >= 1), each above the first holding the one below it; the first
// holds the rectangle (nestX, nestY)-(nestX2, nestY2). With sibling, the group of each level from
// 2 up also holds sibling(level), added after the group below.
inline std::shared_ptr<Group> nestedGroups(int depth, const std::function<std::shared_ptr<Part>(int)>& sibling = {})
{
    auto group = Group::brandNew();
    group->add(RectPart::brandNew(nestX, nestY, nestX2, nestY2));
    for (int level = 2; level <= depth; ++level) {
        auto outer = Group::brandNew();
        outer->add(group);
        if (sibling)
            if (auto s = sibling(level))
                outer->add(std::move(s));
        group = std::move(outer);
    }
    return group;
}

} // namespace varnel::testing
