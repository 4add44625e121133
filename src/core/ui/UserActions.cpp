#include "ui/UserActions.h"

#include "base/FileDesc.h"
#include "doc/CorePackage.h"
#include "file/PackageBuilder.h"
#include "tools/Tool.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/CoreInputEvent.h"
#include "ui/FileManagerI.h"
#include "view/AbsBookView.h"
#include "view/BookAdapter.h"

#include <iterator>
#include <mutex>

namespace varnel {

UserActions* userActionsOf(const AbsAppMainWindow* window)
{
    return window ? dynamic_cast<UserActions*>(const_cast<AbsAppMainWindow*>(window)->userActions()) : nullptr;
}

namespace {

using Query = bool (*)(const Tooltip&, const CoreKeyEvent&);
using Action = void (*)(Tooltip&, const CoreKeyEvent&);

// One binding of a key code (or a run of codes) to the tip: the query that must accept it
// first (none: no test), what the tip does (none: nothing) and whether the window is
// refreshed afterwards. A refused key does nothing and refreshes nothing.
struct KeyBinding {
    int32_t first;
    int32_t last;
    Query query;
    Action action;
    bool refresh;
};

constexpr Query typing = [](const Tooltip& t, const CoreKeyEvent& e) {
    return t.canType() && (e.modifiers & CoreInputEvent::ctrlMask) == 0;
};
constexpr Action typed = [](Tooltip& t, const CoreKeyEvent& e) { t.keyPressed(e.keyChar, e); };
constexpr Query canCopy = [](const Tooltip& t, const CoreKeyEvent&) { return t.canCopy(); };
constexpr Action copy = [](Tooltip& t, const CoreKeyEvent&) { t.copyAction(); };
constexpr Query canCut = [](const Tooltip& t, const CoreKeyEvent&) { return t.canCut(); };
constexpr Action cut = [](Tooltip& t, const CoreKeyEvent&) { t.cutAction(); };
constexpr Query canPaste = [](const Tooltip& t, const CoreKeyEvent&) { return t.canPaste(); };
constexpr Action paste = [](Tooltip& t, const CoreKeyEvent&) { t.pasteAction(); };

// The keys without Ctrl. A code in no row is typed: the tip gets its character (0 for most
// keys the record leaves unmapped) and the window is refreshed.
constexpr KeyBinding plainKeys[] = {
    // printable keys: comma to slash, the digits, semicolon, equals, the letters and brackets,
    // back quote, quote and the exclamation mark's own key
    { 44, 57, typing, typed, true },
    { 59, 59, typing, typed, true },
    { 61, 61, typing, typed, true },
    { 65, 93, typing, typed, true },
    { 192, 192, typing, typed, true },
    { 222, 222, typing, typed, true },
    { 517, 517, typing, typed, true },
    { 10, 10, nullptr, [](Tooltip& t, const CoreKeyEvent& e) { t.enter(e); }, true },
    { 37, 37, [](const Tooltip& t, const CoreKeyEvent&) { return t.canLeftKey(); },
        [](Tooltip& t, const CoreKeyEvent& e) { t.leftKey(e); }, true },
    { 38, 38, [](const Tooltip& t, const CoreKeyEvent&) { return t.canUpKey(); },
        [](Tooltip& t, const CoreKeyEvent& e) { t.upKey(e); }, true },
    { 39, 39, [](const Tooltip& t, const CoreKeyEvent&) { return t.canRightKey(); },
        [](Tooltip& t, const CoreKeyEvent& e) { t.rightKey(e); }, true },
    { 40, 40, [](const Tooltip& t, const CoreKeyEvent&) { return t.canDownKey(); },
        [](Tooltip& t, const CoreKeyEvent& e) { t.downKey(e); }, true },
    { 127, 127, [](const Tooltip& t, const CoreKeyEvent&) { return t.canDelete(); },
        [](Tooltip& t, const CoreKeyEvent&) { t.deleteKey(); }, true },
    { 8, 8, [](const Tooltip& t, const CoreKeyEvent&) { return t.canBackspace(); },
        [](Tooltip& t, const CoreKeyEvent& e) { t.backspace(e); }, true },
    { 33, 33, nullptr, [](Tooltip& t, const CoreKeyEvent& e) { t.pageUpKey(e); }, true },
    { 34, 34, nullptr, [](Tooltip& t, const CoreKeyEvent& e) { t.pageDownKey(e); }, true },
    { 27, 27, nullptr, [](Tooltip& t, const CoreKeyEvent&) { t.escapeAction(); }, true },
    // the keyboard's own copy, paste and cut keys
    { 0xFFCD, 0xFFCD, canCopy, copy, true },
    { 0xFFCF, 0xFFCF, canPaste, paste, true },
    { 0xFFD1, 0xFFD1, canCut, cut, true },
    // F12: the tip's debug dump
    { 123, 123, nullptr, [](Tooltip& t, const CoreKeyEvent&) { t.printToConsole(); }, false },
    // F1, F9, the modifier keys, Caps Lock, F6 to F8: nothing
    { 112, 112, nullptr, nullptr, false },
    { 120, 120, nullptr, nullptr, false },
    { 16, 18, nullptr, nullptr, false },
    { 20, 20, nullptr, nullptr, false },
    { 117, 119, nullptr, nullptr, false },
};
constexpr KeyBinding plainOther { 0, 0, nullptr, typed, true };

// The keys with Ctrl; every other one does nothing. The clipboard keys ask the tip's query
// first, as the facade's clipboard commands do.
constexpr KeyBinding controlKeys[] = {
    { 67, 67, canCopy, copy, true },
    { 85, 85, nullptr, [](Tooltip& t, const CoreKeyEvent&) { t.unselectActiveAction(); }, true },
    { 86, 86, canPaste, paste, true },
    { 88, 88, canCut, cut, true },
};
constexpr KeyBinding controlOther { 0, 0, nullptr, nullptr, false };

template <std::size_t N>
const KeyBinding& bindingFor(const KeyBinding (&table)[N], const KeyBinding& other, int32_t code)
{
    for (const KeyBinding& b : table)
        if (code >= b.first && code <= b.last)
            return b;
    return other;
}

} // namespace

UserActions::UserActions(AbsAppMainWindow& window)
    : window_(window)
    , navigation_(window)
{
}

// --- lookups ---

AbsAppRootPanel* UserActions::rootPanel() const
{
    return window_.rootPanel();
}

AbsAppPackagePanel* UserActions::activePackPanel() const
{
    const AbsAppRootPanel* root = rootPanel();
    return root ? root->activePackagePanel() : nullptr;
}

PackageBuilder* UserActions::packBuilder() const
{
    const AbsAppPackagePanel* panel = activePackPanel();
    return panel ? panel->builder().get() : nullptr;
}

CorePackage* UserActions::activePack() const
{
    const PackageBuilder* builder = packBuilder();
    return builder ? builder->package().get() : nullptr;
}

BookAdapter* UserActions::activeAdapter() const
{
    const AbsAppRootPanel* root = rootPanel();
    return root ? root->activeAdapter() : nullptr;
}

CoreBook* UserActions::activeBook() const
{
    const AbsAppRootPanel* root = rootPanel();
    return root ? root->activeBook() : nullptr;
}

Tool* UserActions::tool() const
{
    const BookAdapter* adapter = activeAdapter();
    return adapter ? dynamic_cast<Tool*>(adapter->tool()) : nullptr;
}

Tooltip* UserActions::tooltip() const
{
    const Tool* t = tool();
    return t ? t->current() : nullptr;
}

bool UserActions::isRootPanelEmpty() const
{
    const AbsAppRootPanel* root = rootPanel();
    return !root || root->count() == 0;
}

bool UserActions::bookOpen() const
{
    return window_.bookOpen();
}

FileManagerI* UserActions::fileManager() const
{
    return window_.fileManager();
}

AbsFontManager* UserActions::fontManager() const
{
    const CorePackage* pack = activePack();
    return pack ? pack->fontManager() : nullptr;
}

AbsAppPackagePanel* UserActions::firstNeedToSaveBuilder() const
{
    const AbsAppRootPanel* root = rootPanel();
    return root ? root->firstNeedToSaveBuilder() : nullptr;
}

// --- packages, books and the window ---

void UserActions::togglePreserveDimension()
{
    window_.preserveAspect(!window_.preserveAspect());
}

void UserActions::exitApp()
{
    window_.exitApp();
}

QString UserActions::windowTitle() const
{
    QString title = QStringLiteral("Varneldoc Rezidevuv");
    const PackageBuilder* builder = packBuilder();
    if (!builder || !builder->package())
        return title;
    if (builder->neverSaved())
        return title + QStringLiteral(" - NEW");
    return title + QStringLiteral(" - ") + (builder->fileDesc() ? builder->fileDesc()->fullPath() : QString());
}

// --- forwarding helpers ---

void UserActions::runIf(bool (Tooltip::*query)() const, void (Tooltip::*command)()) const
{
    Tooltip* tip = tooltip();
    if (!tip || !(tip->*query)())
        return;
    const std::shared_ptr<Tooltip> keep = tip->sharedTip();
    (tip->*command)();
}

void UserActions::toFiles(void (FileManagerI::*command)()) const
{
    if (FileManagerI* files = fileManager())
        (files->*command)();
}

int32_t UserActions::activeViewType() const
{
    const BookAdapter* adapter = activeAdapter();
    const AbsBookView* view = adapter ? adapter->view() : nullptr;
    return view ? view->viewType() : 0;
}

// --- keys ---

void UserActions::keyPressedUA(const CoreKeyEvent& event)
{
    const std::lock_guard guard(window_.uiGuard());
    if (!activeAdapter())
        return;
    if (event.modifiers & CoreInputEvent::ctrlMask)
        processKeyPressedControl(event);
    else
        processKeyPressed(event);
}

namespace {

// Runs the binding on the tip; whether the window is to be refreshed.
bool dispatch(const KeyBinding& binding, Tooltip& tip, const CoreKeyEvent& event)
{
    if (binding.query && !binding.query(tip, event))
        return false;
    const std::shared_ptr<Tooltip> keep = tip.sharedTip();
    if (binding.action)
        binding.action(tip, event);
    return binding.refresh;
}

} // namespace

void UserActions::processKeyPressed(const CoreKeyEvent& event)
{
    Tooltip* tip = tooltip();
    if (!tip)
        return;
    // The edit's refresh and the dispatch's come to one, after both.
    const AbsAppMainWindow::RefreshHold hold(window_);
    if (dispatch(bindingFor(plainKeys, plainOther, event.keyCode), *tip, event))
        window_.updateUI();
}

void UserActions::processKeyPressedControl(const CoreKeyEvent& event)
{
    Tooltip* tip = tooltip();
    if (tip && dispatch(bindingFor(controlKeys, controlOther, event.keyCode), *tip, event))
        window_.updateUI();
}

} // namespace varnel
