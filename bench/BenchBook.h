#pragma once

// The 200-page book that the open, save, export, memory and repaint benchmarks share: on every
// page eight text cells in four faces, a rectangle (every other one turned), an ellipse and a
// closed path of lines and curves; every 50th page a picture. Saved once beside itself, so that
// the export finds its settings and embedded faces and the open has a file to read.

#include "../tests/common/FakeFontManager.h"
#include "../tests/common/FakePlatformImage.h"
#include "../tests/file/SampleDocument.h"

#include "base/FileDesc.h"
#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePackage.h"
#include "doc/CorePage.h"
#include "doc/Path.h"
#include "doc/TwoPoint.h"
#include "file/PackageBuilder.h"
#include "geom/Boundary.h"
#include "geom/FrameBoundary.h"
#include "geom/PathSegments.h"
#include "style/GraphStyle.h"
#include "style/TextStyle.h"
#include "text/BottomLine.h"
#include "text/PadTokens.h"
#include "text/TextCanvas.h"
#include "text/TextStream.h"
#include "text/VisibleLine.h"
#include "text/VisibleToken.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <memory>
#include <vector>

namespace varnel::testing {

constexpr int benchBookPages = 200;

struct BenchFace {
    const char* name;
    const char* file;
};

// Four faces the build's font packages install; a face that is missing is left out of the book.
inline constexpr BenchFace benchFaces[] = {
    { "Tinos Regular", "/usr/share/fonts/truetype/croscore/Tinos-Regular.ttf" },
    { "Arimo Regular", "/usr/share/fonts/truetype/croscore/Arimo-Regular.ttf" },
    { "Cousine Regular", "/usr/share/fonts/truetype/croscore/Cousine-Regular.ttf" },
    { "DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" },
};

// The names of the faces present on this machine (Tinos alone when none is).
inline std::vector<QString> presentBenchFaces()
{
    std::vector<QString> names;
    for (const BenchFace& f : benchFaces)
        if (QFileInfo::exists(QString::fromLatin1(f.file)))
            names.push_back(QString::fromLatin1(f.name));
    if (names.empty())
        names.push_back(QStringLiteral("Tinos Regular"));
    return names;
}

inline ArgbPixels benchPicture(int seed)
{
    ArgbPixels p = ArgbPixels::filled(400, 300, 0);
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 300; ++y)
            p.at(x, y) = 0xff000000u | uint32_t((x + seed * 50) & 0xff) << 16 | uint32_t(y & 0xff) << 8
                | uint32_t((x * y / 64 + seed) & 0xff);
    return p;
}

// Page n's text and shapes, laid out by the metrics of the package the page belongs to.
inline void fillBenchPage(CorePage& page, int n, const std::vector<QString>& faces)
{
    const auto fill = GraphStyle::newGraphStyle(VnlColor(250, 235, 215, 255), VnlColor(0, 0, 0, 255), 1.0, 1.0);
    for (int c = 0; c < 8; ++c) {
        auto cell = Cell::brandNew(40, 40 + c * 80, 560, 110 + c * 80);
        page.add(cell);
        const auto style = FragmentStyle::newFragmentStyle(faces[size_t(c) % faces.size()], std::nullopt, 9.0 + c,
            Inherit::wordSpace, c % 3 == 0 ? 0.5 : Inherit::charSpace, Inherit::underline);
        appendText(*cell->textCanvas(),
            QStringLiteral("Page %1, cell %2: a paragraph of ordinary words set in one of four faces, "
                           "long enough to wrap over a few lines of its cell.")
                .arg(n + 1)
                .arg(c + 1),
            style);
        cell->shift33(nullptr);
    }
    auto rect = RectPart::brandNew(20, 700, 200, 760);
    rect->graphStyle(fill);
    rect->rotation(n % 2 ? 15 : 0);
    page.add(rect);
    auto ellipse = EllipsePart::brandNew(220, 700, 380, 760);
    ellipse->graphStyle(fill);
    page.add(ellipse);
    auto path = Path::brandNew();
    path->startNewSubpath();
    path->appendSegment(MoveSegment::make(400, 700));
    path->appendSegment(LineSegment::make(500, 700));
    path->appendSegment(std::make_shared<QuadSegment>(560, 730, 500, 760));
    path->appendSegment(std::make_shared<CubicSegment>(470, 780, 430, 740, 400, 760));
    path->closeSubpath();
    path->graphStyle(fill);
    page.add(path);
}

struct BenchBook {
    static constexpr int imageCount = 4;

    QTemporaryDir dir;
    std::shared_ptr<CorePackage> pack = CorePackage::newPackage(std::make_shared<FakePlatformFactory>());
    std::shared_ptr<FileDesc> file = FileDesc::newDesc(dir.path() + QStringLiteral("/bench.vnl"));
    std::unique_ptr<PackageBuilder> builder;

    explicit BenchBook(int pages = benchBookPages)
    {
        auto* fonts = static_cast<FakeFontManager*>(pack->fontManager());
        const std::vector<QString> names = presentBenchFaces();
        for (const BenchFace& f : benchFaces) {
            const QString path = QString::fromLatin1(f.file);
            if (QFileInfo::exists(path))
                fonts->records[QString::fromLatin1(f.name)] = std::make_shared<AbsExtFont>(QFileInfo(path).fileName(),
                    path, QString::fromLatin1(f.name), AbsExtFont::packagedSource(), QByteArray(), false);
        }
        std::vector<std::shared_ptr<FakePlatformImage>> pictures;
        for (int i = 0; i < imageCount; ++i)
            pictures.push_back(std::make_shared<FakePlatformImage>(benchPicture(i)));

        auto book = pack->books().first();
        book->name(QStringLiteral("Bench"));
        for (int n = 0; n < pages; ++n) {
            auto page = n == 0 ? book->pages().first() : book->addNewPage();
            fillBenchPage(*page, n, names);
            if (n % 50 == 0) {
                const int i = n / 50 % imageCount;
                const QString id = QStringLiteral("image-%1").arg(i);
                auto image = CoreImage::vnlNew(pictures[size_t(i)], id);
                image->identifier(id);
                image->boundary(FrameBoundary::make(image.get(), RectBoundary::make(image.get(), 300, 20, 560, 200)));
                page->add(image);
            }
        }
        builder = std::make_unique<PackageBuilder>(pack, file, true);
        builder->saveToFileZip(file);
    }

    // The package saved again, as a document file of its own.
    bool saveAs(const std::shared_ptr<FileDesc>& target) const { return builder->saveToFileZip(target); }
};

// One entry of an archive as it unpacks.
struct UnzippedEntry {
    QString name;
    QByteArray bytes;
    bool deflated = false;
};

// Every entry of the archive at path, read in order with libzip alone; empty when it does not open.
inline std::vector<UnzippedEntry> unzipAll(const QString& path)
{
    std::vector<UnzippedEntry> entries;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    const zip_int64_t n = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        UnzippedEntry entry { QString::fromUtf8(st.name), QByteArray(qsizetype(st.size), Qt::Uninitialized),
            st.comp_method != ZIP_CM_STORE };
        if (zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
            zip_fread(f, entry.bytes.data(), st.size);
            zip_fclose(f);
        }
        entries.push_back(std::move(entry));
    }
    zip_discard(archive);
    return entries;
}

// Made on first use, for the whole run.
inline const BenchBook& benchBook()
{
    static const BenchBook b;
    return b;
}

// The same pages repeated to 1,000, made on first use.
inline const BenchBook& thousandPageBook()
{
    static const BenchBook b(1000);
    return b;
}

} // namespace varnel::testing
