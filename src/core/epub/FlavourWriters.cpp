/*
 * Supplies what differs between the two export flavours: which settings are read, which metadata
 * goes into the package and how a page's viewport is described. Both classes override the same
 * three hooks of AbsEPUB3Writer and share setViewport for the page attributes. The settings have
 * to be read before the other two hooks run, because those take the page size from exportSpec().
 */
#include "epub/FlavourWriters.h"

#include "base/VnlXmlDocument.h"

namespace varnel {

namespace {

void attr(VnlXmlElement& e, const char* name, const QString& value)
{
    e.setAttribute(QString::fromLatin1(name), value, nullptr);
}

// The attributes both flavours give the page's viewport, in their order: the meta's, the outer
// SVG's (its size as the flavour has it) and the page SVG's, which is the page in export units.
void setViewport(const ExportSpec& spec, VnlXmlElement& meta, VnlXmlElement& outerSvg, VnlXmlElement& pageSvg,
    const QString& content, bool outerInUnits)
{
    const QString w = QString::number(spec.unitsWide());
    const QString h = QString::number(spec.unitsHigh());
    attr(meta, "name", QStringLiteral("viewport"));
    attr(meta, "content", content);
    // The viewBox and the inner SVG use the same numbers, so one user unit is one export unit: 612
    // × 792 points at scale 10 give "0 0 6120 7920". Together with "meet", the page is scaled
    // whole and centred, its proportions kept.
    attr(outerSvg, "viewBox", QStringLiteral("0 0 ") + w + QLatin1Char(' ') + h);
    attr(outerSvg, "preserveAspectRatio", QStringLiteral("xMidYMid meet"));
    attr(outerSvg, "width", outerInUnits ? w : QStringLiteral("100%"));
    attr(outerSvg, "height", outerInUnits ? h : QStringLiteral("100%"));
    attr(pageSvg, "x", QStringLiteral("0"));
    attr(pageSvg, "y", QStringLiteral("0"));
    attr(pageSvg, "width", w);
    attr(pageSvg, "height", h);
}

} // namespace

// --- EPUB 3 ---

bool EPUB3Writer::setExportSpec()
{
    return readExportSpec(ExportFlavour::Epub3);
}

void EPUB3Writer::initOpf(CoreBook& book)
{
    // The base goes first, so the entries below are added after its own.
    AbsEPUB3Writer::initOpf(book);
    appendMeta({ { "property", QStringLiteral("rendition:orientation") } }, QStringLiteral("portrait"));
}

void EPUB3Writer::addMetaBookPageAttributes(VnlXmlElement& meta, VnlXmlElement& outerSvg, VnlXmlElement& pageSvg)
{
    const ExportSpec& spec = exportSpec();
    setViewport(spec, meta, outerSvg, pageSvg,
        QStringLiteral("width=%1, height=%2").arg(spec.unitsWide()).arg(spec.unitsHigh()), false);
}

// --- KF8 ---

bool MobiWriter::setExportSpec()
{
    return readExportSpec(ExportFlavour::Kf8);
}

void MobiWriter::initOpf(CoreBook& book)
{
    AbsEPUB3Writer::initOpf(book);
    // At the built-in scale of 20, a page of 612 × 792 points gives "12240x15840".
    const QString resolution = QStringLiteral("%1x%2").arg(exportSpec().unitsWide()).arg(exportSpec().unitsHigh());
    appendMeta({ { "property", QStringLiteral("rendition:orientation") } }, QStringLiteral("auto"));
    appendMeta({ { "property", QStringLiteral("rendition:spread") } }, QStringLiteral("auto"));
    appendMeta({ { "name", QStringLiteral("fixed-layout") }, { "content", QStringLiteral("true") } });
    appendMeta({ { "name", QStringLiteral("original-resolution") }, { "content", resolution } });
    appendMeta({ { "name", QStringLiteral("RegionMagnification") }, { "content", QStringLiteral("true") } });
}

void MobiWriter::addMetaBookPageAttributes(VnlXmlElement& meta, VnlXmlElement& outerSvg, VnlXmlElement& pageSvg)
{
    // The viewport here names the device, not the page, so the outer SVG carries the page size in
    // units itself.
    setViewport(exportSpec(), meta, outerSvg, pageSvg,
        QStringLiteral("width=device-width, height=device-height, initial-scale=1.0"), true);
}

} // namespace varnel
