#pragma once

#include "ops/CompositeOperation.h"
#include "ops/OperationKinds.h"

#include <QList>

#include <memory>

namespace varnel {

class CompPart;
class Group;
class MultiPartSelectionI;
class Part;
class PartSelectionI;

// --- selection changes of the multi-part selection (no document change) ---

class MarqueeOperation : public ViewOperation {
protected:
    explicit MarqueeOperation(std::shared_ptr<MultiPartSelectionI> marquee);
    MultiPartSelectionI& marquee() const { return *marquee_; }
    const std::shared_ptr<MultiPartSelectionI>& sharedMarquee() const { return marquee_; }

private:
    std::shared_ptr<MultiPartSelectionI> marquee_;
};

// Adds a part's selection to the marquee or removes it. The run records the selections and
// primaries before and after and the state current afterwards (the tool leaves an emptied
// marquee), and undo and redo put back those very objects.
class TogglePartOperation final : public MarqueeOperation {
public:
    TogglePartOperation(std::shared_ptr<MultiPartSelectionI> marquee, std::shared_ptr<Part> part);

    void midExec() override;
    void midRedo() override;
    void midUndo() override;
    void repaintFX_PRE() override { repaintMarquee(); }
    void repaintFX_POST() override { repaintMarquee(); }
    QString shortName() const override { return QStringLiteral("TogglePartOperation"); }
    using MarqueeOperation::toString;
    void toString(TabbedStream& stream) const override { stream.write(shortName()); }

private:
    void repaintMarquee() const;

    std::shared_ptr<Part> part_;
    std::shared_ptr<PartSelectionI> oldPrimary_, newPrimary_, oldSelection_, newSelection_;
    std::shared_ptr<TooltipI> resultState_;
};

// Makes a part's selection the primary one; undo gives the primary given at construction back.
class ActivatePartOperation final : public MarqueeOperation {
public:
    ActivatePartOperation(std::shared_ptr<MultiPartSelectionI> marquee, std::shared_ptr<Part> part,
                          std::shared_ptr<PartSelectionI> oldPrimary);

    void midExec() override;
    void midRedo() override;
    void midUndo() override;
    QString shortName() const override { return QStringLiteral("ActivatePartOperation"); }
    using MarqueeOperation::toString;
    void toString(TabbedStream& stream) const override { stream.write(shortName()); }

private:
    std::shared_ptr<Part> part_;
    std::shared_ptr<PartSelectionI> oldPrimary_, newPrimary_;
};

// --- group and ungroup ---

// The selected parts become the members of one new group on their page. The first run converts
// the members to the group's coordinates and moves them in; the steps record every change, so
// undo and redo work from snapshots. The group's rectangle is fixed at grouping time.
class GroupCompOperation final : public CompositeOperationNew {
public:
    // How many groups, radio groups included, may hold a part: a file nests a cell's canvas,
    // line and span below it and the document, package, book and page above it, and every
    // level must stay within what the reader accepts.
    static constexpr int maxGroupNesting = 500;

    // None when grouping would nest a part in more than maxGroupNesting groups: nothing is to
    // be recorded then.
    static std::shared_ptr<GroupCompOperation> make(std::shared_ptr<MultiPartSelectionI> marquee);

    void midExec() override;
    QString shortName() const override { return QStringLiteral("GroupCompOperation"); }

    const std::shared_ptr<Group>& group() const { return group_; }
    const QList<std::shared_ptr<Part>>& members() const { return members_; }

    explicit GroupCompOperation(std::shared_ptr<MultiPartSelectionI> marquee);

private:
    std::shared_ptr<Group> group_;
    QList<std::shared_ptr<Part>> members_;
};

// The group selected as the primary dissolves: its members go back onto its page in page
// coordinates, keeping their numbers; the members' selections replace the group's.
class UngroupCompOperation final : public CompositeOperationNew {
public:
    explicit UngroupCompOperation(std::shared_ptr<MultiPartSelectionI> marquee);

    void midExec() override;
    QString shortName() const override { return QStringLiteral("UngroupCompOperation"); }

private:
    std::shared_ptr<CompPart> group_;
    QList<std::shared_ptr<Part>> members_;
};

} // namespace varnel
