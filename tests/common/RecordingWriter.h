#pragma once

#include "doc/CoreBook.h"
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
    void writeCloseSegment(CloseSegment&) override { calls << QStringLiteral("close"); }
    void writeCubicSegment(CubicSegment&) override { calls << QStringLiteral("cubic"); }
    void writeEllipse(EllipsePart&) override { calls << QStringLiteral("ellipse"); }
    void writeGroup(AbsGroup&, const QString& kind) override { calls << QStringLiteral("group ") + kind; }
    void writeImage(CoreImage&) override { calls << QStringLiteral("image"); }
    void writeLine(LinePart&) override { calls << QStringLiteral("line"); }
    void writeLineSegment(LineSegment&) override { calls << QStringLiteral("lineTo"); }
    void writeMoveSegment(MoveSegment&) override { calls << QStringLiteral("moveTo"); }
    void writePage(CorePage&) override { calls << QStringLiteral("page"); }
    void writePageEnd(CorePage&) override { calls << QStringLiteral("pageEnd"); }
    void writePath(Path&) override { calls << QStringLiteral("path"); }
    void writeQuadSegment(QuadSegment&) override { calls << QStringLiteral("quad"); }
    void writeRectPart(RectPart&) override { calls << QStringLiteral("rect"); }
    void writeTextCanvas(TextCanvas&) override { calls << QStringLiteral("textCanvas"); }
};

} // namespace varnel::testing
