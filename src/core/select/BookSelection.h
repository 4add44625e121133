#pragma once

#include "select/Selection.h"

#include <memory>

namespace varnel {

class CoreBook;

// A console that edits names: it shows the name editor for a book in its first editor slot.
class NameEditorConsoleI {
public:
    virtual ~NameEditorConsoleI() = default;
    virtual void loadNameEditor(CoreBook& book) = 0;
};

// The selection of the whole book: the default state of every view's tool, current when nothing
// else is selected. A press tries, in order, a check box that may be clicked, text, a page's frame
// border, the outline of one part and otherwise a rubber band; the first that takes the press
// ends it. It also renames, copies and deletes its book.
//
// It shares its book; the handler of the latest press is its mouse handler and paints (the band).
class BookSelection final : public Selection {
public:
    static std::shared_ptr<BookSelection> make(Tool* tool, std::shared_ptr<CoreBook> book);

    bool tryCheckBox(double x, double y, const CoreMouseEvent& event);

    // --- queries and commands ---
    // The package holds two books or more.
    bool canDelete() const override;
    CoreBook* book() const override;
    void copyAction() override;
    // One recorded deletion of the book.
    void deleteKey() override;
    // One recorded rename; nothing for the name it has.
    void nameEnterPressed(const QString& name) override;
    std::optional<QString> nameOfSelection() const override;

    // --- the text value sets of the book's cell style ---
    StyleValuesSet alignmentHorzSet() const override;
    StyleValuesSet alignmentVertSet() const override;
    StyleValuesSet charSpaceSet() const override;
    StyleValuesSet fontColorSet() const override;
    StyleValuesSet fontNameSet() const override;
    StyleValuesSet fontSizeSet() const override;
    StyleValuesSet lineSpaceSet() const override;
    StyleValuesSet wordSpaceSet() const override;

    // --- focus, pointer, paint ---
    void takeFocus() override;
    void loseFocus() override;
    void mousePressed(double x, double y, const CoreMouseEvent& event) override;
    void paint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    using Selection::repaint;
    void repaint() override;

    std::shared_ptr<Tooltip> parentPrimaryTip() const override { return nullptr; }
    QString shortName() const override { return QStringLiteral("BookSelection"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
    void preSerlialize() override;
    void postSerialize() override;

private:
    BookSelection() = default;

    std::shared_ptr<CoreBook> book_;
};

} // namespace varnel
