#pragma once

#include "select/PartSelection.h"

#include <memory>

namespace varnel {

class Cell;
class TokenPacket;

// What differs between the selections of the part kinds: which handles exist, how far the frame
// handles stand off, whether a resize keeps the aspect ratio, what the console shows while the
// selection has focus, and how the part goes to the clipboard. A clone (newClone) is an empty
// shell of the same kind: no part, no handles.

// The kinds over a rectangle (cell, check box, image, two-point shapes): focus loads the console's
// move editor, and the point value is the part's top-left corner.
class RectBasedSelection : public PartSelection {
public:
    void takeFocus() override;
    void loseFocus() override;
    double xPointValue() const override;
    double yPointValue() const override;

protected:
    using PartSelection::PartSelection;
};

// A text cell: the cell-level style values, the cinch and unchain answers, copy as a cell.
class CellSelection final : public RectBasedSelection {
public:
    static std::shared_ptr<CellSelection> make(std::shared_ptr<Part> part)
    {
        return PartSelection::make<CellSelection>(std::move(part));
    }

    Cell* cell() const override;
    // The whole text of the cell.
    std::shared_ptr<TokenPacket> packet() const;

    // The values of the cell's own cell style; the paragraphs and spans inside are not read.
    StyleValuesSet alignmentHorzSet() const override;
    StyleValuesSet alignmentVertSet() const override;
    StyleValuesSet charSpaceSet() const override;
    StyleValuesSet fontColorSet() const override;
    StyleValuesSet fontNameSet() const override;
    StyleValuesSet fontSizeSet() const override;
    StyleValuesSet lineSpaceSet() const override;
    StyleValuesSet wordSpaceSet() const override;
    bool atLeastOnePargSelected() const override { return true; }
    bool atLeastOneSpanSelected() const override { return true; }
    // The text fits on one visible line and is not empty.
    bool canCinchX() const override;
    bool canCinchY() const override { return true; }
    bool canUnchain() const override;
    // The cell, its text as a packet and as plain text.
    void copyAction() override;

    std::shared_ptr<CoreComponent> newClone() const override
    {
        return std::shared_ptr<CellSelection>(new CellSelection(nullptr));
    }

private:
    friend class PartSelection;
    using RectBasedSelection::RectBasedSelection;
};

class CheckBoxSelection final : public RectBasedSelection {
public:
    static std::shared_ptr<CheckBoxSelection> make(std::shared_ptr<Part> part)
    {
        return PartSelection::make<CheckBoxSelection>(std::move(part));
    }
    QString shortName() const override { return QStringLiteral("CheckBoxSelection"); }
    std::shared_ptr<CoreComponent> newClone() const override
    {
        return std::shared_ptr<CheckBoxSelection>(new CheckBoxSelection(nullptr));
    }

private:
    friend class PartSelection;
    using RectBasedSelection::RectBasedSelection;
};

// A picture keeps its proportions on every frame drag and goes to the clipboard as an image.
class ImageSelection final : public RectBasedSelection {
public:
    static std::shared_ptr<ImageSelection> make(std::shared_ptr<Part> part)
    {
        return PartSelection::make<ImageSelection>(std::move(part));
    }
    bool shouldPreserveAspect() const override { return true; }
    bool canCut() const override { return true; }
    void copyAction() override;
    // The picture flattened for a transfer.
    void preSerlialize() override;
    std::shared_ptr<CoreComponent> newClone() const override
    {
        return std::shared_ptr<ImageSelection>(new ImageSelection(nullptr));
    }

private:
    friend class PartSelection;
    using RectBasedSelection::RectBasedSelection;
};

class TwoPointSelection final : public RectBasedSelection {
public:
    static std::shared_ptr<TwoPointSelection> make(std::shared_ptr<Part> part)
    {
        return PartSelection::make<TwoPointSelection>(std::move(part));
    }
    QString shortName() const override { return QStringLiteral("TwoPointSelection"); }
    std::shared_ptr<CoreComponent> newClone() const override
    {
        return std::shared_ptr<TwoPointSelection>(new TwoPointSelection(nullptr));
    }

private:
    friend class PartSelection;
    using RectBasedSelection::RectBasedSelection;
};

// Any group, the transient one included; keys are ignored.
class GroupSelection final : public PartSelection {
public:
    static std::shared_ptr<GroupSelection> make(std::shared_ptr<Part> part)
    {
        return PartSelection::make<GroupSelection>(std::move(part));
    }
    // The corner handles' centres lie over the same page, or neither over one.
    bool canUngroup() const override;
    std::shared_ptr<CoreComponent> newClone() const override
    {
        return std::shared_ptr<GroupSelection>(new GroupSelection(nullptr));
    }

private:
    friend class PartSelection;
    using PartSelection::PartSelection;
};

// A path: the frame handles stand 10 pixels out, and one point handle follows per path point, in
// the path's order, each on the path's own point object.
class PathSelection final : public PartSelection {
public:
    static std::shared_ptr<PathSelection> make(std::shared_ptr<Part> part)
    {
        return PartSelection::make<PathSelection>(std::move(part));
    }
    // The nine frame handles, then one handle per point the path has now.
    void addPoints() override;
    int32_t childOffset() const override { return 10; }
    int32_t offset() const override { return 10; }
    QString shortName() const override { return QStringLiteral("PolylineSelection"); }
    std::shared_ptr<CoreComponent> newClone() const override
    {
        return std::shared_ptr<PathSelection>(new PathSelection(nullptr));
    }

private:
    friend class PartSelection;
    using PartSelection::PartSelection;
};

} // namespace varnel
