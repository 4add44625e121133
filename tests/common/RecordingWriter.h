#pragma once

#include "doc/CoreBook.h"
#include "doc/Path.h"
#include "geom/PathBoundary.h"
#include "doc/XMLWriterI.h"

#include <QStringList>

namespace varnel::testing {

// A writer visitor that records one line per call: the operation and what it was handed (a
// book's name, a page's number, a part's debug name), so a test can compare the whole sequence.
class RecordingWriter final : public XMLWriterI {
public:
    QStringList calls;

    void endGroup() override { calls << QStringLiteral("endGroup"); }
    void writeBook(CoreBook& book) override { calls << QStringLiteral("book ") + book.name(); }
    void writeBookEnd(CoreBook& book) override { calls << QStringLiteral("bookEnd ") + book.name(); }
    void writeBookStart(CoreBook& book) override { calls << QStringLiteral("bookStart ") + book.name(); }
    void writeCell(Cell&) override { calls << QStringLiteral("cell"); }
    void writeCheckBox(CheckBox&) override { calls << QStringLiteral("checkBox"); }
    void writeCloseSegment(const CloseSegment&) override { calls << QStringLiteral("close"); }
    void writeCubicSegment(const CubicSegment&) override { calls << QStringLiteral("cubic"); }
    void writeEllipse(EllipsePart&) override { calls << QStringLiteral("ellipse"); }
    void writeGroup(AbsGroup&, const QString& kind) override { calls << QStringLiteral("group ") + kind; }
    void writeImage(CoreImage&) override { calls << QStringLiteral("image"); }
    void writeLine(LinePart&) override { calls << QStringLiteral("line"); }
    void writeLineSegment(const LineSegment&) override { calls << QStringLiteral("lineTo"); }
    void writeMoveSegment(const MoveSegment&) override { calls << QStringLiteral("moveTo"); }
    void writePage(CorePage&) override { calls << QStringLiteral("page"); }
    void writePageEnd(CorePage&) override { calls << QStringLiteral("pageEnd"); }
    // As the real writers do: the segments of each subpath in order, called back by the segments.
    void writePath(Path& path) override
    {
        calls << QStringLiteral("path");
        const PathBoundary* b = path.pathBoundary();
        for (int i = 0; b && i < b->subPathCount(); ++i) {
            const auto subpath = b->subPath(i);
            for (int j = 0; j < subpath->count(); ++j)
                subpath->segment(j)->writeVNL(*this);
        }
    }
    void writeQuadSegment(const QuadSegment&) override { calls << QStringLiteral("quad"); }
    void writeRectPart(RectPart&) override { calls << QStringLiteral("rect"); }
    void writeTextCanvas(TextCanvas&) override { calls << QStringLiteral("textCanvas"); }
};

} // namespace varnel::testing
