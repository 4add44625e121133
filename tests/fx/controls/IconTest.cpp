/*
 * Checks the icon GIFs from the generator to the buttons that show them. The generator's output is
 * compared byte for byte with the files in the source and build folders, and the reader's pixels
 * are compared with Qt's GIF reader, both on those files and on a noise picture made here. The
 * registry tests then load the built folder, look entries up by name, and feed the reader damaged
 * files and a fuzz corpus. A registry must exist and be initialised before a command is built,
 * because the command finds its picture through it.
 */
#include "../../../fuzz/FxFuzzTargets.h"

#include "ControlFixtures.h"

#include "controls/FX_FrameworkCommands.h"
#include "controls/FX_Icons.h"

#include "GifWriter.h"
#include "IconArt.h"
#include "base/VnlFileSystem.h"
#include "common/FuzzReplay.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace varnel::testing {
namespace {

// Gives an empty array when the file can't be opened, so a missing icon shows up as a failed
// comparison with the generated bytes.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the whole array was accepted. An empty array counts as success, since 0 bytes
// written equals size 0, and leaves an empty file behind, which the "empty" case below relies on.
// The file is closed, and so flushed, when the function returns.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QString sourceIcons = QStringLiteral(VARNEL_SOURCE_ICONS);
const QString builtIcons = QStringLiteral(VARNEL_BUILD_RESOURCES "/icons");

// Works on encoded bytes rather than decoded pixels, so a change in the encoder fails here even if
// the pictures look the same. After such a change the committed files have to be regenerated.
TEST(IconFiles, AreExactlyWhatTheGeneratorDrawsAgain)
{
    const QStringList committed = QDir(sourceIcons).entryList({ "*.gif" }, QDir::Files, QDir::Name);
    QStringList drawn = icons::iconFileNames();
    drawn.sort();
    // Both lists go through the same sort, because the order QDir::Name gives need not be the one
    // QStringList::sort gives.
    QStringList sorted = committed;
    sorted.sort();
    EXPECT_EQ(sorted, drawn);
    // The fixed count catches an icon added to or dropped from the generator and the folder
    // together, which the list comparison alone would let pass.
    EXPECT_EQ(drawn.size(), 191);
    for (const QString& name : icons::iconFileNames()) {
        const auto bytes = icons::writeGif(icons::drawIcon(name), icons::iconPalette());
        ASSERT_TRUE(bytes) << name.toStdString();
        EXPECT_EQ(*bytes, bytesOf(QDir(sourceIcons).filePath(name))) << name.toStdString();
        EXPECT_EQ(bytesOf(QDir(builtIcons).filePath(name)), *bytes)
            << "copied by the build: " << name.toStdString();
    }
}

TEST(IconFiles, DecodeAtTheSizeTheirNamesGiveInQtAndInGifsicle)
{
    struct Case {
        const char* name;
        QSize size;
    };
    // The size can't be read off as simply the last number: UpFolder_RightTab_17_2 is 17 and not
    // 2, Exp has no number and is 17, SeparatorVert06 is 6 wide but 17 high, and the logo is 64
    // despite its 850.
    const Case sizes[] = {
        { "New16.gif", { 16, 16 } },
        { "Exp.gif", { 17, 17 } },
        { "ToString18.gif", { 18, 18 } },
        { "Add24.gif", { 24, 24 } },
        { "Kf8Export25.gif", { 25, 25 } },
        { "Selection72.gif", { 72, 72 } },
        { "ChainPaint2_17.gif", { 17, 17 } },
        { "UpFolder_RightTab_17_2.gif", { 17, 17 } },
        { "EyeHelper17 2.gif", { 17, 17 } },
        { "SeparatorVert06.gif", { 6, 17 } },
        { "varnelLogoRed850Font.gif", { 64, 64 } },
    };
    for (const Case& c : sizes)
        EXPECT_EQ(icons::iconSize(QString::fromLatin1(c.name)), c.size) << c.name;

    const QString gifsicle = QStandardPaths::findExecutable(QStringLiteral("gifsicle"));
    // An assertion, so a machine without the tool fails instead of passing with half of the test
    // left out.
    ASSERT_FALSE(gifsicle.isEmpty()) << "gifsicle is missing: tools/install-packages.sh installs it";
    for (const QString& name : icons::iconFileNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = QDir(sourceIcons).filePath(name);
        const QImage image = FX_Icons::readIconFile(path);
        EXPECT_EQ(image.size(), icons::iconSize(name));
        QProcess info;
        info.start(gifsicle, { QStringLiteral("--info"), path });
        // Also false when the process could not start, so the exit code and output below are read
        // only after a real run.
        ASSERT_TRUE(info.waitForFinished(10000));
        EXPECT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        const QSize size = icons::iconSize(name);
        EXPECT_TRUE(out.contains(QStringLiteral("logical screen %1x%2").arg(size.width()).arg(size.height())))
            << out.toStdString();
    }
    // The tint templates: one opaque colour on a transparent ground.
    for (const char* name :
        { "FontColorSolid.gif", "LineColor17_2.gif", "PartFillColor17.gif", "PageFillColor17.gif" }) {
        // In ARGB32 the transparent palette entry becomes alpha 0, so the loop can split ground
        // from drawing by alpha and collect the distinct remaining colours in a set.
        const QImage image = FX_Icons::readIconFile(QDir(sourceIcons).filePath(QString::fromLatin1(name)))
                                 .convertToFormat(QImage::Format_ARGB32);
        int transparent = 0;
        QSet<QRgb> opaque;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (qAlpha(c) == 0)
                    ++transparent;
                else
                    opaque.insert(c);
            }
        EXPECT_GT(transparent, 0) << name;
        EXPECT_EQ(opaque.size(), 1) << name;
    }
}

// The first pixel where two pictures differ, as text; empty when they are the same.
std::string firstDifference(const QImage& a, const QImage& b)
{
    // Sizes come first because the loops read b at a's coordinates, and pixel() is valid only
    // inside the image. Two null images are both 0 by 0 and count as equal, so a caller that cares
    // must rule out null itself.
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x).arg(y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16).toStdString();
    return {};
}

TEST(IconFiles, ReadToTheSamePixelsAsQtsReader)
{
    for (const QString& name : icons::iconFileNames()) {
        const QString path = QDir(sourceIcons).filePath(name);
        // Pixels are compared as whole ARGB values, so the two readers must also agree on the
        // colour bits stored under transparent pixels.
        const QImage ours = FX_Icons::readIconFile(path).convertToFormat(QImage::Format_ARGB32);
        const QImage qt = QImageReader(path, "gif").read().convertToFormat(QImage::Format_ARGB32);
        // Without this, a file neither reader could decode would pass as two equal null images.
        ASSERT_FALSE(qt.isNull()) << name.toStdString();
        EXPECT_EQ(firstDifference(ours, qt), "") << name.toStdString();
    }
}

TEST(GifWriter, EncodesNoiseThroughDictionaryResetsAndRefusesOtherColours)
{
    const QList<QRgb> palette = { 0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF };
    // 60000 pixels of noise compress badly, so the encoder needs far more strings than the 4096
    // codes a GIF dictionary can hold, and has to start it again along the way.
    QImage noise(300, 200, QImage::Format_ARGB32);
    // The fixed seed gives the same picture on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            // Picks run from 0 to 5: 0 to 4 index the five palette colours and 5 stands for a
            // transparent pixel.
            const quint32 pick = random.bounded(6);
            noise.setPixel(x, y, pick == 5 ? 0u : palette[static_cast<qsizetype>(pick)]);
        }
    const auto bytes = icons::writeGif(noise, palette);
    ASSERT_TRUE(bytes);
    QBuffer buffer;
    // The data goes in before the open, since setData() has no effect on an open QBuffer.
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage back = QImageReader(&buffer, "gif").read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), noise.size());
    // The registry's own reader follows the full dictionary and its resets the same way.
    EXPECT_EQ(firstDifference(FX_Icons::readIconBytes(*bytes).convertToFormat(QImage::Format_ARGB32), back), "");
    int differing = 0;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            const QRgb a = noise.pixel(x, y), b = back.pixel(x, y);
            // Transparent pixels need only stay transparent, because the colour under alpha 0 may
            // change on the way through the palette. Opaque ones must come back exactly.
            differing += qAlpha(a) == 0 ? qAlpha(b) != 0 : a != b;
        }
    EXPECT_EQ(differing, 0);

    QImage stray(4, 4, QImage::Format_ARGB32);
    stray.fill(QColor(1, 2, 3));
    // The colour (1, 2, 3) isn't in the palette, and writeGif gives no result rather than the
    // nearest match. A null image is refused in the same way.
    EXPECT_FALSE(icons::writeGif(stray, palette));
    EXPECT_FALSE(icons::writeGif(QImage(), palette));
}

TEST(IconRegistry, ReadsEveryEntryOnItsOwnAndDuplicatesThroughTheUrl)
{
    FX_Icons registry;
    // Constructing a registry makes it the one instance() returns. The command further down is
    // handed no registry, so this one must stay alive while it is used.
    EXPECT_EQ(FX_Icons::instance(), &registry);
    registry.init(builtIcons);
    // There are more entries than the 191 drawn files because a name can fill more than one entry,
    // as PathBezier17.gif does below.
    ASSERT_EQ(registry.entries().size(), 196u);
    // entries() and entryFiles() run in parallel: index i in one belongs to index i in the other.
    // An entry may be empty only if its file name starts with BlankIcon.
    for (std::size_t i = 0; i < registry.entries().size(); ++i)
        EXPECT_FALSE(registry.entries()[i]->isEmpty()
            && !FX_Icons::entryFiles()[static_cast<qsizetype>(i)].startsWith(QStringLiteral("BlankIcon")))
            << FX_Icons::entryFiles()[static_cast<qsizetype>(i)].toStdString();
    EXPECT_EQ(registry.logo().size(), QSize(64, 64));

    const auto first = registry.entry(QStringLiteral("PathBezier17.gif"));
    // The number picks among entries of the same name, counting from 0. Two exist, so 2 is past
    // the end and gives an empty icon that can still be dereferenced, just as an unknown name
    // does.
    const auto second = registry.entry(QStringLiteral("PathBezier17.gif"), 1);
    EXPECT_NE(first, second);
    EXPECT_TRUE(registry.entry(QStringLiteral("PathBezier17.gif"), 2)->isEmpty());
    EXPECT_TRUE(registry.entry(QStringLiteral("Nothing.gif"))->isEmpty());

    // The space in this file name must be percent-encoded in the URL, and Duplicate() has to
    // arrive at the same picture from that encoded form.
    const auto eye = registry.entry(QStringLiteral("EyeHelper17 2.gif"));
    ASSERT_TRUE(eye->url());
    EXPECT_TRUE(eye->url()->endsWith(QStringLiteral("EyeHelper17%202.gif"))) << eye->url()->toStdString();
    const auto copy = eye->Duplicate();
    EXPECT_EQ(copy->url(), eye->url());
    EXPECT_EQ(copy->imageView().toImage(), eye->imageView().toImage());
    EXPECT_TRUE(FX_ImageView().Duplicate()->isEmpty());

    // A command takes its picture from the registry and shows it at its own size.
    CountingWindow window;
    FX_EighteenPageViewAction eighteen(&window);
    EXPECT_EQ(eighteen.button()->iconSize(), QSize(25, 25));
    eighteen.setSquare(32);
    const QImage shot = eighteen.button()->grab().toImage();
    shot.save(QDir::temp().filePath(QStringLiteral("varnel-eighteen-button.png")));
    const QImage picture = registry.entry(QStringLiteral("PageEighteen25.gif"))->imageView().toImage();
    // A 25 pixel picture in a 32 pixel square leaves 7 over. Integer division puts 3 before the
    // picture and 4 after it.
    const QPoint corner((32 - 25) / 2, (32 - 25) / 2);
    int same = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            same += qAlpha(picture.pixel(x, y)) == 255 && shot.pixel(corner + QPoint(x, y)) == picture.pixel(x, y);
    EXPECT_GT(same, 200) << "the picture shows unscaled in the middle of the button";
    flushDeletes();
}

TEST(IconRegistry, GivesTheEmptyIconForEveryBadFileAndWithoutTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray good = bytesOf(QDir(builtIcons).filePath(QStringLiteral("New16.gif")));
    ASSERT_FALSE(good.isEmpty());
    QByteArray huge = good;
    // The screen width sits right after the six signature bytes, low byte first, so 0x00 and 0x40
    // read as 0x4000.
    huge[6] = '\x00';
    huge[7] = '\x40'; // 16384 wide
    QByteArray noTrailer = good;
    // A GIF ends with a one-byte trailer, so this file holds all the image data and lacks only the
    // end mark.
    noTrailer.chop(1);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The PNG case swaps only the first eight bytes and keeps the .gif name, so content decides.
    // The oversized case begins with a whole good icon and goes past the bound by exactly that
    // icon's length.
    const Case cases[] = {
        { "truncated", good.left(good.size() / 2) },
        { "no trailer", noTrailer },
        { "a PNG", QByteArray("\x89PNG\r\n\x1a\n", 8) + good.mid(8) },
        { "empty", QByteArray() },
        { "a huge screen", huge },
        { "over the size bound", good + QByteArray(FX_Icons::maxFileBytes, '\0') },
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".gif"));
        ASSERT_TRUE(write(path, c.bytes));
        EXPECT_TRUE(FX_Icons::readIconFile(path).isNull()) << c.name;
    }
    const QString fifo = dir.filePath(QStringLiteral("fifo.gif"));
    // An ordinary open for reading on a FIFO waits for a writer, and none ever comes here, so a
    // reader that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_TRUE(FX_Icons::readIconFile(fifo).isNull());
    EXPECT_TRUE(FX_Icons::readIconFile(dir.filePath(QStringLiteral("missing.gif"))).isNull());
    // The same reader still accepts the good file, which shows that the null results above come
    // from the damage.
    EXPECT_FALSE(FX_Icons::readIconFile(QDir(builtIcons).filePath(QStringLiteral("New16.gif"))).isNull());

    // No folder: every entry empty, and the controls still build.
    FX_Icons registry;
    registry.init(dir.filePath(QStringLiteral("no such folder")));
    // The number of entries doesn't depend on the folder, so an index into entries() stays valid
    // without any files.
    EXPECT_EQ(registry.entries().size(), 196u);
    for (const auto& e : registry.entries())
        EXPECT_TRUE(e->isEmpty());
    EXPECT_TRUE(registry.logo().isNull());
    const auto resources = VnlFileSystem::resourcesDir();
    // The resources folder is shared by the whole process, so it is saved first and put back at
    // the end. Only EXPECT checks stand in between; an ASSERT that failed there would return early
    // and leave later tests without resources.
    VnlFileSystem::setResourcesDirForTesting(std::nullopt);
    registry.init();
    EXPECT_TRUE(registry.entry(QStringLiteral("New16.gif"))->isEmpty());
    CountingWindow window;
    FX_EighteenPageViewAction eighteen(&window);
    EXPECT_TRUE(eighteen.button()->icon().isNull());
    VnlFileSystem::setResourcesDirForTesting(resources);
    flushDeletes();
}

TEST(IconRegistry, IconFilesSurviveTheCorpusAndItsMutations)
{
    const auto seeds = fuzzCorpus(QStringLiteral("icon"));
    ASSERT_FALSE(seeds.empty());
    for (const QByteArray& seed : seeds) {
        const QImage ours = FX_Icons::readIconBytes(seed);
        // Each seed has to be a readable icon. A deliberately broken file added to this corpus
        // would fail here.
        EXPECT_FALSE(ours.isNull());
        // An interlaced one among them, in Qt's rows.
        EXPECT_EQ(firstDifference(ours.convertToFormat(QImage::Format_ARGB32),
                      QImage::fromData(seed, "gif").convertToFormat(QImage::Format_ARGB32)),
            "");
    }
    EXPECT_GT(replayFuzzCorpus(seeds, &fuzz::icon), 0);
}

} // namespace
} // namespace varnel::testing
