/*
 * Drives the font, page setup and about dialogs of a running program with simulated mouse and key
 * events, then checks what they show and what reaches the open book. The rigs start a program with
 * a new package. A tip pushed on the tool records the font names applied, while the page tests
 * read the dialog's fields, the undo index and the count of logged E033 codes. A dialog stays
 * alive between showings and remembers things such as the last clicked font or the add-space flag,
 * so the steps inside a test depend on their order. The longer tests save the package and start
 * another program on the same file to see what was stored.
 */
#include "app/AppRig.h"
#include "app/FontDialogSteps.h"

#include "dialogs/FX_AboutVarneldocDialog.h"
#include "dialogs/FX_FontDialogGrid.h"
#include "dialogs/FX_PageSetupDialog.h"

#include "common/RealCells.h"
#include "console/FX_ValueCombos.h"
#include "console/VarnelConsoleFX2.h"

#include "commands/PageCommands.h"
#include "controls/FX_FrameworkCommands.h"
#include "doc/Cell.h"
#include "doc/CorePage.h"
#include "draw/AbsFontManager.h"
#include "doc/TwoPoint.h"
#include "geom/Boundary.h"
#include "expr/Value.h"
#include "ops/OperationsManager.h"
#include "style/PageSizeStyle.h"
#include "style/ParagStyle.h"
#include "style/StyleValuesSet.h"
#include "select/Tooltip.h"
#include "tools/Tool.h"
#include "ui/UserActions.h"
#include "view/BookAdapter.h"

#include "FX_VnlCanvas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace varnel::testing {
namespace {

// The item of the window's menu bar with these texts; none when there is none.
QAction* dialogsMenuItem(const Program& program, const QString& menu, const QString& item)
{
    // Both texts are compared exactly, so the dots in "Page Setup ..." count. Entries of the bar
    // without a menu are passed over.
    for (QAction* m : program.window().menuBar()->actions())
        if (m->menu() && m->text() == menu)
            for (QAction* a : m->menu()->actions())
                if (a->text() == item)
                    return a;
    return nullptr;
}

// The command of the window that sits only in a menu, by its id.
template <class Command>
Command* dialogsMenuCommand(const Program& program, int32_t id)
{
    // The first command with the id ends the search, so null means either that no command has the
    // id or that the one found is not a Command. Callers assert on the result before relying on
    // it.
    for (const auto& c : program.window().menuOnlyCommands())
        if (c->code() == id)
            return dynamic_cast<Command*>(c.get());
    return nullptr;
}

// --- font dialog ---

// The tip under the font dialog: answers the font-name values it is given and notes each style
// change as "fontName <name> <level>".
class FontDialogTip final : public Tooltip {
public:
    // The answer to the next refresh, so a test sets it before it opens the dialog. It starts
    // empty, which is the "no value" case.
    StyleValuesSet values;
    // Grows over the whole test and is not cleared by the rig, so tests compare its size as a
    // running total and look at its last entry.
    QStringList applied;

    // The same answer is given for every level, so the text in the field depends on what the test
    // stored here and not on the level opened.
    StyleValuesSet styleValues(int32_t, const AbsStyleBasicExec&) override { return values; }
    void styleAction(StyleSetter setter, const ExecValue& value, int32_t level) override
    {
        // Setters other than fontName are dropped unseen. A font name must arrive as a QString,
        // since std::get throws on any other held type.
        if (setter == StyleSetter::fontName)
            applied.append(QStringLiteral("fontName %1 %2").arg(std::get<QString>(value)).arg(level));
    }
    std::shared_ptr<Tooltip> parentPrimaryTip() const override { return nullptr; }
    void mousePressed(double, double, const CoreMouseEvent&) override {}
    void mouseDragged(double, double, const CoreMouseEvent&) override {}
    void mouseReleased(double, double, const CoreMouseEvent&) override {}
    QString shortName() const override { return QStringLiteral("FontDialogTip"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }
};

// The real program with a new package whose tool has the font tip on top, and the window's font
// dialog.
struct FontDialogRig {
    FontDialogRig()
    {
        // The package has to exist before the tool is asked for, because the tool is reached
        // through the active adapter.
        program.window().ua().newPackageAction();
        tool = dynamic_cast<Tool*>(program.window().activeAdapter()->tool());
        if (tool)
            tool->push(tip);
    }
    ~FontDialogRig()
    {
        // Takes the tip off while the program still lives. The pointer does not own the tool, so a
        // test that closes the package must pop the tip itself and set the pointer to null first.
        if (tool)
            tool->pop();
    }
    // What a font-name button does.
    void open(int32_t level)
    {
        // The level is set before the refresh because the refilled lists depend on it: "INHERIT"
        // is offered at 2 and above but not at 1.
        dialog->level(level);
        dialog->refresh();
        dialog->show();
    }
    bool shown() const { return dialog->stage()->isVisible(); }

    // Must stay the first member: the initialiser of the dialog pointer below uses the window, and
    // members are built in the order of their declaration.
    Program program;
    std::shared_ptr<FontDialogTip> tip = std::make_shared<FontDialogTip>();
    Tool* tool = nullptr;
    // Belongs to the window and lives as long as it does. Null if the window's font dialog has
    // another type, so each test asserts on it first.
    FX_FontDialogGrid* dialog = dynamic_cast<FX_FontDialogGrid*>(program.window().fontDialog());
};

TEST(FontDialog, ListsOfferInheritBelowTheBookOnlyAndTheFieldShowsTheLevelsName)
{
    FontDialogRig rig;
    ASSERT_NE(rig.dialog, nullptr);
    FX_FontDialogGrid& dialog = *rig.dialog;
    EXPECT_FALSE(dialog.stage()->isVisible());
    EXPECT_EQ(dialog.stage()->windowTitle(), QStringLiteral("Varneldoc Font Console"));
    EXPECT_EQ(dialog.stage()->pos(), QPoint(200, 200));
    EXPECT_EQ(dialog.stage()->size(), QSize(1000, 800));
    EXPECT_EQ(dialog.level(), 1);
    // Whatever size the maker passes, and still resizable.
    FX_FontDialogGrid other(&rig.program.window(), 200, 200, 10, 10);
    EXPECT_EQ(other.stage()->size(), QSize(1000, 800));
    // A window of fixed size would have equal minimum and maximum sizes.
    EXPECT_NE(other.stage()->minimumSize(), other.stage()->maximumSize());
    const QStringList packaged = rig.program.window().activePack()->fontManager()->getVarnelPackagedFontNames();
    // With an empty list the comparison of the packaged rows below would prove nothing.
    ASSERT_FALSE(packaged.isEmpty());
    for (int32_t level : { 1, 2, 3, 4 }) {
        SCOPED_TRACE(level);
        rig.open(level);
        const QStringList head = level == 1 ? QStringList() : QStringList { QStringLiteral("INHERIT") };
        // A new package embeds nothing: its list is "INHERIT" alone below the book.
        EXPECT_EQ(dialog.embeddedList().rows(), head);
        // The order is compared too, so "INHERIT" has to be the first row, ahead of the packaged
        // names.
        EXPECT_EQ(dialog.packagedList().rows(), head + packaged);
        for (FX_AbsFontDialogList* list : { static_cast<FX_AbsFontDialogList*>(&dialog.embeddedList()),
                 static_cast<FX_AbsFontDialogList*>(&dialog.userSuppliedList()),
                 static_cast<FX_AbsFontDialogList*>(&dialog.packagedList()),
                 static_cast<FX_AbsFontDialogList*>(&dialog.nativeList()) }) {
            // For the user-supplied and native lists only the marker and the absence of a selected
            // row are checked, not the names they hold.
            EXPECT_EQ(list->rows().contains(QStringLiteral("INHERIT")), level != 1);
            EXPECT_TRUE(list->listView()->selectedItems().isEmpty());
        }
    }

    struct FieldCase {
        const char* name;
        StyleValuesSet values;
        QString shown;
    };
    // Two different names in one set are what makes the field say "MIX" instead of picking one of
    // them.
    StyleValuesSet mixed(Text::make(QStringLiteral("Arimo Regular")));
    mixed.addAll(StyleValuesSet(Text::make(QStringLiteral("Tinos Regular"))));
    // The name with tags must appear letter for letter, not as formatted text. "no value" has to
    // stay the last row, because the check after updateUI expects its six blanks to be still in
    // the field.
    const FieldCase fields[] = {
        { "two names", mixed, QStringLiteral("MIX") },
        { "no own name", StyleValuesSet(Undefined::instance()), QStringLiteral("INHERIT") },
        { "one name", StyleValuesSet(Text::make(QStringLiteral("<b>Tinos</b> Bold"))), QStringLiteral("<b>Tinos</b> Bold") },
        { "no value", StyleValuesSet(), QStringLiteral("      ") },
    };
    for (const FieldCase& c : fields) {
        SCOPED_TRACE(c.name);
        // Stored before the dialog opens, since the refresh inside open is what reads it.
        rig.tip->values = c.values;
        rig.open(3);
        EXPECT_EQ(dialog.currentFontField().text(), c.shown);
    }
    EXPECT_TRUE(dialog.currentFontField().textField()->isReadOnly());
    dialog.stage()->grab().save(QDir::temp().filePath(QStringLiteral("varnel-dialogs-font.png")));
    // The window's own refresh leaves the lists and the field alone.
    rig.tip->values = StyleValuesSet(Text::make(QStringLiteral("Arimo Regular")));
    // A row added by hand works as a probe: refilling the list would remove it. In the same way, a
    // refreshed field would change from blanks to "Arimo Regular".
    dialog.embeddedList().listView()->addItem(QStringLiteral("kept"));
    rig.program.window().updateUI();
    EXPECT_EQ(dialog.currentFontField().text(), QStringLiteral("      "));
    EXPECT_EQ(dialog.embeddedList().rows().last(), QStringLiteral("kept"));
}

TEST(FontDialog, OkAppliesTheLastClickedNameAtTheLevelOnlyWhenThereIsOne)
{
    FontDialogRig rig;
    ASSERT_NE(rig.dialog, nullptr);
    FX_FontDialogGrid& dialog = *rig.dialog;
    // Two names from the two ends of the list, so that a later click can be told from an earlier
    // one in what is applied.
    const QString first = dialog.win()->activePack()->fontManager()->getVarnelPackagedFontNames().first();
    const QString last = dialog.win()->activePack()->fontManager()->getVarnelPackagedFontNames().last();
    const auto ok = [&] { QTest::mouseClick(dialog.okay().button(), Qt::LeftButton); };

    // OK before any click: nothing applied, the window stays open.
    rig.open(2);
    ok();
    EXPECT_TRUE(rig.tip->applied.isEmpty());
    EXPECT_TRUE(rig.shown());

    // "INHERIT" with OK is the marker "X" at the level.
    rig.open(3);
    clickFontRow(dialog.embeddedList(), QStringLiteral("INHERIT"));
    ok();
    // The whole list is compared, which also shows that the first OK, pressed before any click,
    // added nothing.
    EXPECT_EQ(rig.tip->applied, QStringList { QStringLiteral("fontName X 3") });
    EXPECT_FALSE(rig.shown());

    // The kept "INHERIT" at the book level applies nothing and keeps the window open.
    rig.open(1);
    ok();
    // The total is still 1, so the name remembered from level 3 was not applied at level 1, where
    // "INHERIT" has no meaning.
    EXPECT_EQ(rig.tip->applied.size(), 1);
    EXPECT_TRUE(rig.shown());

    // Clicks in two lists: the second row is applied; the first list keeps its mark.
    rig.open(4);
    clickFontRow(dialog.packagedList(), first);
    clickFontRow(dialog.embeddedList(), QStringLiteral("INHERIT"));
    // The click order matters: the last click decides across all lists, even though a row in the
    // embedded list is still marked.
    clickFontRow(dialog.packagedList(), last);
    ok();
    EXPECT_EQ(rig.tip->applied.last(), QStringLiteral("fontName %1 4").arg(last));
    EXPECT_EQ(dialog.embeddedList().listView()->selectedItems().size(), 1);

    // Click, Cancel, and reopened at another level: OK applies the earlier name there.
    rig.open(2);
    clickFontRow(dialog.packagedList(), first);
    QTest::mouseClick(dialog.cancel().button(), Qt::LeftButton);
    EXPECT_FALSE(rig.shown());
    // The two entries are "X" at level 3 and the last name at level 4. Cancel added none.
    EXPECT_EQ(rig.tip->applied.size(), 2);
    rig.open(1);
    // Reopening takes away the visible mark but not the remembered name, so the OK that follows
    // applies a font although no row is marked.
    EXPECT_TRUE(dialog.packagedList().listView()->selectedItems().isEmpty());
    ok();
    EXPECT_EQ(rig.tip->applied.last(), QStringLiteral("fontName %1 1").arg(first));
    EXPECT_FALSE(rig.shown());

    // A double click applies at once and hides.
    rig.open(2);
    // The third argument is the number of clicks, so 2 makes a double click.
    clickFontRow(dialog.packagedList(), last, 2);
    EXPECT_EQ(rig.tip->applied.last(), QStringLiteral("fontName %1 2").arg(last));
    EXPECT_EQ(dialog.packagedList().clickCount(), 2);
    EXPECT_FALSE(rig.shown());
    // The running total is X at 3, last at 4, first at 1 and last at 2, so the double click
    // applied its name once and not twice.
    EXPECT_EQ(rig.tip->applied.size(), 4);

    // With the last package closed, OK applies nothing and hides.
    rig.open(2);
    clickFontRow(dialog.packagedList(), first);
    // The tip must come off before the book closes, and the pointer must be null afterwards.
    // Otherwise the rig's destructor would pop through a tool that may have gone with the package.
    rig.tool->pop();
    rig.tool = nullptr;
    rig.program.window().ua().closeCurrentBook();
    ASSERT_EQ(rig.program.window().activePack(), nullptr);
    ok();
    EXPECT_EQ(rig.tip->applied.size(), 4);
    EXPECT_FALSE(rig.shown());
}

// --- page setup ---

// The dialog built on the real window over a new package, shown on a copy of a page size.
struct PageSetupRig {
    PageSetupRig() { program.window().ua().newPackageAction(); }
    ~PageSetupRig()
    {
        // The dialog was built with a pointer to the program's window, so it is hidden and
        // released while the program is still there, and settle runs after the release.
        dialog->setVisible(false);
        dialog.reset();
        Program::settle();
    }
    // Hands the dialog a copy of its own. The test table uses one style object in many rows, and a
    // change made to it in one row would leak into the next.
    void show(const std::shared_ptr<AbsPageSizeStyle>& style) { dialog->show(cloneAs<AbsPageSizeStyle>(*style)); }
    CoreBook& book() const { return *program.window().ua().activeBook(); }
    // Counts from the start of the program, so a test takes the number before its steps and
    // subtracts it.
    int e033() const { return int(program.codes.codes().count(QStringLiteral("E033"))); }

    Program program;
    std::shared_ptr<FX_PageSetupDialog> dialog = std::make_shared<FX_PageSetupDialog>(&program.window());
};

// The one string serves for both name arguments. A named size can leave w and h at 0: "Letter"
// still shows 612 x 792. A "Custom" size needs both.
std::shared_ptr<AbsPageSizeStyle> pageSize(const char* name, int32_t orientation, double w = 0, double h = 0)
{
    return AbsPageSizeStyle::newPageSizeStyle(QString::fromLatin1(name), QString::fromLatin1(name), orientation, w, h);
}

void clickButton(FX_AbsButtonAction& action)
{
    // Aims near the left edge, because a radio button or check box that is wider than its label
    // may not react to a click in its middle.
    QTest::mouseClick(action.button(), Qt::LeftButton, {}, QPoint(10, 10));
}

// Types into a custom field as the keyboard would.
void typeInto(FX_WritableTextField& field, const QString& keys)
{
    // One press and release is sent per character, so the dialog sees each prefix of the text in
    // turn. That is why the E033 counts depend on the spelling and not just on the final text.
    QTest::keyClicks(field.textField(), keys);
}

// Empties a custom field with Backspaces, one key per character.
void emptyField(FX_WritableTextField& field)
{
    // The cursor has to be at the end, or Backspace would stop at the start with text left to its
    // right and the loop would not finish. The field must be writable for the same reason, so
    // tests press the custom radio button first.
    field.textField()->end(false);
    // From "612.0" the field passes through "612.", "612", "61" and "6", which are all numbers of
    // at least 1, before it is empty.
    while (!field.text().isEmpty())
        QTest::keyClick(field.textField(), Qt::Key_Backspace);
}

// What the user can see of the dialog at one moment. The table rows fill it by position, and a row
// that leaves out the last number expects no E033.
struct PageShown {
    QString standardWidth, standardHeight, customWidth, customHeight;
    bool standard, portrait, landscape, ok;
    QString choice;
    int e033 = 0;
};

PageShown shownBy(const PageSetupRig& rig, int e033Before)
{
    FX_PageSetupDialog& d = *rig.dialog;
    // The values must follow the order of the fields in PageShown. Four of them are neighbouring
    // bools, so two that are swapped would still compile.
    return { d.standardWidth().text(), d.standardHeight().text(), d.customWidth().text(), d.customHeight().text(),
        d.standardRadio().button()->isChecked(), d.portraitRadio().button()->isChecked(),
        d.landscapeRadio().button()->isChecked(), d.okay().button()->isEnabled(), d.choice().choice()->currentText(),
        rig.e033() - e033Before };
}

std::string describe(const PageShown& s)
{
    // One string per state lets a failed comparison print the whole dialog at once. The quotes
    // make blanks in the typed text visible, and the bools come out as 1 or 0.
    return QStringLiteral("std %1 x %2, custom '%3' x '%4', standard %5 portrait %6 landscape %7 ok %8 '%9' E033 %10")
        .arg(s.standardWidth, s.standardHeight, s.customWidth, s.customHeight)
        .arg(s.standard)
        .arg(s.portrait)
        .arg(s.landscape)
        .arg(s.ok)
        .arg(s.choice)
        .arg(s.e033)
        .toStdString();
}

TEST(PageSetupDialog, ShowsAndChangesTheSizeAsTheUserClicksAndTypes)
{
    struct Case {
        const char* name;
        std::shared_ptr<AbsPageSizeStyle> start;
        std::function<void(FX_PageSetupDialog&)> steps;
        PageShown shown;
    };
    const QString letter = QStringLiteral("Letter - 8.5 X 11");
    const QString legal = QStringLiteral("Legal - 8.5 X 14");
    const auto portrait = pageSize("Letter", AbsPageSizeStyle::portrait);
    const auto landscape = pageSize("Letter", AbsPageSizeStyle::landscape);
    const auto custom = pageSize("Custom", AbsPageSizeStyle::notApplicable, 500, 300);
    const auto noSteps = [](FX_PageSetupDialog&) {};
    // Makes the steps for one typed width. The keys are captured by copy because the returned
    // function runs long after the argument is gone. Emptying the field logs one E033, so the rows
    // built with this start their count at 1.
    const auto customWidth = [](const QString& keys) {
        return [keys](FX_PageSetupDialog& d) {
            clickButton(d.customRadio());
            emptyField(d.customWidth());
            typeInto(d.customWidth(), keys);
        };
    };
    // OK is on only if the size is valid and differs from the one first shown. E033 is logged for
    // each text that is no number, while a number out of range just turns OK off. So "0.5" adds
    // nothing to the 1 from emptying. "NaN" adds 2, for "N" and "Na". "1e400" adds 1, for "1e".
    // "0x10" adds 3, for "0x", "0x1" and "0x10". "Infinity" adds 7, one for each unfinished
    // prefix.
    const Case cases[] = {
        { "letter portrait", portrait, noSteps, { "612.0", "792.0", "", "", true, true, false, false, letter } },
        { "landscape pressed", portrait, [](auto& d) { clickButton(d.landscapeRadio()); },
            { "792.0", "612.0", "", "", true, false, true, true, letter } },
        { "portrait pressed again", portrait, [](auto& d) { clickButton(d.portraitRadio()); },
            { "612.0", "792.0", "", "", true, true, false, false, letter } },
        { "letter landscape", landscape, noSteps, { "792.0", "612.0", "", "", true, false, true, false, letter } },
        { "standard pressed again on landscape", landscape, [](auto& d) { clickButton(d.standardRadio()); },
            { "612.0", "792.0", "", "", true, false, true, false, letter } },
        { "legal chosen in landscape", landscape,
            [](auto& d) {
                // Down moves from Letter to the next entry, Legal. Choosing a size also returns to
                // portrait, so the fields read 612 x 1008 and not 1008 x 612.
                QTest::keyClick(d.choice().choice(), Qt::Key_Down);
            },
            { "612.0", "1008.0", "", "", true, true, false, true, legal } },
        { "custom from letter", portrait, [](auto& d) { clickButton(d.customRadio()); },
            { "", "", "612.0", "792.0", false, false, false, true, "" } },
        { "custom book", custom, noSteps, { "", "", "500.0", "300.0", false, false, false, false, "" } },
        { "standard from a custom book", custom, [](auto& d) { clickButton(d.standardRadio()); },
            { "612.0", "792.0", "", "", true, true, false, true, letter } },
        // Emptied by three Backspaces: only the last leaves no number.
        { "width emptied", portrait, customWidth(""), { "", "", "", "792.0", false, false, false, false, "", 1 } },
        { "width of letters", portrait, customWidth("ab"), { "", "", "ab", "792.0", false, false, false, false, "", 3 } },
        { "width 0.5", portrait, customWidth("0.5"), { "", "", "0.5", "792.0", false, false, false, false, "", 1 } },
        { "width exactly 1", portrait, customWidth("1"), { "", "", "1", "792.0", false, false, false, true, "", 1 } },
        { "width NaN", portrait, customWidth("NaN"), { "", "", "NaN", "792.0", false, false, false, false, "", 3 } },
        { "width Infinity", portrait, customWidth("Infinity"),
            { "", "", "Infinity", "792.0", false, false, false, false, "", 8 } },
        { "width 1e400", portrait, customWidth("1e400"),
            { "", "", "1e400", "792.0", false, false, false, false, "", 2 } },
        { "width 0x10", portrait, customWidth("0x10"), { "", "", "0x10", "792.0", false, false, false, false, "", 4 } },
        { "width with blanks", portrait, customWidth(" 12 "),
            { "", "", " 12 ", "792.0", false, false, false, true, "", 2 } },
        { "the book's own size typed back", custom,
            [](auto& d) {
                // The extra digit still leaves a number, so nothing is logged. Once it is removed,
                // the text again equals the size first shown and OK goes off.
                typeInto(d.customWidth(), QStringLiteral("1"));
                QTest::keyClick(d.customWidth().textField(), Qt::Key_Backspace);
            },
            { "", "", "500.0", "300.0", false, false, false, false, "" } },
        // Keys that type nothing and change nothing are no typed keys: they log nothing.
        { "shift and arrows", portrait,
            [](auto& d) {
                clickButton(d.customRadio());
                emptyField(d.customWidth());
                // The expected count of 1 comes from emptying the field, so none of these five
                // keys may add to it.
                for (Qt::Key key : { Qt::Key_Shift, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End })
                    QTest::keyClick(d.customWidth().textField(), key);
            },
            { "", "", "", "792.0", false, false, false, false, "", 1 } },
        // A custom size carrying the landscape code is laid out as stored: not shown turned.
        { "custom landscape", pageSize("Custom", AbsPageSizeStyle::landscape, 500, 300), noSteps,
            { "", "", "500.0", "300.0", false, false, false, false, "" } },
    };
    PageSetupRig rig;
    // One dialog serves all the cases, so each showing must also replace whatever the previous
    // case left in it.
    FX_PageSetupDialog& dialog = *rig.dialog;
    EXPECT_EQ(dialog.stage()->windowTitle(), QStringLiteral("Page Setup"));
    EXPECT_EQ(dialog.stage()->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.stage()->size(), QSize(500, 400));
    EXPECT_EQ(dialog.choice().choice()->pos(), QPoint(75, 85));
    EXPECT_EQ(dialog.okay().button()->geometry(), QRect(25, 320, 100, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.show(c.start);
        // Read after the showing, so that only codes logged by the steps are counted.
        const int before = rig.e033();
        c.steps(dialog);
        const PageShown got = shownBy(rig, before);
        EXPECT_EQ(describe(got), describe(c.shown));
        // No size that is not finite and at least 1 is ever a new style.
        if (const auto& made = dialog.newStyle()) {
            // The dialog may hold no new style, as when nothing was changed. Both tests are
            // needed: infinity passes ">= 1", and 0.5 is finite.
            EXPECT_TRUE(std::isfinite(made->pWidth()) && made->pWidth() >= 1 && std::isfinite(made->pHeight())
                && made->pHeight() >= 1);
        }
        // The two ways of giving a size exclude each other: with a standard size the custom fields
        // are read-only, and with a custom one the orientation buttons and the list of sizes are
        // disabled.
        EXPECT_EQ(dialog.customWidth().textField()->isReadOnly(), got.standard);
        EXPECT_EQ(dialog.portraitRadio().button()->isEnabled(), got.standard);
        EXPECT_EQ(dialog.choice().choice()->isEnabled(), got.standard);
        if (QLatin1String(c.name) == QLatin1String("custom from letter"))
            dialog.stage()->grab().save(QDir::temp().filePath(QStringLiteral("varnel-dialogs-page-setup.png")));
    }
}

TEST(PageSetupDialog, OkTurnsTheBookInOneUndoStepAndTheAddSpaceFlagOutlivesAShowing)
{
    PageSetupRig rig;
    FX_PageSetupDialog& dialog = *rig.dialog;
    OperationsManager& undo = *rig.program.pack()->opMan();
    const auto page = rig.book().pages().first();
    auto box = RectPart::brandNew(100, 100, 300, 200);
    // Added to the page directly and not as an operation, so the undo index is still -1 when it is
    // checked after Cancel.
    page->add(box);

    rig.show(rig.book().pageSizeStyle());
    EXPECT_FALSE(dialog.addSpace());
    clickButton(dialog.addSpaceBox());
    EXPECT_TRUE(dialog.addSpaceBox().button()->isChecked());
    // Cancel drops the showing without an operation, but the flag set just before it has to
    // survive into the next showing.
    QTest::mouseClick(dialog.cancel().button(), Qt::LeftButton);
    EXPECT_FALSE(dialog.stage()->isVisible());
    EXPECT_EQ(undo.topIndex(), -1);

    rig.show(rig.book().pageSizeStyle());
    EXPECT_TRUE(dialog.addSpace());
    EXPECT_TRUE(dialog.addSpaceBox().button()->isChecked());
    clickButton(dialog.landscapeRadio());
    QTest::mouseClick(dialog.okay().button(), Qt::LeftButton);
    EXPECT_FALSE(dialog.stage()->isVisible());
    const auto& turned = rig.book().pageSizeStyle();
    EXPECT_EQ(turned->pageSizeName(), QStringLiteral("Letter"));
    EXPECT_EQ(turned->printOrientation(), AbsPageSizeStyle::landscape);
    EXPECT_GT(turned->pWidth(), turned->pHeight());
    // The space gained at the left (180) and lost at the top (-180) moved the part.
    EXPECT_DOUBLE_EQ(box->boundary()->x(), 280);
    // Turning Letter changes each side by 792 - 612 = 180, so x goes from 100 to 280 and y from
    // 100 to -80. A part may end up above the top edge of the page.
    EXPECT_DOUBLE_EQ(box->boundary()->y(), -80);
    // The new size and the moved part share index 0. Two separate steps would give 1, and the
    // single undo below would then bring back just one of them.
    EXPECT_EQ(undo.topIndex(), 0);
    undo.undo();
    EXPECT_EQ(rig.book().pageSizeStyle()->printOrientation(), AbsPageSizeStyle::portrait);
    EXPECT_DOUBLE_EQ(box->boundary()->x(), 100);
}

TEST(PageSetupDialog, ASizeThatIsNoFiniteNumberOfAtLeastOnePointNeverReachesTheBook)
{
    PageSetupRig rig;
    // A copy of the pointer, so the comparison at the end asks for the very same style object and
    // not merely for an equal one.
    const auto before = rig.book().pageSizeStyle();
    // Calls the window's action directly, without the dialog and its disabled OK button, so the
    // action has to refuse these sizes by itself. Each value is tried as width without added space
    // and as height with it.
    for (double bad : { std::nan(""), std::numeric_limits<double>::infinity(), 0.5, -3.0 }) {
        rig.program.window().ua().pageSetupAction(pageSize("Custom", AbsPageSizeStyle::notApplicable, bad, 300), false);
        rig.program.window().ua().pageSetupAction(pageSize("Custom", AbsPageSizeStyle::notApplicable, 300, bad), true);
    }
    EXPECT_EQ(rig.book().pageSizeStyle(), before);
    EXPECT_EQ(rig.program.pack()->opMan()->topIndex(), -1);
}

// The longest run of white pixels along the canvas's centre row and centre column: the page's
// width and height as shown.
QSize whitePage(const QImage& canvas)
{
    const auto longest = [&](int count, const std::function<QRgb(int)>& at) {
        int best = 0, run = 0;
        for (int i = 0; i < count; ++i) {
            // Any pixel that is not pure white ends the run. Something drawn on the page across
            // the centre lines would therefore make the page measure too small.
            run = at(i) == qRgb(255, 255, 255) ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    };
    const int midY = canvas.height() / 2, midX = canvas.width() / 2;
    // Alpha is forced to 0xFF because qRgb gives an opaque white and all 32 bits are compared.
    return { longest(canvas.width(), [&](int x) { return (canvas.pixel(x, midY) & 0xFFFFFF) | 0xFF000000; }),
        longest(canvas.height(), [&](int y) { return (canvas.pixel(midX, y) & 0xFFFFFF) | 0xFF000000; }) };
}

TEST(PageSetupDialog, PageSetupOnTheRealWindowTurnsTheShownPageAndSurvivesASave)
{
    SavedPackage fixture({ { QStringLiteral("Book"), 1 } });
    ASSERT_TRUE(fixture.saved);
    // Shared by the three programs below, which run one after another on the same file. The inner
    // blocks end each program before the next one opens it.
    auto home = std::make_shared<FreshHome>();
    {
        Program program(home, autoOpening(fixture.path));
        ASSERT_NE(program.pack(), nullptr);
        auto* command = dialogsMenuCommand<FX_PageSetupAction>(program, FX_PageSetupAction::commandId);
        ASSERT_NE(command, nullptr);
        auto* dialog = dynamic_cast<FX_PageSetupDialog*>(command->pageSetupDialog().get());
        ASSERT_NE(dialog, nullptr);
        // Asks the window anew on each call, so that no book pointer is kept across undo and redo.
        const auto book = [&] { return program.window().ua().activeBook(); };
        ASSERT_EQ(book()->pageSizeStyle()->displayString(), QStringLiteral("Letter - 8.5 X 11"));
        // The baseline for the turned page: the test compares the shape of the white area and not
        // exact sizes, which depend on how large the page is shown.
        const QSize before = whitePage(canvasGrab(program, QStringLiteral("varnel-dialogs-portrait.png")));
        EXPECT_LT(before.width(), before.height());

        QAction* item = dialogsMenuItem(program, QStringLiteral("Page"), QStringLiteral("Page Setup ..."));
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_TRUE(dialog->stage()->isVisible());
        EXPECT_EQ(dialog->standardWidth().text(), QStringLiteral("612.0"));
        EXPECT_EQ(dialog->standardHeight().text(), QStringLiteral("792.0"));
        // Nothing has been changed yet, so there is nothing to confirm.
        EXPECT_FALSE(dialog->okay().button()->isEnabled());
        clickButton(dialog->landscapeRadio());
        QTest::mouseClick(dialog->okay().button(), Qt::LeftButton);
        const QSize after = whitePage(canvasGrab(program, QStringLiteral("varnel-dialogs-landscape.png")));
        EXPECT_GT(after.width(), after.height());
        EXPECT_EQ(program.pack()->opMan()->topIndex(), 0);
        // Undo through the window gives the portrait page back.
        program.window().ua().undoAction();
        EXPECT_EQ(book()->pageSizeStyle()->printOrientation(), AbsPageSizeStyle::portrait);
        // The landscape page must be in force again before the save, since the next program
        // expects to find it in the file.
        program.window().ua().redoAction();
        ASSERT_TRUE(program.pack()->builder()->saveCurrentToFileZip());
    }
    {
        Program program(home, autoOpening(fixture.path));
        ASSERT_NE(program.pack(), nullptr);
        const auto& size = program.window().ua().activeBook()->pageSizeStyle();
        EXPECT_EQ(size->pageSizeName(), QStringLiteral("Letter"));
        EXPECT_EQ(size->printOrientation(), AbsPageSizeStyle::landscape);
        auto* dialog = dynamic_cast<FX_PageSetupDialog*>(
            dialogsMenuCommand<FX_PageSetupAction>(program, FX_PageSetupAction::commandId)->pageSetupDialog().get());
        ASSERT_NE(dialog, nullptr);
        dialogsMenuItem(program, QStringLiteral("Page"), QStringLiteral("Page Setup ..."))->trigger();
        ASSERT_TRUE(dialog->stage()->isVisible());
        // Makes the custom fields writable. Without it the Backspaces in emptyField would have no
        // effect and its loop would not end.
        clickButton(dialog->customRadio());
        emptyField(dialog->customWidth());
        typeInto(dialog->customWidth(), QStringLiteral("500"));
        emptyField(dialog->customHeight());
        typeInto(dialog->customHeight(), QStringLiteral("300"));
        QTest::mouseClick(dialog->okay().button(), Qt::LeftButton);
        ASSERT_TRUE(program.pack()->builder()->saveCurrentToFileZip());
    }
    Program program(home, autoOpening(fixture.path));
    ASSERT_NE(program.pack(), nullptr);
    // The size typed as text has to come back from the file as exactly 500 and 300, still marked
    // as custom.
    const auto& size = program.window().ua().activeBook()->pageSizeStyle();
    EXPECT_TRUE(size->isCustom());
    EXPECT_EQ(size->pWidth(), 500);
    EXPECT_EQ(size->pHeight(), 300);
}

TEST(FontDialog, TheBookRowButtonRestylesTheCellsTextInOneUndoStepThatSurvivesASave)
{
    SavedPackage fixture({ { QStringLiteral("Book"), 1 } });
    {
        // The cell goes in before the package is written again to the same path, so the program
        // started below opens a book that already has text to restyle.
        auto cell = Cell::brandNew(100, 100, 400, 200);
        fixture.package->books().first()->pages().first()->add(cell);
        fillCell(*cell, QStringLiteral("The quick brown fox jumps"));
        cell->shift33(nullptr); // laid out into lines before the save
        PackageBuilder builder(fixture.package, FileDesc::newDesc(fixture.path), true);
        ASSERT_TRUE(builder.saveToFileZip(FileDesc::newDesc(fixture.path)));
    }
    auto home = std::make_shared<FreshHome>();
    // Declared outside the block because the last program, started after this one has ended, is
    // checked against it.
    QString face;
    {
        Program program(home, autoOpening(fixture.path));
        ASSERT_NE(program.pack(), nullptr);
        program.window().updateUI();
        const auto book = [&] { return program.window().ua().activeBook(); };
        const QString first = book()->cellStyle()->fontName();
        const QStringList packaged = program.window().activePack()->fontManager()->getVarnelPackagedFontNames();
        // Picks a packaged name other than the present one. With the same name there would be no
        // visible change to measure.
        const auto other = std::find_if(packaged.begin(), packaged.end(), [&](const QString& n) { return n != first; });
        ASSERT_NE(other, packaged.end());
        face = *other;
        auto* cell = dynamic_cast<Cell*>(book()->pages().first()->children()->get(0).get());
        ASSERT_NE(cell, nullptr);
        const auto r = cell->rectMidderDisp();
        // Rounds outward and adds one pixel on each side for smoothed glyph edges: a left edge at
        // 100.4 becomes 99 and a right edge at 300.2 becomes 302. QRect counts both corners as
        // inside.
        const QRect inside(QPoint(int(std::floor(r->x())) - 1, int(std::floor(r->y())) - 1),
            QPoint(int(std::ceil(r->x2())) + 1, int(std::ceil(r->y2())) + 1));
        const QImage before = canvasGrab(program, QStringLiteral("varnel-dialogs-font-before.png"));

        // Relies on the font-name button being the first control of the console's first row. If
        // the layout changes, the cast gives null and the test stops here.
        auto* button = dynamic_cast<FX_FontNameAction*>(program.window().varnelConsole()->controlArray(0)[0].get());
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->button()->isEnabled());
        QTest::mouseClick(button->button(), Qt::LeftButton);
        auto* dialog = dynamic_cast<FX_FontDialogGrid*>(program.window().fontDialog());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->stage()->isVisible());
        EXPECT_EQ(dialog->stage()->windowTitle(), QStringLiteral("Varneldoc Font Console"));
        EXPECT_EQ(dialog->level(), 1);
        for (FX_AbsFontDialogList* list : { static_cast<FX_AbsFontDialogList*>(&dialog->embeddedList()),
                 static_cast<FX_AbsFontDialogList*>(&dialog->userSuppliedList()),
                 static_cast<FX_AbsFontDialogList*>(&dialog->packagedList()),
                 static_cast<FX_AbsFontDialogList*>(&dialog->nativeList()) })
            EXPECT_FALSE(list->rows().contains(QStringLiteral("INHERIT")));
        // Taken just before the click and compared relatively, so steps already on the stack do
        // not matter.
        const int32_t top = program.pack()->opMan()->topIndex();
        clickFontRow(dialog->packagedList(), face, 2);
        EXPECT_FALSE(dialog->stage()->isVisible());
        EXPECT_EQ(program.pack()->opMan()->topIndex(), top + 1);
        EXPECT_EQ(book()->cellStyle()->fontName(), face);

        const QImage after = canvasGrab(program, QStringLiteral("varnel-dialogs-font-after.png"));
        // The loop below reads both images with the same coordinates, so unequal sizes would lead
        // to reads outside the smaller one.
        ASSERT_EQ(after.size(), before.size());
        int changed = 0, outside = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    ++changed;
                    // The bool counts as 0 or 1. Together the two totals show that the text was
                    // redrawn and that nothing on the canvas beyond the cell's rectangle changed.
                    outside += !inside.contains(x, y);
                }
        EXPECT_GT(changed, 50) << "the text redrawn in the new face";
        EXPECT_EQ(outside, 0);
        program.window().ua().undoAction();
        // Compares every pixel with the picture from before the click, so undo has to restore the
        // layout of the text and not just the stored name.
        EXPECT_EQ(canvasGrab(program, QStringLiteral("varnel-dialogs-font-undone.png")), before);
        program.window().ua().redoAction();
        ASSERT_TRUE(program.pack()->builder()->saveCurrentToFileZip());
    }
    Program program(home, autoOpening(fixture.path));
    ASSERT_NE(program.pack(), nullptr);
    EXPECT_EQ(program.window().ua().activeBook()->cellStyle()->fontName(), face);
}

// --- About ---

TEST(AboutDialog, HelpAboutShowsTheLogoTitleAndVersionAndCloseHidesThem)
{
    SavedPackage fixture({ { QStringLiteral("Book"), 1 } });
    ASSERT_TRUE(fixture.saved);
    Program program(autoOpening(fixture.path));
    ASSERT_NE(program.pack(), nullptr);
    // Done before the file is read, so that a later difference in its bytes must come from the
    // steps after this point.
    program.window().updateVarnelSettings();
    QFile settingsFile(VnlFileSystem::settingsFile());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray settingsBefore = settingsFile.readAll();
    // The same QFile is opened again at the end, and opening one that is still open fails.
    settingsFile.close();

    auto* about = dialogsMenuCommand<FX_AboutVarnelAction>(program, FX_AboutVarnelAction::commandId);
    ASSERT_NE(about, nullptr);
    auto* dialog = dynamic_cast<FX_AboutVarneldocDialog*>(about->aboutDialog().get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->stage()->isVisible());
    QAction* item = dialogsMenuItem(program, QStringLiteral("Help"), QStringLiteral("About Varneldoc Rezidevuv"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    QWidget& box = *dialog->stage();
    ASSERT_TRUE(box.isVisible());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Varneldoc Rezidevuv"));
    EXPECT_EQ(box.pos(), QPoint(500, 500));
    EXPECT_EQ(box.size(), QSize(500, 380));
    // The window keeps the program's own logo as its icon.
    ASSERT_FALSE(program.stage().windowIcon().isNull());
    // Copies of one QIcon share their cache key, so equal keys mean the same icon and not just one
    // that looks alike.
    EXPECT_EQ(box.windowIcon().cacheKey(), program.stage().windowIcon().cacheKey());

    // The expected place and look of one label. The width is a lower bound, as a label may be
    // wider, and the size is in points.
    struct LabelCase {
        QLabel* label;
        QString text;
        QPoint at;
        int width;
        int size;
    };
    const LabelCase labels[] = {
        { dialog->logoLabel(), QStringLiteral("V"), { 65, 20 }, 40, 96 },
        { dialog->titleLabel(), QStringLiteral("Varneldoc Rezidevuv"), { 160, 84 }, 400, 24 },
        { dialog->versionLabel(), QStringLiteral("Version: 2025-08-07"), { 65, 144 }, 400, 16 },
    };
    for (const LabelCase& c : labels) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.label->text(), c.text);
        EXPECT_EQ(c.label->pos(), c.at);
        EXPECT_GE(c.label->width(), c.width);
        EXPECT_EQ(c.label->font().family(), QStringLiteral("Tinos"));
        // The label's font only repeats the family that was asked for. QFontInfo tells which one
        // was really found, so a silent fallback to another font fails here.
        EXPECT_EQ(QFontInfo(c.label->font()).family(), QStringLiteral("Tinos"));
        EXPECT_EQ(c.label->font().pointSizeF(), c.size);
        EXPECT_FALSE(c.label->font().bold());
    }
    // The glyph keeps its whole width, and ends before the title begins.
    EXPECT_LE(dialog->logoLabel()->geometry().right(), 160);
    QAbstractButton* close = dialog->closeAction().button();
    EXPECT_EQ(close->geometry(), QRect(200, 280, 100, 30));
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close About Varneldoc Rezidevuv"));
    EXPECT_EQ(dialog->closeAction().code(), 420);

    const QImage grab = box.grab().toImage();
    grab.save(QDir::temp().filePath(QStringLiteral("varnel-dialogs-about.png")));
    const auto darkIn = [&](const QRect& box) {
        // A label may reach past the window: the title starts at 160 and is at least 400 wide, so
        // it ends near 560 in a window of 500. The part outside is cut off to keep pixel() within
        // the image.
        const QRect r = box & grab.rect();
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(grab.pixel(x, y)) < 80;
        return dark;
    };
    // Dark pixels prove that glyphs were really painted, which a label's text and position alone
    // do not show.
    EXPECT_GT(darkIn(dialog->logoLabel()->geometry()), 200);
    EXPECT_GT(darkIn(dialog->titleLabel()->geometry()), 100);

    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    // Opening and closing the dialog must leave the package unmodified and, below, the settings
    // file the same byte for byte.
    EXPECT_FALSE(program.pack()->opMan()->isModified());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(settingsFile.readAll(), settingsBefore);
}

} // namespace
} // namespace varnel::testing
