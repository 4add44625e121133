#pragma once

#include "select/PartSelFixtures.h"

#include "common/RealCells.h"
#include "common/ZipFixture.h"
#include "file/ArchiveReading.h"

#include "base/FileDesc.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "draw/AbsClipboard.h"
#include "file/PackageBuilder.h"
#include "ops/OperationsManager.h"
#include "style/PageSizeStyle.h"
#include "select/Search.h"
#include "text/AsciiToken.h"
#include "text/TokenPacket.h"
#include "tools/TextHandler.h"
#include "tools/TextSelection.h"
#include "tools/TextTips.h"
#include "ui/UserActions.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace varnel::testing {

// The clipboard as text editing meets it: our own packet (a copy taken at the put, a copy at
// every read) or another program's plain text. Parts, pages, books and pictures it never holds.
class TextClipboard final : public AbsClipboard {
public:
    void putBookData(const CoreBook&) override {}
    void putPageData(const CorePage&) override {}
    void putPartData(const PartTransfer&) override {}
    void puCelltData(const Cell&, const TokenPacket&) override {}
    void putTexttData(const TokenPacket& packet) override
    {
        ++puts;
        own = packet.transferCopy();
        foreign.reset();
    }
    void putImageData(const CoreImage&) override {}
    bool canInputBook() const override { return false; }
    bool canInputPage() const override { return false; }
    bool canInputPart() const override { return false; }
    bool canInputImage() const override { return false; }
    bool canInputText() const override { return own || foreign; }
    std::shared_ptr<CoreBook> getBookInput() const override { return nullptr; }
    std::shared_ptr<CorePage> getPageInput() const override { return nullptr; }
    std::optional<PartTransfer> getPartInput() const override { return std::nullopt; }
    std::shared_ptr<CoreImage> getRawImageInput(const CorePage&) const override { return nullptr; }
    std::shared_ptr<TokenPacket> getTextPacket() const override
    {
        if (own)
            return own->transferCopy();
        return foreign ? constructPacketFromString(*foreign) : nullptr;
    }

    // Another program's text replaces what is there.
    void setText(const QString& text)
    {
        own.reset();
        foreign = text;
    }
    // The plain text the clipboard holds.
    QString text() const { return own ? own->string() : foreign.value_or(QString()); }

    int puts = 0;
    std::shared_ptr<TokenPacket> own;
    std::optional<QString> foreign;
};

// The main window of the text tests: the facade over its root panel, a recording console, an
// access level ("Full" unless a test sets another) and a count of refreshes.
class TextWindow final : public AbsAppMainWindow, public ConsoleHostI, public AccessLevelHostI {
public:
    explicit TextWindow(Journal& journal)
        : console_(journal)
        , ua(*this)
    {
    }
    ~TextWindow() override { stopTicker(); }
    bool bookOpen() const override { return open; }
    void updateUI() override { ++refreshes; }
    UserActionsI* userActions() override { return &ua; }
    BookAdapter* activeAdapter() const override { return root ? root->activeAdapter() : nullptr; }
    AbsAppRootPanel* rootPanel() const override { return root; }
    AbsConsole* console() const override { return &console_; }
    std::shared_ptr<AppSecurity> appSecurity() const override { return level; }

    AbsAppRootPanel* root = nullptr;
    std::shared_ptr<AppSecurity> level = AppSecurity::full();
    bool open = true;
    int refreshes = 0;

private:
    mutable RecordingConsole console_;

public:
    UserActions ua;
};

// The posted caret paints run where the test steps the UI thread's queue.
inline QCoreApplication& textApplication()
{
    static int argc = 1;
    static char name[] = "text-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// A package saved by the writer and opened again through the reader; none when either fails.
// A rewrite changes the content.xml of the file before it is opened (the other entries stay).
struct SavedTextPackage {
    using Rewrite = std::function<QByteArray(const QByteArray&)>;

    // The file is opened with the platform factory of made.
    explicit SavedTextPackage(const std::shared_ptr<CorePackage>& made, const Rewrite& rewrite = {})
        : factory(made->factory())
    {
        path = dir.path() + QStringLiteral("/text.vnl");
        if (!PackageBuilder(made, nullptr, true).saveToFileZip(FileDesc::newDesc(path)))
            return;
        if (rewrite && !rewriteContent(rewrite))
            return;
        open();
    }
    // Opens a copy of the document file at file.
    explicit SavedTextPackage(const QString& file)
    {
        path = dir.path() + QStringLiteral("/text.vnl");
        if (QFile::copy(file, path))
            open();
    }
    ~SavedTextPackage()
    {
        if (package)
            package->removeYourExp(*package);
    }
    // The content.xml of a save of the package as it is now.
    QByteArray content()
    {
        const QString to = dir.path() + QStringLiteral("/save-%1.vnl").arg(++saves);
        if (!PackageBuilder(package, from, false).saveToFileZip(FileDesc::newDesc(to)))
            return {};
        return entryBytes(to, QStringLiteral("content.xml")).value_or(QByteArray());
    }

    std::shared_ptr<AbsPlatformFactory> factory = std::make_shared<FakePlatformFactory>();
    QTemporaryDir dir;
    QString path;
    int saves = 0;
    std::shared_ptr<FileDesc> from;
    std::shared_ptr<CorePackage> package;

private:
    void open()
    {
        from = FileDesc::newDesc(path);
        PackageBuilder opener(nullptr, from, false);
        if (opener.buildPackageFromVNL(factory))
            package = opener.package();
    }
    bool rewriteContent(const Rewrite& rewrite)
    {
        const auto names = entryNames(path);
        if (!names)
            return false;
        std::vector<std::pair<QString, QByteArray>> entries;
        for (const QString& name : *names) {
            const auto bytes = entryBytes(path, name);
            if (!bytes)
                return false;
            entries.emplace_back(name, name == QLatin1String("content.xml") ? rewrite(*bytes) : *bytes);
        }
        const ZipFixture rewritten(entries);
        QFile::remove(path);
        return QFile::copy(rewritten.path(), path);
    }
};

// The package's first book in a book panel of a package panel, active in a window with the
// facade, the real tool states and a text clipboard; shown in the two-page view at zoom 1. The
// book panel notes what is marked and painted, unless the test brings one of its own.
struct TextRig {
    explicit TextRig(std::shared_ptr<CorePackage> package,
                     TextSelection::EditRange range = TextSelection::EditRange::nearTheEdit,
                     std::shared_ptr<AbsAppBookPanel> bookPanel = nullptr)
        : window(journal)
        , root(std::make_shared<ClipRoot>(&window, &board))
        , pack(std::make_shared<JournalPackPanel>())
        , panel(bookPanel ? std::move(bookPanel) : std::make_shared<JournalBookPanel>(journal, 1000, 800))
        , package(std::move(package))
    {
        textApplication();
        window.root = root.get();
        pack->package(this->package);
        pack->builder(std::make_shared<PackageBuilder>(this->package, nullptr, false));
        panel->boundary(RectBoundary::make(nullptr, 0, 0, 1000, 800));
        panel->toolFactory(std::make_shared<ToolFactory>(std::make_shared<BookToolStates>()));
        AbsAppBookPanel::newBookPanelFor(*panel, this->package->books().first());
        pack->insertBookPanel(panel, -1);
        pack->activateBookPanel(*panel);
        root->add(pack);
        root->activatePackage(*pack);
        panel->setView(2);
        BookAdapter& a = *panel->activeAdapter();
        a.transform().zoom = 1.0;
        a.view()->loadPages();
        a.setView_XY_WH_Value();
        // Every view's tool makes the selections of the range asked for.
        for (int type = 1; type <= 6; ++type)
            if (auto* t = dynamic_cast<Tool*>(panel->adapter(type)->tool()))
                t->textHandlerFactory([range] { return std::make_shared<TextHandler>(range); });
        // The first cell, a second on the first page and the first on the second page, where the
        // book has them.
        const auto pages = book().pages();
        for (auto [page, index, id] : {std::tuple{0, 0, &upperId}, std::tuple{0, 1, &emptyId}, std::tuple{1, 0, &lowerId}})
            if (page < pages.size() && index < pages[page]->children()->count())
                if (const auto* c = dynamic_cast<const Cell*>(pages[page]->children()->get(index).get()))
                    *id = c->identifier();
        flush();
        journal.clear();
    }
    ~TextRig()
    {
        flush();
        root->remove(*pack);
        window.root = nullptr;
    }

    Tool& tool() const { return *dynamic_cast<Tool*>(panel->activeAdapter()->tool()); }
    Tooltip* current() const { return tool().current(); }
    TextSelection* sel() const { return dynamic_cast<TextSelection*>(current()); }
    OperationsManager& opMan() const { return *pack->opMan(); }
    CoreBook& book() const { return *package->books().first(); }
    // The cells of the package: the upper cell, the empty one, the lower cell; none once an
    // edit has deleted it.
    Cell* find(const QString& id) const { return Search::findCell(book(), id).get(); }
    Cell& upper() const { return *find(upperId); }
    Cell& empty() const { return *find(emptyId); }
    Cell& lower() const { return *find(lowerId); }
    FirstToken& first() const { return *upper().textCanvas()->firstToken(); }
    QString text() const { return markedText(CellChain(upper())); }

    // The display point of the caret position n characters into the chain's text (the middle
    // of its line), or of the page point (x, y) of page i.
    std::pair<double, double> atChar(int n) const { return atChar(first(), n); }
    // The same in the text that starts at first.
    static std::pair<double, double> atChar(VisibleToken& first, int n) { return displayPointAt(first, n); }
    std::pair<double, double> atPage(int i, double x, double y) const
    {
        CorePage& page = *book().pages()[i];
        auto stack = page.stackDispYesRotation();
        page.setTransformChild(*stack);
        const auto p = stack->point(x, y);
        return {p->x(), p->y()};
    }
    // The character indexes of the selection's first and last end.
    std::pair<int, int> ends() const
    {
        return {charIndex(first(), *sel()->firstRef()), charIndex(first(), *sel()->lastRef())};
    }

    // --- the pointer, as the canvas hands it on (the second press of a multiple click and its
    // release reach nobody) ---
    void press(std::pair<double, double> p) { window.ua.mousePressedUA(p.first, p.second, {}); }
    void dragTo(std::pair<double, double> p) { window.ua.mouseDraggedUA(p.first, p.second, {}); }
    void release(std::pair<double, double> p) { window.ua.mouseReleasedUA(p.first, p.second, {}); }
    void click(std::pair<double, double> p)
    {
        press(p);
        release(p);
    }
    void drag(std::pair<double, double> from, std::pair<double, double> to)
    {
        press(from);
        dragTo(to);
        release(to);
    }
    void doubleClick(std::pair<double, double> p)
    {
        click(p);
        window.ua.mouseClickedDoubleUA(p.first, p.second, {});
    }
    void tripleClick(std::pair<double, double> p)
    {
        doubleClick(p);
        window.ua.mouseClickedTripleUA(p.first, p.second, {});
    }

    // --- keys, through the facade's dispatch ---
    void key(int32_t code, char16_t c = 0, bool ctrl = false)
    {
        CoreKeyEvent e;
        e.keyCode = code;
        e.keyChar = c;
        e.modifiers = ctrl ? CoreInputEvent::ctrlMask : 0;
        window.ua.keyPressedUA(e);
    }
    // Each character as its key: letters and digits by their US key code, the blank by its own,
    // anything else as a key of the user's layout the table does not map.
    void type(const QString& text)
    {
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            int32_t code = CoreKeyEvent::unmapped;
            if (c >= u'a' && c <= u'z')
                code = c - u'a' + 'A';
            else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ')
                code = c;
            key(code, c);
        }
    }
    void enter() { key(10, u'\n'); }
    void backspace() { key(8); }
    void del() { key(127); }
    void left() { key(37); }
    void right() { key(39); }
    void up() { key(38); }
    void down() { key(40); }
    void copy() { key(67, u'c', true); }
    void cut() { key(88, u'x', true); }
    void paste() { key(86, u'v', true); }

    // Runs the caret paints posted so far.
    static void flush() { QCoreApplication::sendPostedEvents(); }

    Journal journal;
    QString upperId;
    QString emptyId;
    QString lowerId;
    TextClipboard board;
    TextWindow window;
    std::shared_ptr<ClipRoot> root;
    std::shared_ptr<JournalPackPanel> pack;
    std::shared_ptr<AbsAppBookPanel> panel;
    std::shared_ptr<CorePackage> package;
};

// The access level of a name: "Full", "Filler" or "Reader".
inline std::shared_ptr<AppSecurity> levelNamed(const char* name)
{
    const QLatin1String n(name);
    return n == QLatin1String("Full") ? AppSecurity::full() : n == QLatin1String("Filler") ? AppSecurity::filler()
                                                                                          : AppSecurity::reader();
}

// The sample text saved, opened and shown.
struct SampleTexts {
    SavedTextPackage saved{twoCellChainPackage(sampleText())};
    TextRig rig{saved.package};

    // Places the ends by hand, as the commands do.
    void place(int anchor, int focus)
    {
        refAt(rig.sel()->anchor(), rig.first(), anchor);
        refAt(rig.sel()->focus(), rig.first(), focus);
    }
    // A point inside the empty cell's first line, and that cell's text.
    std::pair<double, double> inEmpty() const { return rig.atPage(0, 60, 157); }
    QString emptyText() const { return markedText(CellChain(rig.empty())); }
};

} // namespace varnel::testing
