/*
 * Drives a combo box, a list box and a spinner with synthetic Qt events and checks which of them
 * reach the control's callback. Each small subclass writes its callback into the journal of the
 * window it was built on, and the window's own "refresh" entries land in the same list, so one
 * comparison covers the calls and their order. The widgets are parented to a local holder that
 * would die before the control, so each test drops the control first and then flushes the deferred
 * deletes.
 */
#include "ControlFixtures.h"

#include "controls/FX_ValueControls.h"

#include <QAbstractItemView>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Reads the text back through the combo instead of the event, so a journal entry also proves that
// the selection was already updated when the action ran.
class PickCombo final : public FX_AbsComboBoxAction {
public:
    explicit PickCombo(CountingWindow& window)
        : FX_AbsComboBoxAction(
            &window, QStringLiteral("Size"), nullptr, 4300, QStringLiteral("Size"), true, 3)
        , window_(window)
    {
    }
    void myActionPerformed(const FxActionEvent&) override
    {
        window_.journal.append(QStringLiteral("pick ") + getSelectedItemString());
    }

private:
    CountingWindow& window_;
};

class ClickList final : public FX_AbsListBox {
public:
    explicit ClickList(CountingWindow& window)
        : FX_AbsListBox(&window, 600)
        , window_(window)
    {
    }
    void myActionPerformed(const FxActionEvent& event) override
    {
        clickCount(event.clickCount);
        const auto selected = listView()->selectedItems();
        selectedText(selected.isEmpty() ? std::nullopt : std::optional(selected.front()->text()));
        window_.journal.append(
            QStringLiteral("click %1 %2").arg(clickCount()).arg(selectedText().value_or("none")));
    }

private:
    CountingWindow& window_;
};

class ColumnsSpinner final : public FX_AbsSpinner {
public:
    explicit ColumnsSpinner(CountingWindow& window)
        : FX_AbsSpinner(&window, 155)
        , window_(window)
    {
    }
    void changed(int32_t oldValue, int32_t newValue) override
    {
        window_.journal.append(QStringLiteral("changed %1 %2").arg(oldValue).arg(newValue));
    }

private:
    CountingWindow& window_;
};

// Sends one wheel notch down to the widget's centre. The direction matters: a stock combo box
// would go on to the next entry, while at the first entry a notch up could change nothing and so
// would prove nothing. sendEvent delivers at once, so the caller can check directly afterwards.
void wheel(QWidget* target)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

// Opens the list and releases the pointer over a row, as a pick by the pointer does.
void pickRow(QComboBox* box, int row)
{
    box->showPopup();
    QAbstractItemView* view = box->view();
    // QComboBox ignores a release that follows the opening of its list within the double-click
    // interval, taking it for the end of the click that opened it; the extra 50 ms gets past that.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    // Inside the viewport: before its first layout the rows run wider than the list.
    const QPoint at(
        view->viewport()->width() / 2, view->visualRect(view->model()->index(row, 0)).center().y());
    // The move makes the row under the pointer current, and the release then picks the current
    // row.
    mouse(view->viewport(), QEvent::MouseMove, at);
    mouse(view->viewport(), QEvent::MouseButtonRelease, at);
}

TEST(ComboBox, RunsOnAPointerPickOnlyAlsoOfTheSameEntry)
{
    CountingWindow window;
    auto combo = std::make_shared<PickCombo>(window);
    for (const char* item : { "8", "10", "12" })
        combo->addItem(QString::fromLatin1(item));
    combo->setSelectedItem(QStringLiteral("10"));
    QWidget holder;
    combo->comboBox()->setParent(&holder);
    holder.show();
    QComboBox* box = combo->comboBox();

    pickRow(box, 2);
    EXPECT_EQ(window.journal, QStringList({ "pick 12", "refresh" }));
    // Row 2 is selected already, so the index does not change here; the pick must still run the
    // action, which takes the journal from 2 entries to 4.
    pickRow(box, 2);
    EXPECT_EQ(window.journal.size(), 4);
    EXPECT_FALSE(box->view()->isVisible());

    // Keys, closed and open, and the wheel pick nothing; the wheel does not even move the value.
    window.journal.clear();
    // From "12" the key goes up to "10"; in the open list Up and Return go on to "8". The value
    // moves both times while the journal stays empty.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->currentText(), QStringLiteral("10"));
    box->showPopup();
    QTest::keyClick(box->view(), Qt::Key_Up);
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(box->currentText(), QStringLiteral("8"));
    const QString before = box->currentText();
    wheel(box);
    EXPECT_EQ(box->currentText(), before);
    EXPECT_TRUE(window.journal.isEmpty()) << window.journal.join(QLatin1Char('|')).toStdString();

    // A value that is no entry shows as it is.
    combo->setSelectedItem(QStringLiteral("MIX"));
    EXPECT_EQ(combo->getSelectedItem(), QStringLiteral("MIX"));
    EXPECT_EQ(box->currentIndex(), -1);
    combo->setSelectedItem(std::nullopt);
    EXPECT_EQ(combo->getSelectedItem(), std::nullopt);
    combo->setEnabled(false);
    EXPECT_FALSE(combo->iconLabel()->isEnabled());
    combo.reset();
    flushDeletes();
}

TEST(ListBox, CountsTheClicksOfADoubleClickAndKeepsTheSelectionOnEmptySpace)
{
    CountingWindow window;
    auto list = std::make_shared<ClickList>(window);
    list->listView()->addItems({ "first", "second" });
    QWidget holder;
    list->listView()->setParent(&holder);
    list->listView()->resize(200, 200);
    holder.show();
    QWidget* viewport = list->listView()->viewport();
    const QPoint onFirst = list->listView()->visualItemRect(list->listView()->item(0)).center();

    mouse(viewport, QEvent::MouseButtonPress, onFirst, 1000);
    mouse(viewport, QEvent::MouseButtonRelease, onFirst, 1010);
    mouse(viewport, QEvent::MouseButtonDblClick, onFirst, 1100);
    mouse(viewport, QEvent::MouseButtonRelease, onFirst, 1110);
    const QPoint empty(100, 190);
    mouse(viewport, QEvent::MouseButtonPress, empty, 5000);
    mouse(viewport, QEvent::MouseButtonRelease, empty, 5010);
    EXPECT_EQ(window.journal,
        QStringList({ "click 1 first", "refresh", "click 2 first", "refresh", "click 1 first", "refresh" }));

    // Starts after the three clicks above, so that it holds just the record of the next one; 600
    // is the code ClickList hands to its base.
    EventCapture capture;
    mouse(viewport, QEvent::MouseButtonPress, empty, 9000);
    mouse(viewport, QEvent::MouseButtonRelease, empty, 9010);
    const QStringList records = capture.records(QStringLiteral("List"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].startsWith(QStringLiteral("List,5555,5555,600,"))) << records[0].toStdString();
    EXPECT_TRUE(records[0].endsWith(QStringLiteral("clickCount,1,;"))) << records[0].toStdString();
    list.reset();
    flushDeletes();
}

TEST(Spinner, OnlyItsArrowsChangeItWithinOneTo1024)
{
    CountingWindow window;
    auto spinner = std::make_shared<ColumnsSpinner>(window);
    QWidget holder;
    QSpinBox* box = spinner->spinner();
    box->setParent(&holder);
    box->setFixedSize(120, 28);
    holder.show();
    // With the size fixed at 120 by 28 the arrows are hit at (114, 6) and (114, 22).
    const QPoint up(box->width() - 6, 6), down(box->width() - 6, box->height() - 6);

    struct Case {
        int32_t from;
        QPoint arrow;
        QStringList journal;
        int32_t after;
    };
    const Case cases[] = {
        { 1, down, {}, 1 },
        { 1024, up, {}, 1024 },
        { 2, up, { "changed 2 3" }, 3 },
        { 5, down, { "changed 5 4" }, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        window.journal.clear();
        // Setting the start value must leave no trace: the journal was cleared before it, so going
        // from 1 to 1024 in the second case would otherwise show up as a change.
        spinner->setValueQuietly(c.from);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, c.arrow);
        EXPECT_EQ(window.journal, c.journal);
        EXPECT_EQ(spinner->value(), c.after);
    }
    window.journal.clear();
    wheel(box);
    QTest::keyClicks(box, QStringLiteral("7"));
    EXPECT_TRUE(window.journal.isEmpty());
    // The last case left 4 here; a wheel step down or the typed 7 would have changed it.
    EXPECT_EQ(box->value(), 4);
    // A spinner change refreshes nothing, unlike a pick in the combo box or a click in the list.
    EXPECT_EQ(window.refreshes, 0);
    spinner.reset();
    flushDeletes();
}

} // namespace
} // namespace varnel::testing
