/*
 * Checks what exit and close ask about unsaved changes and what each answer leaves on disk. A
 * scripted question box is installed on the action before it runs; it hands out answers in order
 * and keeps the questions, which the tests compare along with the modified flags and the page
 * count read back from the file. Some tests call canExit or canClose to see the decision alone,
 * others run the whole action, for exit inside a running event loop whose return code tells a
 * finished exit from a refused one. The last test answers the real message box instead.
 */
#include "app/AppRig.h"
#include "app/PageControlsRig.h"

#include "commands/ExitCommands.h"

#include "base/VnlFileSystem.h"
#include "file/FileManager.h"
#include "ops/OperationsManager.h"
#include "ui/FileChooserDialogI.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace varnel::testing {
namespace {

using Answer = QuestionBoxI::Answer;

// Answers the questions from a script, noting each question; a question past the script is a
// failure, answered Cancel.
class ScriptedQuestions final : public QuestionBoxI {
public:
    explicit ScriptedQuestions(std::vector<Answer> answers)
        : answers_(std::move(answers))
    {
    }
    Answer ask(const QString& text) override
    {
        // Noted before the check on the script's length, so a question too many also shows up in
        // the list.
        asked.append(text);
        if (next_ >= answers_.size()) {
            ADD_FAILURE() << "an unexpected question: " << text.toStdString();
            return Answer::Cancel;
        }
        return answers_[next_++];
    }
    QStringList asked;

private:
    std::vector<Answer> answers_;
    // Index of the next unused answer; it stays at the end of the script when further questions
    // come.
    size_t next_ = 0;
};

// Reads the file afresh, so the count tells what was written and not what the open package holds.
// Only the first book is counted; -1 means the file gave no package, which no expected count
// equals.
int pagesInFile(const QString& path)
{
    const auto package = reopened(path);
    return package ? int(package->books().first()->pages().size()) : -1;
}

// The full text the exit is expected to ask, so a comparison with it also proves which package the
// question was about.
QString question(const QString& path)
{
    return QStringLiteral("Save Package: ") + path + QStringLiteral("?");
}

// Two filed packages of one page, each changed by one added page; first and second in the root
// panel's order.
struct TwoModified {
    TwoModified()
    {
        UserActions& ua = program.window().ua();
        for (const SavedPackage* file : { &a, &b }) {
            ua.openFileAction(file->path);
            ua.addPageAction();
        }
        // The order is taken from the root panel and not from the order of opening, because the
        // exit's questions are expected in the panels' order.
        const auto& panels = program.root().packagePanels();
        first = panels.at(0).get();
        second = panels.at(1).get();
    }
    static QString pathOf(const AbsAppPackagePanel* panel) { return panel->builder()->fileDesc()->fullPath(); }
    static bool modified(const AbsAppPackagePanel* panel) { return panel->opMan()->isModified(); }

    // The packages stand before the program: members are built in this order and destroyed in
    // reverse, so the files exist before the program opens them and outlast it.
    SavedPackage a { { { "A", 1 } } };
    SavedPackage b { { { "B", 1 } } };
    Program program;
    // Borrowed from the root panel's list, so these are good only while that list keeps the
    // panels.
    AbsAppPackagePanel* first = nullptr;
    AbsAppPackagePanel* second = nullptr;
};

struct ExitCase {
    const char* what;
    std::vector<Answer> answers;
    // Used as a length: the expected questions are cut to this many, so 1 means that the second
    // package was never asked about.
    int questions; // about the first, then the second
    bool exits;
    bool firstSaved;
    bool secondSaved;
};

class ExitQuestions : public ::testing::TestWithParam<ExitCase> {};

// Calls canExit alone, which asks and saves but closes nothing, so both panels can still be
// examined afterwards.
TEST_P(ExitQuestions, AskAboutEachModifiedPackageInTurnAndSaveWhatIsAnsweredYes)
{
    const ExitCase& c = GetParam();
    TwoModified two;
    FX_ExitAction exit(&two.program.window());
    auto questions = std::make_shared<ScriptedQuestions>(c.answers);
    exit.questionBox(questions);
    const QString firstPath = TwoModified::pathOf(two.first);
    const QString secondPath = TwoModified::pathOf(two.second);
    EXPECT_EQ(exit.canExit(), c.exits);
    // Both questions are written out and then cut: mid(0, 1) leaves the first one for the Cancel
    // row, mid(0, 2) keeps both.
    const QStringList expected = QStringList({ question(firstPath), question(secondPath) }).mid(0, c.questions);
    EXPECT_EQ(questions->asked, expected);
    // A save clears the modified flag; a No leaves it set, since the package stays open with its
    // change.
    EXPECT_EQ(TwoModified::modified(two.first), !c.firstSaved);
    EXPECT_EQ(TwoModified::modified(two.second), !c.secondSaved);
    // One page was filed and one added, so a saved file holds 2 and an untouched one still 1.
    EXPECT_EQ(pagesInFile(firstPath), c.firstSaved ? 2 : 1);
    EXPECT_EQ(pagesInFile(secondPath), c.secondSaved ? 2 : 1);
    EXPECT_EQ(two.program.root().count(), 2) << "nothing closes";
    EXPECT_TRUE(two.program.codes.codes().isEmpty());
}

// YesThenCancel is the row to keep in mind: the second answer refuses the exit, but the first
// package has been written by then and stays written. The exit therefore saves as it goes and does
// not gather the answers first.
INSTANTIATE_TEST_SUITE_P(Answers, ExitQuestions,
    ::testing::Values(ExitCase { "YesYes", { Answer::Yes, Answer::Yes }, 2, true, true, true },
        ExitCase { "NoThenYes", { Answer::No, Answer::Yes }, 2, true, false, true },
        ExitCase { "NoNo", { Answer::No, Answer::No }, 2, true, false, false },
        ExitCase { "Cancel", { Answer::Cancel }, 1, false, false, false },
        ExitCase { "YesThenCancel", { Answer::Yes, Answer::Cancel }, 2, false, true, false }),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.what); });

// Every file under the folder with its size and time of change.
QMap<QString, QPair<qint64, qint64>> filesUnder(const QString& folder)
{
    QMap<QString, QPair<qint64, qint64>> out;
    // Hidden and system entries are asked for by name because QDirIterator leaves them out
    // otherwise, and a stray dot file should count as a written one.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        out.insert(info.filePath(), { info.size(), info.lastModified().toMSecsSinceEpoch() });
    }
    return out;
}

// The files that are new or changed.
QStringList changedFiles(const QMap<QString, QPair<qint64, qint64>>& before, const QString& folder)
{
    QStringList out;
    const auto after = filesUnder(folder);
    // Walks the later state only, so a deleted file is not reported. Size and time are compared as
    // a pair: a file rewritten at the same length still shows by its time. Bare names are
    // returned, without their folders.
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            out.append(QFileInfo(it.key()).fileName());
    return out;
}

// Runs the event loop until the program ends it; a refused exit ends it with 99 after a while.
int execUntilExit(const std::function<void()>& then)
{
    // Lives on the stack of this call, so it is gone once the loop has ended and cannot send its
    // 99 into a later one.
    QTimer refused;
    refused.setSingleShot(true);
    QObject::connect(&refused, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    refused.start(20000);
    // The zero timer lets the function run only once the loop is turning; an exit called before
    // exec would have no effect and the loop would run on to the 99.
    QTimer::singleShot(0, then);
    return QApplication::exec();
}

TEST(ExitQuestions, NoForEveryPackageEndsTheLoopWithZeroAndWritesOnlyTheSettings)
{
    TwoModified two;
    FX_ExitAction exit(&two.program.window());
    auto questions = std::make_shared<ScriptedQuestions>(std::vector { Answer::No, Answer::No });
    exit.questionBox(questions);
    // Lets the clock move on, so that a file written during the exit gets a later time in
    // milliseconds than it has in the snapshots below, even if its size stays the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto before = filesUnder(two.program.home.path());
    const auto beforeA = filesUnder(two.a.dir.path());
    EXPECT_EQ(execUntilExit([&] { exit.myActionPerformed({}); }), 0);
    EXPECT_EQ(questions->asked.size(), 2);
    QStringList written = changedFiles(before, two.program.home.path());
    // The log may or may not have grown in the meantime, so it is taken out before the exact
    // comparison.
    written.removeAll(VnlFileSystem::logFileName());
    EXPECT_EQ(written, QStringList { VnlFileSystem::settingsFileName() });
    EXPECT_TRUE(changedFiles(beforeA, two.a.dir.path()).isEmpty());
    const auto settings = two.program.home.readSettings();
    // The stored width includes the window frame, so the allowance is added to the stage's own
    // width before the two can be equal.
    EXPECT_EQ(settings->mainWindowWidth, double(two.program.stage().width() + FX_AppMainWindow::frameAllowanceW));
    EXPECT_FALSE(two.program.stage().isVisible());
}

TEST(ExitQuestions, WithNothingToSaveNoQuestionIsAskedAndTheLoopEndsWithZero)
{
    SavedPackage file({ { "A", 1 } });
    Program program(autoOpening(file.path));
    FX_ExitAction exit(&program.window());
    // With an empty script a question would fail the test by itself, inside ask.
    auto questions = std::make_shared<ScriptedQuestions>(std::vector<Answer> {});
    exit.questionBox(questions);
    EXPECT_EQ(execUntilExit([&] { exit.myActionPerformed({}); }), 0);
    EXPECT_TRUE(questions->asked.isEmpty());
}

// A never-saved package has no file to write into: Yes shows the Save As chooser for it as the
// active package and the exit is refused; nothing else is asked or written.
TEST(ExitQuestions, YesAboutANeverSavedPackageMakesItActiveShowsSaveAsAndRefusesTheExit)
{
    SavedPackage file({ { "A", 1 } });
    Program program;
    UserActions& ua = program.window().ua();
    ua.newPackageAction();
    ua.addPageAction();
    // Taken now, while the new package is the active one; opening the file makes another panel
    // active.
    AbsAppPackagePanel* fresh = ua.activePackPanel();
    ua.openFileAction(file.path);
    ua.addPageAction();
    AbsAppPackagePanel* filed = ua.activePackPanel();
    ASSERT_NE(fresh, filed);
    // The filed one first in the root panel's order, the new one asked about after it.
    if (program.root().packagePanelAt(0) != filed)
        ua.activatePackPanelAction(filed);
    ASSERT_EQ(program.root().packagePanelAt(0), filed);

    FX_ExitAction exit(&program.window());
    // The No goes to the filed package and the Yes to the new one, which is why the order of the
    // panels is settled and asserted above.
    auto questions = std::make_shared<ScriptedQuestions>(std::vector { Answer::No, Answer::Yes });
    exit.questionBox(questions);
    EXPECT_FALSE(exit.canExit());
    EXPECT_EQ(questions->asked.size(), 2);
    // value gives an empty string when there is no second question, so a short list fails here
    // instead of being read past its end.
    EXPECT_EQ(questions->asked.value(1), question(fresh->builder()->fileDesc()->fullPath()));
    EXPECT_EQ(ua.activePackPanel(), fresh);
    FileChooserDialogI& chooser = program.window().files()->dialog();
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(program.window().files()->okText(), QStringLiteral("Save As"));
    // Both keep their changes: No writes nothing, and showing the chooser has not saved the new
    // package yet.
    EXPECT_TRUE(fresh->opMan()->isModified());
    EXPECT_TRUE(filed->opMan()->isModified());
    EXPECT_EQ(pagesInFile(file.path), 1);
}

// --- Close ---

struct CloseCase {
    const char* what;
    bool change;
    std::vector<Answer> answers;
    bool closes;
    // Expected on disk afterwards: 2 only if the added page was saved.
    int pagesInFile;
};

class CloseQuestions : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseQuestions, AskAboutTheActivePackageOnlyWhenItHasChanges)
{
    const CloseCase& c = GetParam();
    SavedPackage file({ { "A", 1 } });
    Program program(autoOpening(file.path));
    UserActions& ua = program.window().ua();
    if (c.change)
        ua.addPageAction();
    FX_CloseAction close(&program.window());
    auto questions = std::make_shared<ScriptedQuestions>(c.answers);
    close.questionBox(questions);
    close.actionPerformed({});
    // The expectation follows from the script: a row without answers expects no question, any
    // other row exactly one.
    EXPECT_EQ(questions->asked, QStringList(c.answers.empty() ? QStringList() : QStringList { "Save Current Package?" }));
    EXPECT_EQ(program.window().bookOpen(), !c.closes);
    EXPECT_EQ(pagesInFile(file.path), c.pagesInFile);
    EXPECT_TRUE(program.codes.codes().isEmpty());
}

// No and Cancel both leave one page in the file; only whether the package closes tells them apart.
INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestions,
    ::testing::Values(CloseCase { "Unchanged", false, {}, true, 1 },
        CloseCase { "Yes", true, { Answer::Yes }, true, 2 },
        CloseCase { "No", true, { Answer::No }, true, 1 },
        CloseCase { "Cancel", true, { Answer::Cancel }, false, 1 }),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.what); });

TEST(CloseQuestions, YesAboutANeverSavedPackageShowsSaveAsAndKeepsItOpen)
{
    Program program;
    UserActions& ua = program.window().ua();
    ua.newPackageAction();
    ua.addPageAction();
    FX_CloseAction close(&program.window());
    auto questions = std::make_shared<ScriptedQuestions>(std::vector { Answer::Yes });
    close.questionBox(questions);
    // canClose is false although the answer was Yes, because the save still waits for a name in
    // the chooser and closing now would lose the page.
    EXPECT_FALSE(close.canClose());
    EXPECT_EQ(questions->asked.size(), 1);
    EXPECT_TRUE(program.window().files()->dialog().isVisible());
    EXPECT_TRUE(program.window().bookOpen());
}

TEST(CloseQuestions, OnlyWhileAPackageIsOpenIsCloseOnAndExitIsAlwaysOn)
{
    Program program;
    FX_CloseAction close(&program.window());
    FX_ExitAction exit(&program.window());
    for (bool open : { false, true }) {
        if (open)
            program.window().ua().newPackageAction();
        // Both actions are refreshed by hand after the state has changed, once with no package and
        // once with a new one, before their controls are read.
        close.updateUI();
        exit.updateUI();
        EXPECT_EQ(close.button()->isEnabled(), open);
        EXPECT_EQ(close.menuItem()->isEnabled(), open);
        EXPECT_TRUE(exit.menuItem()->isEnabled());
    }
    EXPECT_EQ(close.menuItem()->text(), QStringLiteral("Close"));
    EXPECT_EQ(exit.menuItem()->text(), QStringLiteral("Exit"));
    EXPECT_EQ(close.code(), 16);
    EXPECT_EQ(exit.code(), 18);
}

// The real warning box, answered from a zero timer once it shows.
TEST(CloseQuestions, TheRealBoxAnsweredYesSavesInPlaceThenCloses)
{
    SavedPackage file({ { "A", 1 } });
    Program program(autoOpening(file.path));
    program.window().ua().addPageAction();
    FX_CloseAction close(&program.window());
    QString asked;
    QString buttons;
    // Set up before the action starts, because actionPerformed does not return while the box is
    // up; the timer fires in the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Copied out while the box is up, since the comparisons run only after it has closed.
        asked = box->text();
        buttons = QString::number(int(box->standardButtons()));
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
        box->button(QMessageBox::Yes)->click();
    });
    close.actionPerformed({});
    EXPECT_EQ(asked, QStringLiteral("Save Current Package?"));
    EXPECT_EQ(buttons, QString::number(int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)));
    EXPECT_FALSE(program.window().bookOpen());
    EXPECT_EQ(pagesInFile(file.path), 2);
}

} // namespace
} // namespace varnel::testing
