#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace varnel {

class AbsAppBookPanel;
class AbsAppMainWindow;
class AbsAppPackagePanel;
class AbsPanOperation;
class AddVnlPackageOperation;
class FileDesc;
class Tooltip;

// The part of the user-action facade that moves views and packages: scroll-bar gestures, the
// re-fit after a resize, the package commands and the design-aid toggles. The main window's
// facade holds one and forwards to it; every call looks up the current state of the active
// adapter's tool, or the window's root panel, afresh and does nothing without one. The package
// commands and the toggles run once through exec and are never recorded.
class NavigationActions final {
public:
    explicit NavigationActions(AbsAppMainWindow& window)
        : window_(window)
    {
    }

    // The current state of the tool of the window's active adapter; none without one.
    Tooltip* tooltip() const;

    // The first change of a scroll-bar gesture: one recorded pan of the active view (code 77 the
    // horizontal bar, any other the vertical one).
    void scroll(int32_t value, int32_t code);
    // A later change of the same gesture moves the pan its first change recorded, unrecorded,
    // but only while that pan is still the undo list's current step; otherwise (the state or
    // the list changed during the gesture) the value counts as a first change.
    void scrollContinue(int32_t value, int32_t code);
    // The unrecorded re-fit of the active view after the window changed width (height).
    void windowResizedWidth();
    void windowResizedHeight();

    // --- packages, each run once ---
    // Opens the file into a new package panel, then writes the recorder's window record with
    // the file's name. The command answers whether the file was read (its builder holds a
    // package); none without a root panel.
    std::shared_ptr<AddVnlPackageOperation> openFileAction(const QString& file);
    // The same for a descriptor; the record carries its base name.
    std::shared_ptr<AddVnlPackageOperation> openFileAction(std::shared_ptr<FileDesc> fileDesc);
    // A brand-new package of one book of one page, shown at once.
    void newPackageAction();
    // Closes the active package.
    void closeCurrentBook();
    // Shows another open package.
    void activatePackPanelAction(AbsAppPackagePanel* panel);
    // Shows another book of the package (its tab chosen): the current state of the package
    // panel's own active view (not the window's) records the change, so it can be undone.
    void activateBookAction(AbsAppPackagePanel* packagePanel, AbsAppBookPanel* bookPanel);

    // --- the design aids of the window, the same for every package ---
    void toggleOutline();
    void toggleParagMarker();
    void togglePartGuide();
    void togglePaintChains();

private:
    static constexpr int32_t horizontalCode = 77;

    std::shared_ptr<AddVnlPackageOperation> open(std::optional<QString> file, std::shared_ptr<FileDesc> fileDesc,
        const QString& recordedName);
    template <class Toggle>
    void toggle();

    AbsAppMainWindow& window_;
    std::weak_ptr<AbsPanOperation> gestureX_;
    std::weak_ptr<AbsPanOperation> gestureY_;
};

} // namespace varnel
