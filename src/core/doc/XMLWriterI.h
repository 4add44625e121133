#pragma once

#include "geom/PathSegments.h"

#include <QString>

namespace varnel {

class AbsGroup;
class Cell;
class CheckBox;
class CoreBook;
class CoreImage;
class CorePage;
class EllipsePart;
class LinePart;
class Path;
class RectPart;
class TextCanvas;

// The writer visitor: the document tree writes itself through it. writeVNL(writer) of the top
// element (a package for the document file, one book for an export) calls one operation per
// element in pre-order, so a writer never walks the element tree itself, with two exceptions it
// handles on its own: in writePath it walks the path's subpaths and asks each segment for its
// writeVNL, which calls back the matching segment operation; and it reads the text of a cell's
// canvas from the canvas.
//
// What a writer may rely on:
// - writeBookStart, then writeBook, before anything of the book's pages; writeBookEnd after them;
// - each writePage is matched by one writePageEnd with only that page's parts between; a
//   placeholder page produces neither;
// - each writeGroup is matched by one endGroup with the members between (nested groups nest);
// - writeTextCanvas comes only directly after the writeCell of the canvas's cell;
// - segment operations come only from inside the writer's own writePath;
// - each element is visited once, and the tree side changes nothing in the tree.
// Everything a writer keeps between calls lives in the writer.
//
// The five segment operations are those of PathSegmentWriter, through which the segments call
// back; they are listed here again in their place in the table.
//
// A writer that adds an overload of one of these names (the document writer's writeLine of a
// text line beside writeLine of a line part) says `using XMLWriterI::writeLine;` next to it, so
// neither hides the other.
class XMLWriterI : public PathSegmentWriter {
public:
    virtual ~XMLWriterI() override = default;

    virtual void endGroup() = 0;
    virtual void writeBook(CoreBook& book) = 0;
    virtual void writeBookEnd(CoreBook& book) = 0;
    virtual void writeBookStart(CoreBook& book) = 0;
    virtual void writeCell(Cell& cell) = 0;
    virtual void writeCheckBox(CheckBox& box) = 0;
    void writeCloseSegment(const CloseSegment& segment) override = 0;
    void writeCubicSegment(const CubicSegment& segment) override = 0;
    virtual void writeEllipse(EllipsePart& ellipse) = 0;
    // kind is "group" for a plain group, "radio" for a radio group.
    virtual void writeGroup(AbsGroup& group, const QString& kind) = 0;
    virtual void writeImage(CoreImage& image) = 0;
    virtual void writeLine(LinePart& line) = 0;
    void writeLineSegment(const LineSegment& segment) override = 0;
    void writeMoveSegment(const MoveSegment& segment) override = 0;
    virtual void writePage(CorePage& page) = 0;
    virtual void writePageEnd(CorePage& page) = 0;
    virtual void writePath(Path& path) = 0;
    void writeQuadSegment(const QuadSegment& segment) override = 0;
    virtual void writeRectPart(RectPart& rect) = 0;
    virtual void writeTextCanvas(TextCanvas& canvas) = 0;
};

} // namespace varnel
