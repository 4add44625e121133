// Opening a generated file of 500 pages, 2000 named cells (each read by a formula in another
// cell), 20000 spans and 1000 text styles, side by side with parsing its content.xml alone: the
// difference is the readers' own share (style lookups, tokens, chains, the registry and the
// passes after the last book). Beside it, registering the named values of smaller files of the
// same shape one name at a time (each name propagated over every expression) and in one wave.

#include "../tests/common/FakeFontManager.h"

#include "base/FileDesc.h"
#include "base/XmlDom.h"
#include "doc/CoreBook.h"
#include "doc/CorePackage.h"
#include "file/PackageBuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <zip.h>

namespace varnel::testing {
namespace {

constexpr int pageCount = 500;
constexpr int cellsPerPage = 4;
constexpr int spansPerCell = 10;
constexpr int styleCount = 1000;

QByteArray generatedContent(int pages)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?><varnel:document xmlns:varnel="http://varneldoc.org/ns/vnl" xmlns:svg="http://www.w3.org/2000/svg"><varnel:version varnel:vnl-version="1.00"/><varnel:styles>)"
                     R"(<varnel:style varnel:name="B1"><varnel:book-properties varnel:number-of-columns="2" varnel:page-gap="18.0"/></varnel:style>)"
                     R"(<varnel:style varnel:name="PS1"><varnel:page-properties varnel:page-width="612.0" varnel:page-height="792.0"/></varnel:style>)"
                     R"(<varnel:style varnel:name="G1"><varnel:graphic-properties varnel:shape-line-width="1.0pt" varnel:shape-line-color="#000000"/></varnel:style>)";
    for (int i = 0; i < styleCount; ++i)
        xml += "<varnel:style varnel:name=\"T" + QByteArray::number(i)
            + "\"><varnel:span-properties varnel:font-size=\"" + QByteArray::number(8 + i % 20) + ".0pt\"/></varnel:style>";
    xml += R"(</varnel:styles><varnel:package><varnel:book varnel:book-style="B1" varnel:page-style="PS1">)";
    const int cells = pages * cellsPerPage;
    int span = 0;
    for (int p = 0; p < pages; ++p) {
        xml += "<varnel:page xml:id=\"page-" + QByteArray::number(p) + "\">";
        for (int c = 0; c < cellsPerPage; ++c) {
            const int n = p * cellsPerPage + c;
            xml += "<varnel:cell xml:id=\"text-" + QByteArray::number(n)
                + R"(" varnel:graph-style="G1" varnel:cell-security="CS1" varnel:x="10.0" varnel:y="10.0" varnel:x2="200.0" varnel:y2="100.0"><varnel:text-canvas varnel:name="n)"
                + QByteArray::number(n) + R"("><varnel:text-line varnel:first="true">)";
            for (int s = 0; s < spansPerCell - 1; ++s, ++span)
                xml += "<varnel:span varnel:text-style=\"T" + QByteArray::number(span % styleCount) + "\">word" + QByteArray::number(s) + " </varnel:span>";
            xml += "<varnel:span varnel:formula=\"n" + QByteArray::number((n + 1) % cells) + " + 1\">0</varnel:span>";
            ++span;
            xml += "</varnel:text-line></varnel:text-canvas></varnel:cell>";
        }
        xml += "</varnel:page>";
    }
    return xml + "</varnel:book></varnel:package></varnel:document>";
}

struct GeneratedFile {
    QTemporaryDir dir;
    QByteArray content;
    QString path = dir.path() + QStringLiteral("/generated.vnl");

    explicit GeneratedFile(int pages)
        : content(generatedContent(pages))
    {
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        zip_source_t* src = zip_source_buffer(z, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        zip_file_add(z, "content.xml", src, 0);
        zip_close(z);
    }
};

const GeneratedFile& generated()
{
    static const GeneratedFile file(pageCount);
    return file;
}

std::shared_ptr<CorePackage> opened(const QString& path)
{
    PackageBuilder builder(nullptr, FileDesc::newDesc(path), false);
    builder.buildPackageFromVNL(std::make_shared<FakePlatformFactory>());
    return builder.package();
}

void BM_ParseContentOnly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlDom::parse(generated().content));
}
BENCHMARK(BM_ParseContentOnly)->Unit(benchmark::kMillisecond);

void BM_OpenWholeFile(benchmark::State& state)
{
    auto factory = std::make_shared<FakePlatformFactory>();
    for (auto _ : state) {
        PackageBuilder builder(nullptr, FileDesc::newDesc(generated().path), false);
        if (!builder.buildPackageFromVNL(factory))
            state.SkipWithError("the generated file did not open");
        state.PauseTiming();
        if (builder.package())
            builder.package()->removeYourExp(*builder.package());
        builder.package(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWholeFile)->Unit(benchmark::kMillisecond);

// The argument is the page count (four named cells a page); each iteration registers the whole
// tree of an opened file again after it left the registry.
template <bool oneWave>
void registerAgain(benchmark::State& state)
{
    const GeneratedFile file(static_cast<int>(state.range(0)));
    const auto pack = opened(file.path);
    if (!pack) {
        state.SkipWithError("the generated file did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        pack->removeYourExp(*pack);
        state.ResumeTiming();
        if (oneWave) {
            pack->addYourExp(*pack);
        } else {
            for (const auto& book : pack->books())
                book->addYourExp(*pack); // a book propagates each name as it registers
        }
    }
    pack->removeYourExp(*pack);
}

void BM_RegisterOneNameAtATime(benchmark::State& state) { registerAgain<false>(state); }
void BM_RegisterInOneWave(benchmark::State& state) { registerAgain<true>(state); }
BENCHMARK(BM_RegisterOneNameAtATime)->Arg(25)->Arg(100)->Arg(pageCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterInOneWave)->Arg(25)->Arg(100)->Arg(pageCount)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace varnel::testing
