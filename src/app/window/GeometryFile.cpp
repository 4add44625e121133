/*
 * Writes a text file that tells where the window's controls, book pages, open lists, menus and
 * question boxes lie on the screen, one tab-separated line each. A window refresh, a change to a
 * top-level window or a wheel turn calls schedule, which folds a burst of such calls into one
 * write from the event loop. The write lets pending layouts settle, collects the lines and
 * replaces the file. The lines come from a Walk over the element tree under the window's guard.
 * What the walk gathers on its way, list rows and menu codes, is used only at its end, so the
 * popups have to come last.
 */
#include "window/GeometryFile.h"

#include "files/FX_FileChooserDialog.h"
#include "window/FX_VarnelFX.h"

#include "FxGuard.h"
#include "controls/FX_AbsAction.h"
#include "controls/FX_AbsAppDialog.h"
#include "controls/FX_AppBookPanel.h"

#include "base/Loggers.h"
#include "doc/CoreBook.h"
#include "doc/CorePage.h"
#include "file/FileManager.h"
#include "geom/MatrixStack.h"
#include "geom/RectDouble.h"
#include "ui/AbsAppPackagePanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace varnel {

namespace {

using Lines = std::vector<GeometryFile::Line>;

QRect onScreen(const QWidget& widget, const QRect& local)
{
    return QRect(widget.mapToGlobal(local.topLeft()), local.size());
}

// Drops the mnemonic mark, so "&File" is listed as "File", as the user sees it.
QString shownText(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The rows of a list that the list's viewport shows.
void addRows(const QAbstractItemView& view, Lines& out)
{
    // A combo box's list is invisible until it is opened, so a closed one adds no rows.
    if (!view.isVisible() || !view.model())
        return;
    const QWidget& port = *view.viewport();
    const QRect shown = port.rect();
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        const QModelIndex index = view.model()->index(row, 0);
        // Clipped to the viewport: in one 100 pixels high, a row at y 90 with height 20 is listed
        // with height 10, and a row scrolled out is left out.
        const QRect r = view.visualRect(index).intersected(shown);
        if (!r.isEmpty())
            out.push_back({ index.data().toString(), 0, 0, onScreen(port, r) });
    }
}

// Walks the element tree in its order, writing each element whose widget shows.
class Walk {
public:
    explicit Walk(Lines& out)
        : out_(out)
    {
    }

    void element(const AbsAppElement& e)
    {
        // A hidden element gets no line of its own, but the walk still takes its menu code and
        // goes on to its children.
        if (QWidget* w = widgetOf(e); w && w->isVisible()) {
            const auto* action = dynamic_cast<const FX_AbsAction*>(&e);
            out_.push_back({ e.name(), e.code(), action ? action->level() : 0, onScreen(*w, w->rect()) });
            if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
                addRows(*view, lists_);
            if (const auto* combo = qobject_cast<const QComboBox*>(w))
                addRows(*combo->view(), lists_);
        }
        // Outside the visibility test on purpose of use: a command's button may show nowhere while
        // its menu item is open.
        if (const auto* button = dynamic_cast<const FX_AbsButtonAction*>(&e); button && button->menuItem())
            menuCodes_.insert(button->menuItem(), button->code());
        children(e);
    }

    // Opened on top of the window: lists, then menus and question boxes.
    void popups()
    {
        // Kept apart until now so that the rows follow the elements they lie over.
        out_.insert(out_.end(), lists_.begin(), lists_.end());
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (auto* menu = qobject_cast<QMenu*>(top)) {
                // An action that no walked command owns gets code 0, the default of the hash
                // lookup.
                for (QAction* a : menu->actions())
                    if (a->isVisible() && !a->isSeparator())
                        out_.push_back({ shownText(a->text()), menuCodes_.value(a), 0,
                            onScreen(*menu, menu->actionGeometry(a)) });
            } else if (auto* box = qobject_cast<QMessageBox*>(top)) {
                for (QAbstractButton* b : box->buttons())
                    if (b->isVisible())
                        out_.push_back({ shownText(b->text()), 0, 0, onScreen(*b, b->rect()) });
            }
        }
    }

    void menuBar(const QMenuBar& bar)
    {
        if (!bar.isVisible())
            return;
        for (QAction* a : bar.actions())
            if (a->isVisible())
                out_.push_back({ shownText(a->text()), 0, 0, onScreen(bar, bar.actionGeometry(a)) });
    }

private:
    // The first kind that fits decides the widget. An owner whose node is null falls through to
    // the control test, and an element of none of these kinds has no widget and so no line.
    static QWidget* widgetOf(const AbsAppElement& e)
    {
        if (const auto* host = dynamic_cast<const FX_WindowHostI*>(&e))
            return host->mainWindowWidget();
        if (const auto* dialog = dynamic_cast<const FX_AbsAppDialog*>(&e))
            return dialog->stage();
        if (const auto* owner = dynamic_cast<const FxNodeOwner*>(&e); owner && owner->fxNode())
            return owner->fxNode();
        if (const auto* control = dynamic_cast<const FxControlElement*>(&e))
            return control->fxControl();
        return nullptr;
    }

    void children(const AbsAppElement& e)
    {
        // The special kinds are tested before the general composite, and only one branch runs: a
        // book panel gives its canvas and two scroll bars, not its child list.
        if (const auto* root = dynamic_cast<const AbsAppRootPanel*>(&e)) {
            for (const auto& pack : root->packagePanels())
                element(*pack);
        } else if (const auto* pack = dynamic_cast<const AbsAppPackagePanel*>(&e)) {
            for (const auto& book : pack->bookPanels())
                element(*book);
        } else if (const auto* book = dynamic_cast<const FX_AppBookPanel*>(&e)) {
            canvas(*book);
            element(book->xAppScrollBar());
            element(book->yAppScrollBar());
        } else if (const auto* composite = dynamic_cast<const AbsAppComposite*>(&e)) {
            for (const auto& child : composite->children())
                element(*child);
        }
    }

    // The canvas, then each page of its book the view shows there.
    void canvas(const FX_AppBookPanel& panel)
    {
        FX_VnlCanvas* canvas = panel.canvas();
        if (!canvas || !canvas->isVisible())
            return;
        out_.push_back({ QStringLiteral("Canvas"), 0, 0, onScreen(*canvas, canvas->rect()) });
        CoreBook* book = panel.book();
        if (!book)
            return;
        const auto pages = book->pages();
        for (qsizetype i = 0; i < pages.size(); ++i) {
            CorePage& page = *pages[i];
            auto stack = page.stackDispYesRotation();
            const auto size = page.rect();
            if (!stack || !size)
                continue;
            // The page's transform has to be on the stack before the corners are mapped through
            // it.
            page.setTransformChild(*stack);
            const auto a = stack->point(0.0, 0.0);
            const auto b = stack->point(size->w(), size->h());
            // Min and max put the corners in order when the transform swaps them. The 1 comes off
            // because QRect's second point is inclusive: x from 10.4 to 110.6 rounds to 10 and
            // 111, giving left 10, right 110 and width 101.
            const QRect r(QPoint(int(std::lround(std::min(a->x(), b->x()))), int(std::lround(std::min(a->y(), b->y())))),
                QPoint(int(std::lround(std::max(a->x(), b->x()))) - 1, int(std::lround(std::max(a->y(), b->y()))) - 1));
            // A page partly in view is listed with its whole rectangle, not clipped as list rows
            // are.
            if (r.intersects(canvas->rect()))
                out_.push_back({ QStringLiteral("Page %1").arg(i + 1), 0, 0, onScreen(*canvas, r) });
        }
    }

    Lines& out_;
    Lines lists_;
    QHash<const QAction*, int32_t> menuCodes_;
};

} // namespace

// Null when the variable is unset or empty; the window's refresh then skips the file.
std::unique_ptr<GeometryFile> GeometryFile::fromEnvironment(FX_VarnelFX& window)
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty())
        return nullptr;
    return std::make_unique<GeometryFile>(window, path);
}

GeometryFile::GeometryFile(FX_VarnelFX& window, QString path)
    : window_(window)
    , path_(std::move(path))
{
    // On the application object, the filter sees events of all the widgets, dialogs and menus
    // included.
    qApp->installEventFilter(this);
}

GeometryFile::~GeometryFile() = default;

void GeometryFile::schedule()
{
    if (pending_)
        return;
    pending_ = true;
    // With this object as context, a write still waiting is dropped when the object is destroyed.
    QTimer::singleShot(0, this, [this] {
        fxGuarded("geometry file", [&] {
            // Cleared before the write, so a change during it can schedule another, and a failed
            // write does not block later ones.
            pending_ = false;
            write();
        });
    });
}

bool GeometryFile::write()
{
    // The layouts a refresh asked for first: the rectangles are those the screen will show.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QString text;
    for (const Line& line : lines())
        text += lineText(line);
    // QSaveFile puts the new content in place only at commit, so a reader never meets half a file
    // and a failure leaves the old one.
    QSaveFile file(path_);
    const QByteArray bytes = text.toUtf8();
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written && !failed_)
        AbsLogger::logUserAndFile(codes::E123);
    // Once set it stays set: only the first failure is logged, even if writes succeed in between.
    failed_ = failed_ || !written;
    return written;
}

std::vector<GeometryFile::Line> GeometryFile::lines() const
{
    const std::lock_guard guard(window_.uiGuard());
    Lines out;
    Walk walk(out);
    walk.element(window_);
    // Their buttons show nowhere; their menu items take their codes.
    for (const auto& command : window_.menuOnlyCommands())
        walk.element(*command);
    // The chooser holds its controls itself, outside the element lists; one not made yet shows
    // nothing and is not made for this.
    if (auto* chooser = window_.files() ? dynamic_cast<const FX_FileChooserDialog*>(window_.files()->madeDialog()) : nullptr) {
        walk.element(*chooser);
        for (const AbsAppElement* control : std::initializer_list<const AbsAppElement*> { &chooser->folderField(),
                 &chooser->upFolder(), &chooser->fileList(), &chooser->recentFiles(), &chooser->recentDirectories(),
                 &chooser->selectedFileField(), &chooser->autoOpen(), &chooser->okay(), &chooser->cancel() })
            walk.element(*control);
    }
    if (const QMenuBar* bar = window_.menuBar())
        walk.menuBar(*bar);
    walk.popups();
    return out;
}

QString GeometryFile::lineText(const Line& line)
{
    QString name = line.name;
    // A tab or line break in a name would shift the fields or split the line, so each becomes a
    // space.
    for (const QChar breaking : { QLatin1Char('\t'), QLatin1Char('\n'), QLatin1Char('\r') })
        name.replace(breaking, QLatin1Char(' '));
    const QRect& r = line.rect;
    const QChar tab = QLatin1Char('\t');
    return name + tab + QString::number(line.code) + tab + QString::number(line.level) + tab + QString::number(r.x())
        + tab + QString::number(r.y()) + tab + QString::number(r.width()) + tab + QString::number(r.height())
        + QLatin1Char('\n');
}

bool GeometryFile::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        // Only top-level widgets count here; child widgets move and resize in numbers during a
        // layout.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            schedule();
        break;
    case QEvent::Wheel:
        // A wheel turn pans the view with no refresh: the pages move.
        schedule();
        break;
    default:
        break;
    }
    // The event is only watched; false lets it go on to its receiver.
    return false;
}

} // namespace varnel
