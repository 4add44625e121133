/*
 * Connects the paging buttons, the scroll-direction toggle, the page fields and the Columns
 * spinner to the owner window's UserActions facade, which is looked up again on each use. A click
 * travels down through run, which calls the facade method it is given as a member pointer; a
 * refresh travels back up, with updateUI reading the facade's state into the widget. The six
 * paging classes take their bodies from one macro and differ in label, command and query. Buttons
 * and toggle compare the direction with the same text, so the set on show and the toggle's icon
 * agree.
 */
#include "commands/NavigationCommands.h"

#include "controls/FX_Icons.h"

#include "ui/AbsAppMainWindow.h"
#include "ui/UserActions.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <algorithm>

namespace varnel {
namespace {

const QString& vert()
{
    static const QString text = QStringLiteral("vert");
    return text;
}

// Whether a page view (not the whole-book view) shows the active book.
bool paged(const FX_AbsAction& action, const UserActions* ua)
{
    // A true result also proves that ua is not null; updateNavigation and the toggle's updateUI
    // rely on this when they use the pointer without a test of their own.
    return action.bookOpen() && ua && ua->isPageMode();
}

} // namespace

// --- the paging commands ---

UserActions* FX_AbsPageAction::facade() const
{
    return userActionsOf(owner());
}

void FX_AbsPageAction::run(void (UserActions::*command)())
{
    if (UserActions* ua = facade())
        (ua->*command)();
}

void FX_AbsPageAction::updateNavigation(bool (UserActions::*can)() const)
{
    const UserActions* ua = facade();
    // Level 0 with "horz" compares true with true and shows; level 0 with "vert" compares true
    // with false and hides; level 1 with "vert" compares false with false and shows. paged has to
    // stay on the left, because it keeps a null ua from being used.
    const bool shown = paged(*this, ua) && (level() == 0) == (ua->pageScrollDirection() != vert());
    setEnabled(shown && (ua->*can)());
    // Equality means a mismatch here: hidden while it should show, or not hidden while it should
    // not. isHidden is asked rather than isVisible, which is also false while a parent is not on
    // screen and would make this write again on such a refresh.
    if (QAbstractButton* b = button(); b && b->isHidden() == shown)
        b->setVisible(shown);
}

// The constructor stores the orientation as the level, which updateNavigation reads back, so it
// must be set before the first refresh. It also uses button() at once, so the base constructor has
// to have made the button by then. The size policy is copied, changed and set back because Qt
// returns it by value.
#define VARNEL_PAGE_NAVIGATION(Class, text, command, query)                                                      \
    Class::Class(AbsAppMainWindow* owner, std::shared_ptr<FX_ImageView> icon, int32_t orientation)                \
        : FX_AbsPageAction(owner, QStringLiteral(text), std::move(icon), commandId, QStringLiteral(text))         \
    {                                                                                                            \
        level(orientation);                                                                                      \
        QSizePolicy keepPlace = button()->sizePolicy();                                                          \
        keepPlace.setRetainSizeWhenHidden(true);                                                                 \
        button()->setSizePolicy(keepPlace);                                                                      \
    }                                                                                                            \
    void Class::myActionPerformed(const FxActionEvent&) { run(&UserActions::command); }                          \
    void Class::updateUI() { updateNavigation(&UserActions::query); }

// The query only feeds the enabled state of the last refresh; the command itself runs without
// asking it again.
VARNEL_PAGE_NAVIGATION(FX_PageFirstAction, "Page First", pageFirstAction, canPageFirst)
VARNEL_PAGE_NAVIGATION(FX_PageLeftAction, "Page Left", pageLeftAction, canPageLeft)
VARNEL_PAGE_NAVIGATION(FX_PageMinLeftAction, "Page Min Left", pageMinLeftAction, canPageLeftMin)
VARNEL_PAGE_NAVIGATION(FX_PageMinRightAction, "Page Min Right", pageMinRightAction, canPageRight)
VARNEL_PAGE_NAVIGATION(FX_PageRightAction, "Page Right", pageRightAction, canPageRight)
VARNEL_PAGE_NAVIGATION(FX_PageLastAction, "Page Last", pageLastAction, canPageLast)
#undef VARNEL_PAGE_NAVIGATION

std::vector<std::shared_ptr<FX_AbsPageAction>> makePageNavigationSet(AbsAppMainWindow* owner, int32_t orientation)
{
    // Any orientation other than 0 takes the column's pictures, in line with the level() == 0 test
    // in updateNavigation. With orientation 1 the Left command gets "Up25.gif" and still runs
    // pageLeftAction.
    const bool row = orientation == 0;
    const auto icon = [row](const char* across, const char* down) {
        return FX_Icons::iconOrEmpty(QString::fromLatin1(row ? across : down));
    };
    return {
        std::make_shared<FX_PageFirstAction>(owner, icon("LeftDouble25.gif", "UpDouble25.gif"), orientation),
        std::make_shared<FX_PageLeftAction>(owner, icon("Left25.gif", "Up25.gif"), orientation),
        std::make_shared<FX_PageMinLeftAction>(owner, icon("LeftMin25.gif", "UpMin25.gif"), orientation),
        std::make_shared<FX_PageMinRightAction>(owner, icon("RightMin25.gif", "DownMin25.gif"), orientation),
        std::make_shared<FX_PageRightAction>(owner, icon("Right25.gif", "Down25.gif"), orientation),
        std::make_shared<FX_PageLastAction>(owner, icon("RightDouble25.gif", "DownDouble25.gif"), orientation),
    };
}

// --- the scroll-direction toggle ---

FX_PageScrollDirectionAction::FX_PageScrollDirectionAction(AbsAppMainWindow* owner)
    : FX_AbsPageAction(owner, QStringLiteral("Page Scroll Direction"), FX_ImageView::empty(), commandId,
        QStringLiteral("Page Scroll Direction"))
{
}

void FX_PageScrollDirectionAction::myActionPerformed(const FxActionEvent&)
{
    // The operation leaves a direction other than "horz" and "vert" as the file has it.
    run(&UserActions::pageScrollDirectionAction);
}

void FX_PageScrollDirectionAction::updateUI()
{
    // Unlike the paging buttons, the toggle is not hidden outside the page views: it is disabled
    // and shows a blank picture. That case is tested first because ua may be null in it.
    const UserActions* ua = facade();
    const bool on = paged(*this, ua);
    setEnabled(on);
    if (!on)
        showIcon(QStringLiteral("BlankIcon17.gif"));
    else if (ua->pageScrollDirection() == vert())
        showIcon(QStringLiteral("PageScrollVert25.gif"));
    else
        showIcon(QStringLiteral("PageScrollHorz25.gif"));
}

void FX_PageScrollDirectionAction::showIcon(const QString& file)
{
    QAbstractButton* b = button();
    if (!b || file == shownIcon_)
        return;
    // Noted before the picture is looked up, so a file that gives a null picture is not looked up
    // again on the next refresh.
    shownIcon_ = file;
    const QPixmap& picture = FX_Icons::iconOrEmpty(file)->imageView();
    b->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    // Icon sizes count in device-independent units: a 50 by 50 pixmap with a device pixel ratio of
    // 2 gives 25 by 25. A null picture leaves the earlier size in place.
    if (!picture.isNull())
        b->setIconSize(picture.deviceIndependentSize().toSize());
}

// --- the page fields ---

FX_AbsPageNum::FX_AbsPageNum(AbsAppMainWindow* owner, const QString& name, int32_t code)
    : FX_ReadOnlyTextField(owner, name, code, name)
{
}

UserActions* FX_AbsPageNum::facade() const
{
    return userActionsOf(owner());
}

void FX_AbsPageNum::show(std::optional<int32_t> number)
{
    QLineEdit* field = textField();
    const QString text = number ? QString::number(*number) : QString();
    field->setEnabled(number.has_value());
    // Setting equal text again would still move the cursor to the end and drop the user's
    // selection, which someone may be about to copy.
    if (field->text() != text)
        field->setText(text);
    if (!field->isReadOnly())
        field->setReadOnly(true);
}

FX_PageFromText::FX_PageFromText(AbsAppMainWindow* owner)
    : FX_AbsPageNum(owner, QStringLiteral("Page From"), commandId)
{
}

void FX_PageFromText::updateUI()
{
    const UserActions* ua = facade();
    // The facade counts the first page from 0, so one is added, while FX_PageToText shows pageTo()
    // as it comes. With the fourth and fifth pages in view, pageFrom() is 3 and shows as 4, and
    // pageTo() is 5 and shows as 5.
    show(bookOpen() && ua ? std::optional(ua->pageFrom() + 1) : std::nullopt);
}

FX_PageToText::FX_PageToText(AbsAppMainWindow* owner)
    : FX_AbsPageNum(owner, QStringLiteral("To"), commandId)
{
}

void FX_PageToText::updateUI()
{
    const UserActions* ua = facade();
    show(bookOpen() && ua ? std::optional(ua->pageTo()) : std::nullopt);
}

FX_TotalPagesText::FX_TotalPagesText(AbsAppMainWindow* owner)
    : FX_AbsPageNum(owner, QStringLiteral("Total Pages"), commandId)
{
}

void FX_TotalPagesText::updateUI()
{
    const UserActions* ua = facade();
    // A total of 0 is still a number, so it shows as "0" in an enabled field; only a missing
    // facade or book empties it.
    show(bookOpen() && ua ? std::optional(ua->pageTotal()) : std::nullopt);
}

// --- the Columns spinner ---

FX_NumOfRowsSpinner::FX_NumOfRowsSpinner(AbsAppMainWindow* owner)
    : FX_AbsSpinner(owner, commandId)
{
}

void FX_NumOfRowsSpinner::changed(int32_t, int32_t newValue)
{
    // The facade call takes an argument and the spinner is no FX_AbsPageAction, so it looks the
    // facade up itself instead of going through run.
    if (UserActions* ua = userActionsOf(owner()); ua && bookOpen())
        ua->numOfRowsAction(newValue);
}

void FX_NumOfRowsSpinner::updateUI()
{
    const UserActions* ua = userActionsOf(owner());
    // Returns without a write, so the spinner keeps the last number it showed once the book is
    // closed.
    if (!ua || !bookOpen())
        return;
    const int32_t shown = std::clamp(ua->numOfRowsUI(), int32_t(1), int32_t(1024));
    // Compares the clamped number, not the stored one: with 2000 stored, 1024 meets 1024 and
    // nothing is written on later refreshes. A stored 0 shows as 1.
    if (shown != value())
        setValueQuietly(shown);
}

} // namespace varnel
