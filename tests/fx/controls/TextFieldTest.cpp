/*
 * Tests the text controls by sending real key events. A writable field runs its hooks after the
 * line edit has handled a key, and Enter and Escape stop at the field. Read-only fields and the
 * log area must stay unchanged. Hook calls and window updates go into one journal, so their
 * relative order can be checked.
 */
#include "ControlFixtures.h"

#include "controls/FX_TextControls.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace varnel::testing {
namespace {

// Writes its hook calls to the window's journal, which it holds by reference, so the window must
// outlive the field.
class EditorField final : public FX_WritableTextField {
public:
    explicit EditorField(CountingWindow& window)
        : FX_WritableTextField(&window, QStringLiteral("Relative Move X"), 350, QStringLiteral("X"))
        , window_(window)
    {
        // The same 2 comes back as the last value of the "updateWin 350 12 2" entry.
        level(2);
    }
    void keyTyped(const CoreKeyEvent& key) override
    {
        // Notes text() at the time of the hook, which shows whether the key has already changed
        // the field: typing 1 gives "typed 49 1" and not an empty text.
        window_.journal.append(QStringLiteral("typed %1 %2").arg(key.keyCode).arg(text()));
    }
    void enterPressed() override { window_.journal.append(QStringLiteral("enter")); }
    void escPressed() override { window_.journal.append(QStringLiteral("escape")); }

private:
    CountingWindow& window_;
};

// A window that notes every key reaching it.
class KeyWindow final : public QWidget {
public:
    QStringList keys;

protected:
    // Qt passes a key press the focused child ignores on to its parent, so an entry here means the
    // field let the key through.
    void keyPressEvent(QKeyEvent* event) override { keys.append(QString::number(event->key())); }
};

TEST(WritableTextField, CallsItsHooksAfterEachKeyAndKeepsEnterAndEscape)
{
    CountingWindow window;
    auto field = std::make_shared<EditorField>(window);
    KeyWindow holder;
    field->textField()->setParent(&holder);
    holder.show();
    EXPECT_EQ(field->textField()->focusPolicy(), Qt::ClickFocus);

    EventCapture capture;
    QTest::keyClicks(field->textField(), QStringLiteral("12"));
    QTest::keyClick(field->textField(), Qt::Key_Return);
    // Return first counts as a typed key with code 10 and leaves the text at 12. Then comes the
    // Enter hook, and the window update is last.
    EXPECT_EQ(window.journal,
        QStringList({ "typed 49 1", "typed 50 12", "typed 10 12", "enter", "updateWin 350 12 2" }));
    EXPECT_EQ(capture.records(QStringLiteral("Key")).size(), 3);

    window.journal.clear();
    QTest::keyClick(field->textField(), Qt::Key_Backspace);
    QTest::keyClick(field->textField(), Qt::Key_Escape);
    // Backspace turns 12 into 1 before its hook runs. Escape calls its own hook and, unlike Enter,
    // sends no update to the window.
    EXPECT_EQ(window.journal, QStringList({ "typed 8 1", "typed 27 1", "escape" }));
    // Neither Enter nor Escape went on to the window.
    EXPECT_TRUE(holder.keys.isEmpty()) << holder.keys.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(window.refreshes, 0);
    field.reset();
    flushDeletes();
}

TEST(TextField, ReadOnlyFieldsAndTheLogAreaTakeNoInput)
{
    CountingWindow window;
    FX_ReadOnlyTextField pages(&window, QStringLiteral("Total Pages"), 442, std::nullopt);
    EXPECT_TRUE(pages.textField()->isReadOnly());
    EXPECT_EQ(pages.textField()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(pages.text(), QString());
    // The keys are sent straight to the widget, so the missing focus doesn't stop them. It is the
    // read-only state that has to.
    QTest::keyClicks(pages.textField(), QStringLiteral("9"));
    EXPECT_EQ(pages.text(), QString());

    FX_AppTextArea logs(&window, 999);
    EXPECT_EQ(logs.name(), QStringLiteral("System Logs"));
    EXPECT_EQ(logs.tooltipText(), QStringLiteral(" System Logs"));
    EXPECT_TRUE(logs.textArea()->isReadOnly());
    EXPECT_EQ(logs.fxNode(), nullptr);
    flushDeletes();
}

} // namespace
} // namespace varnel::testing
