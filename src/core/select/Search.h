#pragma once

#include <QString>

#include <memory>

namespace varnel {

class Cell;
class DocComposite;

// Stateless hit tests over the document tree: each builds its conditions, runs the tree search
// from a root and answers what it found. Nothing is changed.
class Search final {
public:
    Search() = delete;

    // The first text cell under root, down to part depth (inside groups too, never into a
    // cell's text), whose identifier is exactly id; none when there is none.
    static std::shared_ptr<Cell> findCell(DocComposite& root, const QString& id);
};

} // namespace varnel
