#pragma once

#include "common/FakeFontManager.h"
#include "common/StandInBlocks.h"

#include "base/Loggers.h"
#include "doc/CheckBox.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "expr/Value.h"
#include "geom/FrameBoundary.h"
#include "style/GraphStyle.h"

#include <QStringList>

#include <memory>

namespace varnel::testing {

// Keeps the code of every entry that reaches the user log while it is installed.
class LoggedCodes final {
public:
    LoggedCodes()
        : recorder_(std::make_shared<Recorder>())
    {
        AbsLogger::setUserLogger(recorder_);
    }
    ~LoggedCodes() { AbsLogger::setUserLogger(nullptr); }
    LoggedCodes(const LoggedCodes&) = delete;
    LoggedCodes& operator=(const LoggedCodes&) = delete;

    const QStringList& codes() const { return recorder_->codes; }
    void clear() { recorder_->codes.clear(); }

private:
    class Recorder final : public AbsLogger {
    public:
        QStringList codes;
        bool isOn() const override { return true; }
        void logln(const QString& text) override { codes << text.left(4); }
        QString shortName() const override { return QStringLiteral("Recorder"); }
    };
    std::shared_ptr<Recorder> recorder_;
};

// A package of one book whose first page is shown in a stand-in panel (dpp 1, zoom 1), so parts
// on it paint, repaint and find their book and package.
struct ShownPage {
    StandInPanel panel;
    std::shared_ptr<CorePackage> pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    std::shared_ptr<CoreBook> book = pack->books().first();
    std::shared_ptr<CorePage> page = book->pages().first();
    std::shared_ptr<StandInBlock> adapter = StandInBlock::make(QStringLiteral("Adapter"), 0, 0, 4000, 4000);

    ShownPage()
    {
        adapter->root = true;
        adapter->panel = &panel;
        adapter->add(page);
    }
    ~ShownPage()
    {
        // Every holder leaves the registry before it dies.
        pack->removeYourExp(*pack);
    }

    // On the page and registered with the package.
    template <class P> std::shared_ptr<P> place(std::shared_ptr<P> part)
    {
        page->add(part);
        part->addYourExp(*pack);
        return part;
    }
};

// A check box framed over (x, y)-(x2, y2), its graph style left to the book.
inline std::shared_ptr<CheckBox> checkBox(const QString& name, std::shared_ptr<DataType> value, double x = 10,
                                          double y = 10, double x2 = 30, double y2 = 30)
{
    auto box = std::make_shared<CheckBox>();
    box->boundary(FrameBoundary::make(box.get(), RectBoundary::make(box.get(), x, y, x2, y2)));
    box->graphStyle(GraphStyle::inheritGraphStyle());
    box->identifier(QStringLiteral("check-") + name);
    box->name(name);
    box->value(std::move(value));
    return box;
}

inline std::shared_ptr<DataType> expression(const char* source)
{
    return Expression::make(QString::fromLatin1(source));
}

} // namespace varnel::testing
