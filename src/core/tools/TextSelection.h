#pragma once

#include "ops/ArrowOperations.h"
#include "select/Selection.h"
#include "text/TextSelectionI.h"
#include "text/TokenRef.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

class Cell;
class CellSecurity;
class CompositeOperation;
class ExpToken;
class Operation;
class ParagTip;
class SpanTip;
class TextHandler;
class TextSelection;
class TextTip;

// The caret's blink. The ticks reach it on the UI thread, where the caret paint and the edits
// run too, so the three take turns and nothing here is shared with another thread.
class Cursor final : public CaretCursorI {
public:
    // Ticks between two toggles.
    static constexpr int32_t beats = 20;

    explicit Cursor(TextSelection& owner)
        : owner_(owner)
    {
    }

    void blinkCount(int32_t count) override { count_ = count; }
    void visible(bool on) override { visible_ = on; }
    void blinking(bool on) override { on_ = on; }
    // Nothing while not blinking. Every 20th beat toggles the phase; the beat after a toggle or
    // a restart (count 0) has the window post the owner's caret paint.
    void tick() override;

    int32_t count() const { return count_; }
    bool isVisible() const { return visible_; }
    bool isOn() const { return on_; }
    // Restarts the blink shown (the caret paints at once), or hides it and stops.
    void turnOn();
    void turnOff();

private:
    TextSelection& owner_;
    int32_t count_ = 0;
    bool visible_ = true;
    bool on_ = false;
};

// The state current while the user works in the text of a cell: a caret, or a selected run that
// may go on through the chained cells of one text. Its two tips answer most questions and build
// the edits: the paragraph tip while the selection is collapsed, the span tip for a run, decided
// afresh at every call.
//
// Ownership: the tool's slot and the switch commands own the selection; it owns its two tips
// (their link back is plain), its caret and the text handler that made it (which holds it
// weakly). Its ends are its own objects for its whole life: caret moves bind their location
// caches to them, so every change of an end writes into them.
class TextSelection final : public Selection, public CaretSelectionI, public TextSelectionI {
    struct Token {
        explicit Token() = default;
    };

public:
    // How the paragraph tip's edits choose where their join and reflow start: near the edit
    // once the chain's text before it is laid out and joined here (the chain's frontier), or
    // always from the chain's first token.
    enum class EditRange { nearTheEdit, wholeText };

    // A selection collapsed at the position nearest the point (form coordinates of the view) that
    // token gives (a pad hands it to the token beside it), caret off, not busy; none when the
    // token gives no position.
    static std::shared_ptr<TextSelection> make(AbsToken& token, double x, double y,
                                               EditRange range = EditRange::nearTheEdit);
    explicit TextSelection(Token);
    ~TextSelection() override;

    // Whether a key's character may be typed: line feed, the printable ASCII, and from U+00A0 on
    // what lies in a Unicode block other than Specials. Surrogates and code points in no block
    // are not.
    static bool isDisplayableCharacter(char16_t c);

    // --- the flags that keep the caret paint and the edits apart ---
    // Set while an edit is built and run, and from the press that made the selection to its
    // release; the caret paint stands down meanwhile.
    bool busy() const { return busy_; }
    void busy(bool on) { busy_ = on; }
    bool caretPainting() const { return caretPainting_; }
    // Sets busy for a scope and restores what was there, so an edit run inside another (the
    // delete inside a paste) leaves it set.
    class BusyScope {
    public:
        explicit BusyScope(TextSelection& sel);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TextSelection& sel_;
        bool was_;
    };

    TokenRef& anchor() { return anchor_; }
    TokenRef& focus() { return focus_; }
    const TokenRef& anchor() const { return anchor_; }
    const TokenRef& focus() const { return focus_; }
    Cursor& cursor() { return cursor_; }
    const Cursor& cursor() const { return cursor_; }
    ParagTip& paragTip() const { return *paragTip_; }
    SpanTip& spanTip() const { return *spanTip_; }
    // The tip that answers now: the paragraph tip while collapsed, else the span tip.
    TextTip& tip() const;
    EditRange editRange() const { return range_; }
    const SplitRecords& splitRecords() const { return splitRecords_; }
    // The cell of the anchor's token; none when the anchor is on no line in a cell.
    Cell* anchorCell() const;

    // --- permissions, the level read afresh ---
    // The cell's permission object; the default one for a cell without.
    static const CellSecurity& cellSecurity(const Cell& cell);
    // Full access, or the anchor cell's editing permission.
    bool canEdit() const;
    // The anchor cell's caret permission, at any level.
    bool canCursor() const;

    // --- state queries ---
    bool atLeastOneCellSelected() const override { return true; }
    bool atLeastOnePageSelected() const override { return true; }
    bool atLeastOnePargSelected() const override { return true; }
    bool atLeastOnePartSelected() const override { return true; }
    bool atLeastOneSpanSelected() const override { return !isMerged(); }
    bool isSelText() const override { return true; }

    // --- command queries ---
    bool canBackspace() const override;
    bool canCopy() const override;
    bool canCut() const override;
    bool canDelete() const override;
    bool canPaste() const override;
    bool canType() const override { return canEdit(); }
    bool canLeftKey() const override;
    bool canRightKey() const override;
    bool canUpKey() const override;
    bool canDownKey() const override;

    // --- keys and commands: each records one step, and does nothing where its query refuses ---
    void keyPressed(char16_t c, const CoreKeyEvent& event) override;
    void enter(const CoreKeyEvent& event) override;
    void backspace(const CoreKeyEvent& event) override;
    void deleteKey() override;
    void leftKey(const CoreKeyEvent& event) override;
    void rightKey(const CoreKeyEvent& event) override;
    void upKey(const CoreKeyEvent& event) override;
    void downKey(const CoreKeyEvent& event) override;
    void copyAction() override;
    void cutAction() override;
    void pasteAction() override;
    void nameEnterPressed(const QString& name) override;
    // The deletion Delete records, not recorded here: the character after the caret, or the run.
    std::shared_ptr<CompositeOperation> deleteKeyOperation();
    // Records the paste of the clipboard's text over the selection; nothing without text.
    void pasteTextOperation();
    // A new packet of the selected run, kept as the selection's packet.
    std::shared_ptr<TokenPacket> buildPacket();

    // --- the caret ---
    void tick() override { cursor_.tick(); }
    // Run on the UI thread for a posted paint: nothing while busy or when an end's token is off
    // its text; else the answering tip's lines are marked and the book panel paints.
    void repaintAndPaintCaret();
    // Editing never meets a caret paint under way: both run on the UI thread.
    void waitForCURSOR() const;
    void cursorOn() override;
    void cursorOff() override { cursor_.turnOff(); }

    // --- focus and painting ---
    void takeFocus() override;
    void loseFocus() override;
    void prePaint(AbsGraphicContext& gc, const RectDouble& damaged) override;
    void postPaint(AbsGraphicContext& gc) override;
    using Selection::repaint;
    void repaint() override;
    // A full reflow of the chain the anchor is in: the style commands reach every line of the
    // paragraphs they change, earlier ones too.
    using Selection::shift33;
    void shift33() override;

    // --- pointer: to the text handler that made the selection ---
    void mouseClickedDouble(double x, double y, const CoreMouseEvent& event) override;
    void mouseClickedTriple(double x, double y, const CoreMouseEvent& event) override;

    // --- the rest of the state's table ---
    std::shared_ptr<Tooltip> parentPrimaryTip() const override;
    std::shared_ptr<AbsActionAgent> styleAgent(int32_t level) override;
    CorePackage* pack() const override;

    // --- the ends, as the text engine and the commands move them ---
    void tokenSplit(const VisibleToken& token, int index, const std::shared_ptr<VisibleToken>& left,
                    const std::shared_ptr<VisibleToken>& right) override;
    void tokenSubsumed(const std::shared_ptr<VisibleToken>& joined, const VisibleToken& left,
                       const VisibleToken& right) override;
    std::shared_ptr<RealTokenSplitRecord> findTokenSplitRecord(const VisibleToken& token, int index) const override;
    std::shared_ptr<RealTokenSplitRecord> findTokenSplitRecord(const Tile& left, const Tile& right) const override;
    void addSplitRecord(std::shared_ptr<RealTokenSplitRecord> record) override;
    const TokenRef* firstRef() const override { return TokenRef::first(anchor_, focus_); }
    const TokenRef* lastRef() const override { return firstRef() == &anchor_ ? &focus_ : &anchor_; }
    VisibleToken* firstToken() const override { return firstRef()->token(); }
    VisibleToken* lastToken() const override { return lastRef()->token(); }
    // One caret position: both ends on one token at one offset, or the end of one token and the
    // start of the visible token after it.
    bool isMerged() const override;
    TokenRef& anchorEnd() override { return anchor_; }
    TokenRef& focusEnd() override { return focus_; }
    TokenRef& firstCursorRef() override { return anchor_; }
    TokenRef& secondCursorRef() override { return focus_; }
    void mergeFirst() override { TextSelectionI::mergeFirst(); }
    void mergeLast() override { TextSelectionI::mergeLast(); }
    void leftCursor() override;
    void rightCursor() override;
    CaretCursorI& caret() override { return cursor_; }
    VisibleToken* singleToken() const override;
    // The console's expression editor, for an expression token.
    void loadExpEditor(VisibleToken& token) override;
    void resetExpEditor(VisibleToken& token) override;

    void printChildren(TabbedStream& stream) const override;
    QString shortName() const override { return QStringLiteral("TextSelection"); }
    // A selection without ends: not usable as a state.
    std::shared_ptr<CoreComponent> newClone() const override;
    void postSerialize() override;

private:
    // Records op on the package's list with the expression editor and the caret kept in step
    // around it; nothing without a list.
    void record(const std::shared_ptr<Operation>& op, bool edit = true);
    // Records the caret move of an arrow key where its query allows it.
    template <class Arrow>
    void arrowKey(bool (TextSelection::*can)() const);
    TextHandler* textHandler() const;

    bool busy_ = false;
    bool caretPainting_ = false;
    TokenRef anchor_;
    TokenRef focus_;
    std::shared_ptr<SpanTip> spanTip_;
    std::shared_ptr<ParagTip> paragTip_;
    Cursor cursor_{*this};
    SplitRecords splitRecords_;
    EditRange range_ = EditRange::nearTheEdit;
};

} // namespace varnel
