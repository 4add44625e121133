#include "controls/FX_AppPanel.h"
#include "controls/FxPlacement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// A control element holding a push button, as the command wrappers will.
class ButtonStandIn final : public FxControlElement {
public:
    ButtonStandIn()
        : button_(new QPushButton(QStringLiteral("Apply")))
    {
    }
    QWidget* fxControl() const override { return button_.get(); }
    QPushButton& button() const { return *button_.get(); }
    QString shortName() const override { return QStringLiteral("ButtonStandIn"); }
    std::shared_ptr<CoreComponent> newClone() const override { return nullptr; }

private:
    FxOwnedWidget<QPushButton> button_;
};

void placeOnPane()
{
    auto holder = std::make_shared<FX_AppPanel>();
    auto panel = FX_AppPanel::make(*holder);
    EXPECT_EQ(panel->name(), QStringLiteral("topPanel"));
    EXPECT_EQ(panel->parent(), holder.get());
    QWidget& pane = *panel->pane();

    auto natural = std::make_shared<ButtonStandIn>();
    auto wide = std::make_shared<ButtonStandIn>();
    auto combo = std::make_shared<ButtonStandIn>();
    FxPlacement::addButtonFX(*panel, pane, natural, 10, 5, 0);
    FxPlacement::addButtonFX(*panel, pane, wide, 10, 40, 150);
    FxPlacement::addComboboxFX(*panel, pane, combo, 100, 80, 90);
    EXPECT_EQ(natural->button().pos(), QPoint(10, 5));
    EXPECT_EQ(natural->button().width(), natural->button().sizeHint().width());
    EXPECT_EQ(wide->button().width(), 150);
    EXPECT_EQ(combo->button().pos(), QPoint(120, 80)); // the composite's code to the right
    EXPECT_EQ(natural->button().parentWidget(), &pane);
    EXPECT_EQ(panel->children().size(), 3);
    EXPECT_EQ(combo->parent(), panel.get());

    panel->debugBorders(true);
    QLabel* label = FxPlacement::addLablelFX(*panel, pane, QStringLiteral("Width"), 5, 120, 60, 12);
    EXPECT_EQ(label->pos(), QPoint(5, 120));
    EXPECT_EQ(label->width(), 60);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pixelSize(), 12);
    // A text wider than its given width keeps its whole length.
    const QString longText = QStringLiteral("Dimensions and Alignment");
    QLabel* widened = FxPlacement::addLablelFX(*panel, pane, longText, 5, 150, 60, 12);
    EXPECT_EQ(widened->width(), widened->fontMetrics().horizontalAdvance(longText));
    EXPECT_TRUE(label->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(panel->children().size(), 3); // labels join no element list
}

TEST(Placement, PutsControlsByPositionOnThePlainPanelsPane)
{
    placeOnPane();
    // The elements hand their widgets to the event loop; no loop comes in this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace varnel::testing
