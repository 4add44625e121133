#pragma once

#include "common/EventCapture.h"
#include "common/QtPrinters.h"
#include "controls/FX_AbsAppDialog.h"

#include "base/FileDesc.h"
#include "file/PackageBuilder.h"
#include "ui/AbsAppComposite.h"
#include "ui/AbsAppMainWindow.h"
#include "ui/AbsAppPackagePanel.h"
#include "ui/UserActionsI.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace varnel::testing {

// The facade calls the controls make, as lines.
class RecordingFacade final : public UserActionsI {
public:
    QStringList calls;

    void mousePressedUA(double, double, const CoreMouseEvent&) override {}
    void mouseDraggedUA(double, double, const CoreMouseEvent&) override {}
    void mouseReleasedUA(double, double, const CoreMouseEvent&) override {}
    void mouseClickedSingleUA(double, double, const CoreMouseEvent&) override {}
    void mouseClickedDoubleUA(double, double, const CoreMouseEvent&) override {}
    void mouseClickedTripleUA(double, double, const CoreMouseEvent&) override {}
    void keyPressedUA(const CoreKeyEvent&) override {}
    void activateBookAction(AbsAppPackagePanel*, AbsAppBookPanel*) override {}
    void scroll(int32_t value, int32_t axis) override
    {
        calls.append(QStringLiteral("scroll %1 %2").arg(value).arg(axis));
    }
    void scrollContinue(int32_t value, int32_t axis) override
    {
        calls.append(QStringLiteral("continue %1 %2").arg(value).arg(axis));
    }
    void activatePackPanelAction(AbsAppPackagePanel* panel) override
    {
        calls.append(QStringLiteral("activate ") + panel->name());
    }
    void eighteenPageModeAction() override { calls.append(QStringLiteral("eighteen")); }
    void pointRelativeEditorApplyPressed(double dx, double dy, bool keep) override
    {
        calls.append(QStringLiteral("move %1 %2 %3").arg(dx).arg(dy).arg(keep));
    }
};

// A main window that counts its refreshes in a journal the controls' doubles write to as well,
// with a recording facade, an optional root panel and a plain widget as its Qt window.
class CountingWindow final : public AbsAppMainWindow, public AbsAppComposite, public FX_WindowHostI {
public:
    CountingWindow()
        : widget(std::make_unique<QWidget>())
    {
    }
    ~CountingWindow() override { removeAll(); }

    bool bookOpen() const override { return open; }
    void updateUI() override
    {
        ++refreshes;
        journal.append(QStringLiteral("refresh"));
        AbsAppComposite::updateUI();
    }
    void updateWin(int32_t, int64_t, int32_t commandId, const QString& text, int32_t level) override
    {
        journal.append(QStringLiteral("updateWin %1 %2 %3").arg(commandId).arg(text).arg(level));
    }
    UserActionsI* userActions() override { return &facade; }
    AbsAppRootPanel* rootPanel() const override { return root.get(); }
    AbsAppMainWindow* win() const override { return const_cast<CountingWindow*>(this); }
    QWidget* mainWindowWidget() const override { return widget.get(); }
    QString shortName() const override { return QStringLiteral("CountingWindow"); }

    // A root panel with one package panel per name, panel i named after its file, the first
    // active.
    void openPackages(const QStringList& paths)
    {
        root = std::make_shared<AbsAppRootPanel>();
        for (const QString& path : paths) {
            auto panel = std::make_shared<AbsAppPackagePanel>();
            const auto desc = FileDesc::newDesc(path);
            panel->builder(std::make_shared<PackageBuilder>(nullptr, desc, false));
            panel->name(path);
            root->add(panel);
        }
        if (root->count() > 0)
            root->activatePackage(*root->packagePanelAt(0));
        open = root->count() > 0;
    }

    bool open = false;
    int refreshes = 0;
    QStringList journal;
    RecordingFacade facade;
    std::shared_ptr<AbsAppRootPanel> root;
    std::unique_ptr<QWidget> widget;
};

// Deletes what deleteLater left, as the event loop would.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One mouse event at a point of the widget, with a time stamp in milliseconds.
inline void mouse(QWidget* target, QEvent::Type type, QPoint at, quint64 ms = 0)
{
    const Qt::MouseButtons held
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    event.setTimestamp(ms);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace varnel::testing
