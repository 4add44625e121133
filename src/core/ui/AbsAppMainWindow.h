#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

class QObject;

namespace varnel {

class AbsAppRootPanel;
class AbsPlatformFactory;
class BookAdapter;
class FileManagerI;
class CorePackage;
class TextSelection;
class Ticker;
class UserActionsI;

// The main window's design-aid switches, each flipped by its toggle command.
struct DesignAids {
    bool outline = false;      // parts painted with an outline one display unit outside them
    bool partGuidline = false; // part guides shown
    bool paragMarker = false;  // paragraph markers shown
    bool chainLinks = false;   // chain links painted
};

// A position and size in screen pixels, for the user-event recorder's window record.
struct WindowGeometry {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

// The main window as the core sees it: only what core objects ask of it. The interface layer
// carries it out; core tests use fakes.
//
// It owns the caret ticker and the object its ticks are posted to: a tick still queued when the
// window goes dies with it unrun, and the teardown stops and joins the ticker before anything else.
class AbsAppMainWindow {
public:
    AbsAppMainWindow();
    virtual ~AbsAppMainWindow();
    AbsAppMainWindow(const AbsAppMainWindow&) = delete;
    AbsAppMainWindow& operator=(const AbsAppMainWindow&) = delete;

    // True when the window has its root panel and that panel holds at least one open package
    // panel; false otherwise, also before the root panel exists. Changes nothing.
    virtual bool bookOpen() const = 0;
    // Refreshes the whole window: title, every command's enabled state and shown value, the
    // console and the window menu.
    virtual void updateUI() = 0;
    // While a hold lives, a refresh asked of the window waits; the last hold to end runs it
    // once, however many were asked meanwhile, and none when none was. A typed key's edit and
    // its dispatch each ask for one, and one is what the key needs.
    class RefreshHold {
    public:
        explicit RefreshHold(AbsAppMainWindow& window);
        ~RefreshHold();
        RefreshHold(const RefreshHold&) = delete;
        RefreshHold& operator=(const RefreshHold&) = delete;

    private:
        AbsAppMainWindow& window_;
        int exceptions_;
    };
    // Whether a refresh asked now is to wait for the holds to end; it is then noted as asked.
    // A window's updateUI asks this first.
    bool refreshWaits();
    // The refresh after a key-driven action (a text field's Enter, a console value pick):
    // updateUI, then one "Action" record with the key record's id and time, the command id, the
    // text and the level.
    virtual void updateWin(int32_t eventId, int64_t time, int32_t commandId, const QString& text, int32_t level);
    // The window's one user-action facade, through which the input surfaces hand on every
    // pointer and key event; none while the window has none (nothing is then handed on).
    virtual UserActionsI* userActions() { return nullptr; }
    // Whether the top-level window is showing.
    virtual bool showing() const { return false; }
    // The active adapter of the active package's active book panel; none without one.
    virtual BookAdapter* activeAdapter() const { return nullptr; }
    // The chooser and the file commands on the packages; none until the window has one (the
    // file commands then do nothing).
    virtual FileManagerI* fileManager() const { return nullptr; }
    // The root panel holding the open packages; none before it is built.
    virtual AbsAppRootPanel* rootPanel() const { return nullptr; }
    // The package of the active package panel; none while no package is open.
    CorePackage* activePack() const;
    // A new platform factory for a package about to be read or made (the core cannot name the
    // interface layer's); none where the window has none.
    virtual std::shared_ptr<AbsPlatformFactory> newPlatformFactory() const { return nullptr; }
    // Ends the program: the window's settings are stored, it hides, the ticker stops and the
    // application quits with 0. Asks nothing: a caller that must ask about unsaved changes has
    // done so. Nothing where the window has no program to end.
    virtual void exitApp() {}
    // Lays out the window's centre now (the toolkit would do it on its next pass), so that a
    // canvas just put there has its real size before a fit reads it.
    virtual void layoutCentreNow() {}
    // --- what the recorder's window record reads; zeros until the interface layer answers ---
    virtual WindowGeometry windowGeometry() const { return {}; }
    virtual WindowGeometry rootGeometry() const { return {}; }
    // The active book panel's layout as ten name-value pairs, in this order: "CW", "CH" (canvas),
    // "tab_W", "tab_H" (the tab pane with two books or more, else the book panel), "bookPanel_W",
    // "bookPanel_H", "xBar_W", "xBar_H", "yBar_W", "yBar_H".
    virtual QList<QPair<QString, double>> fieldsForRecordedTests() const;

    // One caret beat: with a book open, the current state of the active adapter's tool ticks.
    void tick();
    // What the ticker posts, run on the UI thread: a beat only while the window shows and an
    // adapter is active.
    void tickFromTicker();

    // Posts the selection's caret paint to the UI thread, to run after what is queued there; it
    // may be called from any thread. The task holds the selection weakly and paints only while a
    // book is open and the selection lives; it dies unrun with the window.
    void repaintAndPaintCaret(std::weak_ptr<TextSelection> selection);

    // Starts the caret ticker posting to this window, then clears the part-outline, part-guide
    // and preserve-aspect switches.
    virtual void realizeJOM();
    // Stops and joins the ticker. This base's destructor does it; a window that owns more than
    // the core sees calls it first in its own destructor, before its parts go.
    void stopTicker();
    Ticker* ticker() const { return ticker_.get(); }
    // The object posted ticks run in; they die with it.
    QObject* tickContext() const { return tickContext_.get(); }

    // The one re-entrant guard of the user interface, taken on the UI thread only: the key
    // dispatch, the command entry point, start-up and the refresh all hold it, each re-entering
    // it (in that order where one enters another).
    std::recursive_mutex& uiGuard() { return uiGuard_; }

    DesignAids& designAids() { return aids_; }
    const DesignAids& designAids() const { return aids_; }
    bool preserveAspect() const { return preserveAspect_; }
    void preserveAspect(bool on) { preserveAspect_ = on; }

protected:
    // The ticker realizeJOM starts; tests hand it another pause.
    virtual std::unique_ptr<Ticker> newTicker();

private:
    std::recursive_mutex uiGuard_;
    int refreshHolds_ = 0;
    bool refreshAsked_ = false;
    DesignAids aids_;
    bool preserveAspect_ = false;
    std::unique_ptr<QObject> tickContext_;
    // After the context: it is destroyed first.
    std::unique_ptr<Ticker> ticker_;
};

} // namespace varnel
