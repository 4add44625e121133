/*
 * Opens one package in a window that holds the UserActions facade and records what arrives behind
 * it. A call that depends on the current state goes through the window to the active book panel's
 * tool and ends in a RecordingTip, which writes one line to a Journal. States, root panel and tip
 * share that journal, so its entries give one order across them; refreshes, exits and file
 * commands are counted or listed apart. FacadeRig joins the pieces and clears the journal last, so
 * a test starts with no notes.
 */
#pragma once

#include "ops/PackageFixtures.h"

#include "ui/FileManagerI.h"
#include "ui/UserActions.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <variant>

namespace varnel::testing {

// The tip the facade hands its calls to, noting each as "<operation> <arguments>". Its queries
// accept unless named in refused and answer a value no default has, so a result that reaches
// the caller unchanged shows.
class RecordingTip final : public Tooltip {
public:
    explicit RecordingTip(Journal& journal)
        : journal_(journal)
    {
    }

    // Holds method names as the queries note them. With "canDelete" in the list, canDelete answers
    // false but is still noted; the list is read on each call, so a test may change it midway.
    QStringList refused;
    std::function<void()> onKey; // run after a typed key is noted

    // --- state queries ---
    bool atLeastOneCellSelected() const override { return ask("atLeastOneCellSelected"); }
    // The text has to equal the method's name, since both the expected journals and the refused
    // list are written with it.
    bool atLeastOnePageSelected() const override { return ask("atLeastOnePageSelected"); }
    bool atLeastOnePargSelected() const override { return ask("atLeastOnePargSelected"); }
    bool atLeastOnePartSelected() const override { return ask("atLeastOnePartSelected"); }
    bool atLeastOneSpanSelected() const override { return ask("atLeastOneSpanSelected"); }
    bool isSelText() const override { return ask("isSelText"); }
    bool isSelectionTool() const override { return ask("isSelectionTool"); }
    bool isEllipseTool() const override { return ask("isEllipseTool"); }
    bool isEyeHelperTool() const override { return ask("isEyeHelperTool"); }
    bool isLineTool() const override { return ask("isLineTool"); }
    bool isPathBezierTool() const override { return ask("isPathBezierTool"); }
    bool isPathLineTool() const override { return ask("isPathLineTool"); }
    bool isPathQuadTool() const override { return ask("isPathQuadTool"); }
    bool isPathTool() const override { return ask("isPathTool"); }
    bool isRectTool() const override { return ask("isRectTool"); }
    bool isTextTool() const override { return ask("isTextTool"); }

    // --- command queries ---
    bool canBackspace() const override { return ask("canBackspace"); }
    // The "can" at the start of these notes also matters to FacadeRig::acts, which drops entries
    // by that prefix.
    bool canBringToFront() const override { return ask("canBringToFront"); }
    bool canChain() const override { return ask("canChain"); }
    bool canGroup() const override { return ask("canGroup"); }
    bool canPerformGeometry() const override { return ask("canPerformGeometry"); }
    bool canPushToBack() const override { return ask("canPushToBack"); }
    bool canRadio() const override { return ask("canRadio"); }
    bool canCinchX() const override { return ask("canCinchX"); }
    bool canCinchY() const override { return ask("canCinchY"); }
    bool canCopy() const override { return ask("canCopy"); }
    bool canCut() const override { return ask("canCut"); }
    bool canDelete() const override { return ask("canDelete"); }
    bool canFitSelection() const override { return ask("canFitSelection"); }
    bool canPaste() const override { return ask("canPaste"); }
    bool canPathFinish() const override { return ask("canPathFinish"); }
    bool canType() const override { return ask("canType"); }
    bool canUnchain() const override { return ask("canUnchain"); }
    bool canUngroup() const override { return ask("canUngroup"); }
    bool canLeftKey() const override { return ask("canLeftKey"); }
    bool canRightKey() const override { return ask("canRightKey"); }
    bool canUpKey() const override { return ask("canUpKey"); }
    bool canDownKey() const override { return ask("canDownKey"); }

    // --- commands ---
    void addPageAction() override { note("addPageAction"); }
    // The commands change nothing in the book; a test sees that the call arrived, not what it
    // would do.
    void bringToFrontAction() override { note("bringToFrontAction"); }
    void pushToBackAction() override { note("pushToBackAction"); }
    void chainAction() override { note("chainAction"); }
    void unchainAction() override { note("unchainAction"); }
    void groupAction() override { note("groupAction"); }
    void ungroupAction() override { note("ungroupAction"); }
    void unselectActiveAction() override { note("unselectActiveAction"); }
    void cinchButtonX() override { note("cinchButtonX"); }
    void cinchButtonX2() override { note("cinchButtonX2"); }
    void cinchButtonY() override { note("cinchButtonY"); }
    void cinchButtonY2() override { note("cinchButtonY2"); }
    void equalHeightButton() override { note("equalHeightButton"); }
    void equalWidthButton() override { note("equalWidthButton"); }
    void graphAlignBottomButton() override { note("graphAlignBottomButton"); }
    void graphAlignLeftButton() override { note("graphAlignLeftButton"); }
    void graphAlignRightButton() override { note("graphAlignRightButton"); }
    void graphAlignTopButton() override { note("graphAlignTopButton"); }
    void graphAlignXCenterButton() override { note("graphAlignXCenterButton"); }
    void graphAlignYCenterButton() override { note("graphAlignYCenterButton"); }
    void graphStackBottomButton() override { note("graphStackBottomButton"); }
    void graphStackLeftButton() override { note("graphStackLeftButton"); }
    void graphStackRightButton() override { note("graphStackRightButton"); }
    void graphStackTopButton() override { note("graphStackTopButton"); }
    void copyAction() override { note("copyAction"); }
    void copyBookAction() override { note("copyBookAction"); }
    void cutAction() override { note("cutAction"); }
    void fitSelectionAction() override { note("fitSelectionAction"); }
    void finishAndLeaveOpenAction() override { note("finishAndLeaveOpenAction"); }
    // The note keeps the lower-case c of the method's name, so expected lists have to spell it the
    // same way.
    void finishAndcloseAction() override { note("finishAndcloseAction"); }
    void pasteAction() override { note("pasteAction"); }

    // --- tool switches and lifecycle ---
    void activateBezier() override { note("activateBezier"); }
    void activatePoly() override { note("activatePoly"); }
    void activateQuad() override { note("activateQuad"); }
    // Answers without a note, so a call to it cannot be seen in the journal.
    std::shared_ptr<Tooltip> parentPrimaryTip() const override { return nullptr; }

    // --- keys ---
    void backspace(const CoreKeyEvent& e) override { note("backspace", e.keyCode); }
    // No key event reaches this method, so its entry is the bare name, while a backspace with key
    // code 8 reads "backspace 8".
    void deleteKey() override { note("deleteKey"); }
    void downKey(const CoreKeyEvent& e) override { note("downKey", e.keyCode); }
    void upKey(const CoreKeyEvent& e) override { note("upKey", e.keyCode); }
    void leftKey(const CoreKeyEvent& e) override { note("leftKey", e.keyCode); }
    void rightKey(const CoreKeyEvent& e) override { note("rightKey", e.keyCode); }
    void enter(const CoreKeyEvent& e) override { note("enter", e.keyCode); }
    void keyPressed(char16_t c, const CoreKeyEvent& e) override
    {
        // The character is noted as its number: an a with key code 65 gives "keyPressed 97 65".
        journal_.note(QStringLiteral("keyPressed %1 %2").arg(int(c)).arg(e.keyCode));
        // Calling an empty std::function throws std::bad_function_call, so a tip without a hook
        // has to skip it.
        if (onKey)
            onKey(); // what a real edit does besides, such as asking for its own refresh
    }
    void pageDownKey(const CoreKeyEvent& e) override { note("pageDownKey", e.keyCode); }
    void pageUpKey(const CoreKeyEvent& e) override { note("pageUpKey", e.keyCode); }
    // Escape and the debug dump (F12 prints the dump).
    void escapeAction() override { note("escapeAction"); }
    // Nothing is written to the stream, and the entry reads "dump", not the method's name.
    void print(TabbedStream&) const override { note("dump"); }

    // --- pointer ---
    void mousePressed(double x, double y, const CoreMouseEvent& e) override { point("mousePressed", x, y, e); }
    void mouseDragged(double x, double y, const CoreMouseEvent& e) override { point("mouseDragged", x, y, e); }
    void mouseReleased(double x, double y, const CoreMouseEvent& e) override { point("mouseReleased", x, y, e); }
    void mouseClickedDouble(double x, double y, const CoreMouseEvent& e) override { point("mouseClickedDouble", x, y, e); }
    void mouseClickedTriple(double x, double y, const CoreMouseEvent& e) override { point("mouseClickedTriple", x, y, e); }

    // --- selection editors ---
    void moveByForm(double x, double y, bool keep) override { note("moveByForm", x, y, keep); }
    // Arguments follow the name in order: 10, 2.5 and true give "moveToForm 10 2.5 true".
    void moveToForm(double x, double y, bool keep) override { note("moveToForm", x, y, keep); }
    // The x and y answers differ, so a caller that swaps them is caught.
    double xPointValue() const override { return answer("xPointValue", 12.5); }
    double yPointValue() const override { return answer("yPointValue", 7.25); }
    void nameEnterPressed(const QString& name) override { note("nameEnterPressed", name); }
    std::optional<QString> nameOfSelection() const override
    {
        return answer("nameOfSelection", std::optional<QString>(QStringLiteral("chosen")));
    }

    // --- one body for every state ---
    void activateSelectionTool() override { note("activateSelectionTool"); }
    void activateTextTool() override { note("activateTextTool"); }
    void activateRectangleTool() override { note("activateRectangleTool"); }
    void activateLineTool() override { note("activateLineTool"); }
    void activateEllipseTool() override { note("activateEllipseTool"); }
    void activateEyeHelperTool() override { note("activateEyeHelperTool"); }
    void undoAction() override { note("undoAction"); }
    void redoAction() override { note("redoAction"); }
    void undoAllAction() override { note("undoAllAction"); }
    void redoAllAction() override { note("redoAllAction"); }
    // These three answer from the refused list and not from an operations manager, so all of them
    // are true at once unless a test names them.
    bool needSave() const override { return ask("needSave"); }
    bool opManAtTop() const override { return ask("opManAtTop"); }
    bool opManIsEmpty() const override { return ask("opManIsEmpty"); }

    // --- view modes, paging and zoom ---
    void pageModeAction() override { note("pageModeAction"); }
    void twoPageModeAction() override { note("twoPageModeAction"); }
    void fourPageModeAction() override { note("fourPageModeAction"); }
    void eightPageModeAction() override { note("eightPageModeAction"); }
    void bookModeAction() override { note("bookModeAction"); }
    void eighteenPageModeAction() override { note("eighteenPageModeAction"); }
    void pageFirstAction() override { note("pageFirstAction"); }
    void pageLastAction() override { note("pageLastAction"); }
    void pageLeftAction() override { note("pageLeftAction"); }
    void pageMinLeftAction() override { note("pageMinLeftAction"); }
    void pageMinRightAction() override { note("pageMinRightAction"); }
    void pageRightAction() override { note("pageRightAction"); }
    bool canPageFirst() const override { return ask("canPageFirst"); }
    bool canPageLast() const override { return ask("canPageLast"); }
    bool canPageLeft() const override { return ask("canPageLeft"); }
    bool canPageLeftMin() const override { return ask("canPageLeftMin"); }
    bool canPageRight() const override { return ask("canPageRight"); }
    // By default the tip claims to be in all the view modes at once; a test that needs a single
    // mode has to refuse the others.
    bool isBookMode() const override { return ask("isBookMode"); }
    bool isOnePageMode() const override { return ask("isOnePageMode"); }
    bool isPageMode() const override { return ask("isPageMode"); }
    bool isTwoPageMode() const override { return ask("isTwoPageMode"); }
    bool isFourPageMode() const override { return ask("isFourPageMode"); }
    // From, to and total are three different numbers, so a mix-up among them shows.
    int32_t pageFrom() const override { return answer("pageFrom", 3); }
    int32_t pageTo() const override { return answer("pageTo", 4); }
    int32_t pageTotal() const override { return answer("pageTotal", 9); }
    void zoomAction(double zoom) override { note("zoomAction", zoom); }
    void zoomInAction() override { note("zoomInAction"); }
    void zoomOutAction() override { note("zoomOutAction"); }
    void fitBookAction() override { note("fitBookAction"); }
    std::shared_ptr<StyleValuesSet> zoomSet() const override
    {
        // Each call builds a new set, so results are to be compared by content and not by pointer.
        return answer("zoomSet", std::make_shared<StyleValuesSet>(Double::make(1.5)));
    }

    // --- books, pages and the package ---
    void activateBookAction(AbsAppBookPanel* target) override { note("activateBookAction", target ? target->name() : QString()); }
    void deleteBookAction() override { note("deleteBookAction"); }
    void addBookAction() override { note("addBookAction"); }
    void addPagesFromBookAction(std::shared_ptr<FileDesc> file) override
    {
        // A null file is noted as an empty text, just as a null panel is in activateBookAction, so
        // the call is recorded without touching the pointer.
        note("addPagesFromBookAction", file ? file->baseName() : QString());
    }
    void numOfRowsAction(int32_t n) override { note("numOfRowsAction", n); }
    QString pageScrollDirection() const override { return answer("pageScrollDirection", QStringLiteral("vert")); }
    void pageScrollDirectionAction() override { note("pageScrollDirectionAction"); }
    void pageSetupAction(std::shared_ptr<AbsPageSizeStyle> size, bool addToLeftTop) override
    {
        // Both a null style and a style without a name end up as an empty text.
        note("pageSetupAction", size ? size->pageSizeName().value_or(QString()) : QString(), addToLeftTop);
    }

    // --- paste ---
    bool canInputBook() const override { return ask("canInputBook"); }
    void pasteBookOperation() override { note("pasteBookOperation"); }

    // --- style: every setter and value query of a level goes through these two ---
    void styleAction(StyleSetter setter, const ExecValue& value, int32_t level) override
    {
        // visit picks the text overload for the alternative the value holds. A font size of 12.0
        // at level 3 gives "style fontSize 12 3"; a whole double and an int read alike, while
        // strings come in quotes.
        journal_.note(QStringLiteral("style %1 %2 %3")
                          .arg(setterName(setter), std::visit([](const auto& v) { return text(v); }, value))
                          .arg(level));
    }
    StyleValuesSet styleValues(int32_t level, const AbsStyleBasicExec& reader) override
    {
        // The level itself is the answer, so the returned set shows which level was asked for. The
        // reader is only named in the note, not run.
        return answer(QStringLiteral("values %1 %2").arg(reader.shortName()).arg(level), StyleValuesSet(Double::make(level)));
    }

    QString shortName() const override { return QStringLiteral("RecordingTip"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

    static QString setterName(StyleSetter s)
    {
        // Indexed by the number of the enumerator, so the names have to stand in the order of
        // StyleSetter; one added or moved there has to be added or moved here too.
        static const char* const names[] = { "alignTextHorz", "alignTextVert", "charSpace", "fontColor", "fontName",
            "fontSize", "lineSpace", "wordSpace", "fillColorPart", "lineColor", "lineThickness", "opacityPart",
            "fillColorPage", "opacityPage" };
        return QLatin1String(names[static_cast<int>(s)]);
    }
    // Without this overload a bool would be promoted to int and noted as 1 or 0.
    static QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString text(int32_t v) { return QString::number(v); }
    // QString::number keeps six significant digits by default, so 12.5 stays 12.5 but 1234567
    // becomes 1.23457e+06.
    static QString text(double v) { return QString::number(v); }
    // The quotes make an empty text visible. Callers have to pass a QString: a plain literal would
    // convert to bool first and be noted as true.
    static QString text(const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); }
    static QString text(const OptColor& v)
    {
        // Alpha is masked off and the rest padded to six hex digits, so 0xFF00000A reads "#00000a"
        // and colours that differ only in alpha read the same.
        return v ? QStringLiteral("#%1").arg(v->argb() & 0xFFFFFF, 6, 16, QLatin1Char('0')) : QStringLiteral("none");
    }

private:
    template <class... A>
    void note(const char* name, const A&... args) const
    {
        // The fold appends a space and a text for each argument from left to right; with no
        // arguments it expands to nothing and the bare name remains.
        QString entry = QLatin1String(name);
        ((entry += QLatin1Char(' ') + text(args)), ...);
        journal_.note(entry);
    }
    void point(const char* name, double x, double y, const CoreMouseEvent& e) const
    {
        // The position handed to the state comes first, then the event's id and its own
        // coordinates, so a test can compare the two. A press at 5, 6 from an event at 15, 16
        // gives "mousePressed 5 6 501 15 16".
        note(name, x, y, e.id, e.x, e.y);
    }
    bool ask(const char* name) const
    {
        // Noted before the list is consulted, so a refused query shows in the journal as well.
        note(name);
        return !refused.contains(QLatin1String(name));
    }
    template <class R>
    R answer(const QString& name, R value) const
    {
        journal_.note(name);
        return value;
    }
    template <class R>
    R answer(const char* name, R value) const
    {
        // The QLatin1String converts to QString, which selects the overload above and keeps this
        // one from calling itself.
        return answer(QLatin1String(name), std::move(value));
    }

    // Being a reference, it stays writable from the const queries, which have to leave notes too.
    Journal& journal_;
};

// Every state of a tool is a stand-in; the default one, current at the start, records.
class RecordingStates final : public ToolStateFactory {
public:
    explicit RecordingStates(Journal& journal)
        : base_(journal)
        , journal_(journal)
    {
    }
    ToolStates newStates(Tool& tool) override
    {
        ToolStates s = base_.newStates(tool);
        s.defaultTip = std::make_shared<RecordingTip>(journal_);
        return s;
    }

private:
    StandInStates base_;
    Journal& journal_;
};

// The file manager: the commands it got, in order.
class RecordingFiles final : public FileManagerI {
public:
    void openVnlFile() override { calls.append(QStringLiteral("open")); }
    // The panel is not kept. The place of this entry relative to "save" tells whether the target
    // was set before saving.
    void packagePanelToSave(AbsAppPackagePanel*) override { calls.append(QStringLiteral("target")); }
    void saveFileAction() override { calls.append(QStringLiteral("save")); }
    void saveAsFileActionVNL() override { calls.append(QStringLiteral("saveAs")); }
    void addPagesFromBook() override { calls.append(QStringLiteral("addPagesFrom")); }
    void saveBookAsEPUB3() override { calls.append(QStringLiteral("epub3")); }
    void saveBookAsKF8() override { calls.append(QStringLiteral("kf8")); }
    void updateVarnelSettings(VarnelSettings&) override { calls.append(QStringLiteral("geometry")); }

    // Kept apart from the journal, so the order between a file command and a note of the tip
    // cannot be read from it.
    QStringList calls;
};

// A main window holding the facade over a root panel that builds package panels of sized book
// panels (stand-in states) and a recording file manager. Its refreshes are counted, and each
// runs onRefresh; with honoursHolds a refresh asked under a refresh hold waits for it.
class FacadeWindow final : public AbsAppMainWindow {
public:
    // Root panel and facade receive the window while it is still being built. A call back from
    // their constructors would meet members that are not yet initialised, such as the refresh
    // count.
    explicit FacadeWindow(Journal& journal)
        : root(std::make_shared<NoteRoot>(journal, this))
        , ua(*this)
    {
    }
    // The ticker is stopped while the root panel and the facade still exist; by the time the base
    // destructor runs, both are gone.
    ~FacadeWindow() override { stopTicker(); }
    bool bookOpen() const override { return root->count() > 0; }
    void updateUI() override
    {
        // A refresh that has to wait returns before it is counted, so refreshes tells how many ran
        // and not how many were asked for.
        if (honoursHolds && refreshWaits())
            return;
        // Counted before the hook runs, so the hook sees its own refresh included. A hook that
        // calls updateUI comes straight back here unless a hold stops it, so it needs a condition
        // that ends it.
        ++refreshes;
        if (onRefresh)
            onRefresh();
    }
    UserActionsI* userActions() override { return &ua; }
    BookAdapter* activeAdapter() const override { return root->activeAdapter(); }
    AbsAppRootPanel* rootPanel() const override { return root.get(); }
    // Clearing withFiles gives a window without a file manager. files is mutable because this
    // const method hands out a pointer that can change it.
    FileManagerI* fileManager() const override { return withFiles ? &files : nullptr; }
    std::shared_ptr<AbsPlatformFactory> newPlatformFactory() const override
    {
        return std::make_shared<FakePlatformFactory>();
    }
    // Counts the request and returns, so the test goes on after it.
    void exitApp() override { ++exits; }

    std::shared_ptr<NoteRoot> root;
    mutable RecordingFiles files;
    bool withFiles = true;
    UserActions ua;
    int refreshes = 0;
    int exits = 0;
    std::function<void()> onRefresh;
    bool honoursHolds = false; // as the real window's refresh does
};

// One package open in the facade's window: a book of the given shape in a book panel whose
// tools' default state is the recording tip, or with standIns the stand-in states of the
// navigation tests (real undo, scrolling and paging bodies).
struct FacadeRig {
    enum class States { recording, standIns };

    explicit FacadeRig(const BookShape& shape = {}, States states = States::recording)
        : window(journal)
        , pack(std::make_shared<AbsAppPackagePanel>())
        , panel(std::make_shared<SizedBookPanel>())
    {
        panel->name(QStringLiteral("first"));
        // The first branch is converted by hand: pointers to the two factory classes do not
        // convert to each other, so the conditional needs one side of the base type.
        std::shared_ptr<ToolStateFactory> factory = states == States::recording
            ? std::shared_ptr<ToolStateFactory>(std::make_shared<RecordingStates>(journal))
            : std::make_shared<NavStates>(journal);
        // The factory goes in before the panel gets its book, so that the panel's tools take their
        // states from it.
        panel->toolFactory(std::make_shared<ToolFactory>(std::move(factory)));
        AbsAppBookPanel::newBookPanelFor(*panel, makeViewBook(shape));
        pack->insertBookPanel(panel, -1);
        pack->activateBookPanel(*panel);
        window.root->add(pack);
        // Inserting a panel does not make it active. Without the activation at both levels the
        // window would have no active adapter, and the facade no tool to reach.
        window.root->activatePackage(*pack);
        // Drops the notes made while the panels were opened and activated.
        journal.clear();
    }

    UserActions& ua() { return window.ua; }
    // Looked up on each call, so after a change of view mode it is the tool of the adapter then
    // active.
    Tool& tool() const { return *dynamic_cast<Tool*>(panel->activeAdapter()->tool()); }
    // The reference cast throws std::bad_cast when the current state is another one, as in a rig
    // built with standIns or after a switch to a different tool.
    RecordingTip& tip() const { return dynamic_cast<RecordingTip&>(*tool().current()); }
    // The tip's notes without its answers to the queries.
    QStringList acts() const
    {
        // Only the "can" prefix is filtered. Answers such as needSave, isTextTool or pageFrom stay
        // in the result, so an expected list has to include them.
        QStringList out;
        for (const QString& e : journal.entries)
            if (!e.startsWith(QLatin1String("can")))
                out.append(e);
        return out;
    }

    // Declared first, so it is built before and destroyed after the window, the panels and the
    // states that hold references to it.
    Journal journal;
    FacadeWindow window;
    std::shared_ptr<AbsAppPackagePanel> pack;
    std::shared_ptr<SizedBookPanel> panel;
};

} // namespace varnel::testing
