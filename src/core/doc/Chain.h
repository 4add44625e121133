#pragma once

#include "doc/Node.h"

#include <QString>

#include <memory>

namespace varnel {

class Cell;
class VisibleLine;

// The link between two chained text cells: the cell the text comes from (upper) and the cell it
// runs on into (lower), with both identifiers. The upper cell's chainOut and the lower cell's
// chainIn hold the same chain by shared_ptr (the chain commands keep one after unchaining); the
// chain names its cells by plain pointer and owns neither. A chain read from a file or cloned
// knows only the lower identifier until the book's buildChainsClone finds the lower cell. Its
// parent link is never set; it paints nothing. While linked it also keeps the empty first line
// the lower cell gave up, so that unlinking gives that very line (and its paragraph style) back.
class Chain final : public Node {
public:
    Chain() = default;
    static std::shared_ptr<Chain> make(Cell* upper, Cell* lower);

    Cell* upperCell() const { return upperCell_; }
    void upperCell(Cell* c) { upperCell_ = c; }
    Cell* lowerCell() const { return lowerCell_; }
    void lowerCell(Cell* c) { lowerCell_ = c; }
    const QString& upperId() const { return upperId_; }
    void upperId(const QString& id) { upperId_ = id; }
    const QString& lowerId() const { return lowerId_; }
    void lowerId(const QString& id) { lowerId_ = id; }
    void droppedLine(std::shared_ptr<VisibleLine> line) { droppedLine_ = std::move(line); }
    // The kept line, now no longer kept; none for a link read from a file or cloned.
    std::shared_ptr<VisibleLine> takeDroppedLine() { return std::move(droppedLine_); }

    QString shortName() const override { return QStringLiteral("Chain"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<Chain>(); }
    // Both identifiers followed by "Clone"; no cell: inside a cloned book the clone of the lower
    // cell carries exactly the cloned lower identifier.
    void setCloneValues(const CoreComponent& source) override;

private:
    Cell* upperCell_ = nullptr;
    Cell* lowerCell_ = nullptr;
    QString upperId_;
    QString lowerId_;
    std::shared_ptr<VisibleLine> droppedLine_; // out of every canvas while held here
};

} // namespace varnel
