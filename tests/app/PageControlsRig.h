#pragma once

#include "app/AppRig.h"

#include "commands/NavigationCommands.h"

#include "controls/FX_AppToolBar.h"

#include "VnlFxFactory.h"
#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "file/PackageBuilder.h"
#include "style/BookStyle.h"
#include "ui/FileManagerI.h"
#include "ui/UserActions.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

namespace varnel::testing {

// The page controls of the window: the two paging sets (in bars of their own), the toggle, the
// three fields and the spinner; refresh runs their rules.
struct PageControls {
    explicit PageControls(FX_VarnelFX& window)
        : row(makePageNavigationSet(&window, 0))
        , column(makePageNavigationSet(&window, 1))
        , toggle(std::make_shared<FX_PageScrollDirectionAction>(&window))
        , from(std::make_shared<FX_PageFromText>(&window))
        , to(std::make_shared<FX_PageToText>(&window))
        , total(std::make_shared<FX_TotalPagesText>(&window))
        , spinner(std::make_shared<FX_NumOfRowsSpinner>(&window))
    {
        for (const auto& action : row)
            bottom->addButton(action);
        for (const auto& action : column)
            right->addButton(action);
    }

    void refresh() const
    {
        for (const auto& set : { row, column })
            for (const auto& action : set)
                action->updateUI();
        toggle->updateUI();
        for (auto* field : pageFields())
            field->updateUI();
        spinner->updateUI();
    }
    std::vector<FX_AbsPageNum*> pageFields() const { return { from.get(), to.get(), total.get() }; }
    // "From|To|Of".
    QString fields() const
    {
        return from->text() + QLatin1Char('|') + to->text() + QLatin1Char('|') + total->text();
    }
    // "shown", "hidden" or "mixed".
    static std::string shown(const std::vector<std::shared_ptr<FX_AbsPageAction>>& set)
    {
        int visible = 0;
        for (const auto& action : set)
            visible += action->button()->isHidden() ? 0 : 1;
        return visible == 0 ? "hidden" : visible == int(set.size()) ? "shown" : "mixed";
    }
    // One digit per button, First to Last.
    static std::string enabled(const std::vector<std::shared_ptr<FX_AbsPageAction>>& set)
    {
        std::string out;
        for (const auto& action : set)
            out += action->button()->isEnabled() ? '1' : '0';
        return out;
    }

    std::shared_ptr<FX_AppToolBar> bottom = std::make_shared<FX_AppToolBar>(QStringLiteral("Bottom"), Qt::Horizontal);
    std::shared_ptr<FX_AppToolBar> right = std::make_shared<FX_AppToolBar>(QStringLiteral("Right"), Qt::Vertical);
    std::vector<std::shared_ptr<FX_AbsPageAction>> row;
    std::vector<std::shared_ptr<FX_AbsPageAction>> column;
    std::shared_ptr<FX_PageScrollDirectionAction> toggle;
    std::shared_ptr<FX_PageFromText> from;
    std::shared_ptr<FX_PageToText> to;
    std::shared_ptr<FX_TotalPagesText> total;
    std::shared_ptr<FX_NumOfRowsSpinner> spinner;
};

// A book's layout as its style stores it.
struct Look {
    int columns = 1;
    const char* direction = "horz";
    int view = BookStyle::viewBook;
};

// The saved package's books take the looks, in order, and the file is written again.
inline bool restyle(SavedPackage& file, const std::vector<Look>& looks)
{
    const auto books = file.package->books();
    for (size_t i = 0; i < looks.size() && i < size_t(books.size()); ++i)
        books[qsizetype(i)]->bookStyle(BookStyle::newBookStyle(
            looks[i].columns, QString::fromLatin1(looks[i].direction), 18.0, looks[i].view));
    PackageBuilder builder(file.package, FileDesc::newDesc(file.path), true);
    return builder.saveToFileZip(FileDesc::newDesc(file.path));
}

// Save of the active package, as the Save command runs it.
inline void saveInPlace(Program& program)
{
    UserActions& ua = program.window().ua();
    program.window().fileManager()->packagePanelToSave(ua.activePackPanel());
    ua.saveFileAction();
}

// The package a file holds now, read afresh; none when it does not open.
inline std::shared_ptr<CorePackage> reopened(const QString& path)
{
    PackageBuilder builder(nullptr, FileDesc::newDesc(path), false);
    return builder.buildPackageFromVNL(std::make_shared<VnlFxFactory>()) ? builder.package() : nullptr;
}

} // namespace varnel::testing
