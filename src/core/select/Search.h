#pragma once

#include "doc/Search.h"

#include <QString>

#include <memory>

namespace varnel {

class AbsBookView;
class AbsLine;
class AbsRect;
class AbsToken;
class Block;
class Cell;
class CheckBox;
class Condition;
class CorePage;
class DocComposite;

// Stateless hit tests over the document tree: each builds its conditions, runs the tree search
// from a root and answers what it found. Nothing is changed.
//
// The display finds take a view (the usual root: a book adapter's current view) and a point or
// band in canvas pixels; they search with the view's display stack and display transform, and
// find nothing while the view is not shown. The form finds take points in the form coordinates
// of their root (points, before zoom).
class Search final {
public:
    Search() = delete;

    // --- display ---
    // The first check box whose rectangle, rotation included, holds the point.
    static std::shared_ptr<CheckBox> findCheckBox(Block& view, double x, double y);
    // The page of the first page frame holding the point; it may be a placeholder.
    static std::shared_ptr<CorePage> findPageFrameDisp(Block& view, double x, double y);
    // The page under the centre of the book panel showing the view.
    static std::shared_ptr<CorePage> findCenterPage(AbsBookView& view);
    // The page whose frame border (the gap around it) holds the point; among several the one
    // whose display centre is nearest, the earlier frame at equal distance.
    static std::shared_ptr<CorePage> findPageTouching(Block& view, double x, double y);
    // Every part picked by its outline: on its frame stroke or up to 6 pixels outside it, not
    // inside its inner edge. Pages and members of plain groups are never parts here.
    static SearchResults findPartTouching(Block& view, double x, double y);
    // Every top-level part overlapping the band with a positive area, or lying inside it; the
    // band may be given with its corners either way round.
    static SearchResults findPartsIntersecting(Block& view, const AbsRect& band);

    // --- form ---
    // Every element of the kind (an ElementKindCondition) whose rectangle holds the point, under
    // a fresh stack at root.
    static SearchResults findPartsContainingForm(
        DocComposite& root, std::shared_ptr<const Condition> kind, double x, double y);
    // The cell with the largest z-order number holding the point; the earlier at equal numbers.
    static std::shared_ptr<Cell> findTopCellForm(DocComposite& root, double x, double y);
    // At most the first text line of the cell holding the point. The point is in the view's form
    // coordinates, so the search starts from the cell's own form stack; none while the cell is not
    // shown.
    static SearchResults findOneLineForm(Cell& cell, double x, double y);
    // Every token of the line holding the point, from the line's own form stack.
    static SearchResults findAllTokenForm(AbsLine& line, double x, double y);
    // The token under the point in the front-most cell; none on no line or no token.
    static std::shared_ptr<AbsToken> findTopTokenForm2(DocComposite& root, double x, double y);

    // The first text cell under root, down to part depth (inside groups too, never into a
    // cell's text), whose identifier is exactly id; none when there is none.
    static std::shared_ptr<Cell> findCell(DocComposite& root, const QString& id);
};

} // namespace varnel
