#pragma once

#include "common/RecordCodes.h"

#include "controls/FX_AppBookPanel.h"
#include "controls/FX_AppPackagePanel.h"
#include "controls/FX_AppRootPanel.h"
#include "window/FX_VarnelFX.h"
#include "window/VarnelFX.h"

#include "VnlFxFactory.h"
#include "base/FileDesc.h"
#include "base/VarnelSettings.h"
#include "base/VnlFileSystem.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "file/PackageBuilder.h"
#include "geom/MatrixStack.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace varnel::testing {

// A fresh home folder for one start of the program: HOME points there and the folder layout is
// taken anew; the previous home comes back when the folder goes.
class FreshHome final {
public:
    FreshHome()
        : previous_(qgetenv("HOME"))
    {
        qputenv("HOME", dir_.path().toLocal8Bit());
        VnlFileSystem::resetForTesting();
    }
    ~FreshHome()
    {
        qputenv("HOME", previous_);
        VnlFileSystem::resetForTesting();
    }
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;

    QString path() const { return dir_.path(); }
    // Writes the settings file (its folder made first) after the caller set the fields.
    void writeSettings(const std::function<void(VarnelSettings&)>& set) const
    {
        QDir().mkpath(VnlFileSystem::appDir());
        VarnelSettings settings;
        set(settings);
        settings.writer().writeToFile();
    }
    // The settings file read back.
    std::unique_ptr<VarnelSettings> readSettings() const
    {
        auto settings = std::make_unique<VarnelSettings>();
        settings->read();
        return settings;
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// The program started for real in its own home folder, with the user log recorded; its death is
// the window's teardown.
struct Program {
    explicit Program(const std::function<void(VarnelSettings&)>& settings = {})
        : Program(std::make_shared<FreshHome>(), settings)
    {
    }
    // Started again in a home an earlier start used.
    Program(std::shared_ptr<FreshHome> inHome, const std::function<void(VarnelSettings&)>& settings)
        : sharedHome(std::move(inHome))
        , home(*sharedHome)
    {
        if (settings)
            home.writeSettings(settings);
        fx = std::make_unique<VarnelFX>();
        fx->start();
    }
    ~Program() { fx.reset(); }

    FX_VarnelFX& window() const { return *fx->mainWindow(); }
    QMainWindow& stage() const { return *window().stage(); }
    FX_AppRootPanel& root() const { return *window().appRootPanel(); }
    FX_AppPackagePanel* pack() const { return dynamic_cast<FX_AppPackagePanel*>(root().activePackagePanel()); }
    FX_AppBookPanel* bookPanel() const { return dynamic_cast<FX_AppBookPanel*>(root().activeBookPanel()); }
    // Lets queued work (posted paints, ticks) run.
    static void settle() { QCoreApplication::processEvents(); }

    std::shared_ptr<FreshHome> sharedHome;
    FreshHome& home;
    RecordCodes codes;
    std::unique_ptr<VarnelFX> fx;
};

// Picks the item of that text in the window's menu, as a click on it does; false when the item
// is missing or disabled.
inline bool pickMenuItem(const Program& program, const QString& menu, const QString& item)
{
    QMenu* m = program.window().menu(menu);
    if (!m)
        return false;
    for (QAction* a : m->actions())
        if (a->text() == item) {
            if (!a->isEnabled())
                return false;
            a->trigger();
            return true;
        }
    return false;
}

// A package of books (name, pages) saved as a document file in a folder of its own.
struct SavedPackage {
    struct Book {
        QString name;
        int pages = 1;
    };
    explicit SavedPackage(const std::vector<Book>& books)
        : package(CorePackage::newPackage(std::make_shared<VnlFxFactory>()))
        , path(dir.filePath(QStringLiteral("doc.vnl")))
    {
        for (size_t b = 0; b < books.size(); ++b) {
            auto book = b == 0 ? package->books().first() : CoreBook::brandNew();
            book->name(books[b].name);
            if (b > 0)
                package->add(book);
            while (book->pages().size() < books[b].pages)
                book->addNewPage();
        }
        PackageBuilder builder(package, FileDesc::newDesc(path), true);
        saved = builder.saveToFileZip(FileDesc::newDesc(path));
    }

    QTemporaryDir dir;
    std::shared_ptr<CorePackage> package;
    QString path;
    bool saved = false;
};

// The settings that open the file at start.
inline std::function<void(VarnelSettings&)> autoOpening(const QString& file)
{
    return [file](VarnelSettings& s) {
        s.autoOpen = true;
        if (!file.isEmpty())
            s.recentFiles = QStringList{ file };
    };
}

// Runs the event loop from the step until the program ends it; a refused exit ends it with 99
// after a while.
inline int execUntilExit(const std::function<void()>& then)
{
    QTimer refused;
    refused.setSingleShot(true);
    QObject::connect(&refused, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    refused.start(20000);
    QTimer::singleShot(0, then);
    return QApplication::exec();
}

// A grab of the stage kept as a PNG in the temporary folder, for a person to look at.
inline QImage keepGrab(QMainWindow& stage, const QString& name)
{
    const QImage image = stage.grab().toImage();
    image.save(QDir::temp().filePath(name));
    return image;
}

// Where a point of a page (its own coordinates) is shown on the canvas, to the pixel.
inline QPoint canvasPointOf(CorePage& page, double x, double y)
{
    auto stack = page.stackDispYesRotation();
    page.setTransformChild(*stack);
    const auto d = stack->point(x, y);
    return QPoint(int(std::lround(d->x())), int(std::lround(d->y())));
}

// A double click on the widget as the window system delivers it: press, release, double-click
// event, release, 100 ms apart by the stamp, which then moves on past any double-click interval
// (QTest stamps its events too far apart to count as one click).
inline void sendDoubleClick(QWidget& target, QPoint at, quint64& stamp)
{
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
             QEvent::MouseButtonRelease }) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(target.mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(stamp += 100);
        QCoreApplication::sendEvent(&target, &event);
    }
    stamp += 10000;
}

// Pixels darker than mid-grey in the rectangle.
inline int inkIn(const QImage& image, const QRect& area)
{
    int n = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace varnel::testing
