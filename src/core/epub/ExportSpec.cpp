/*
 * Builds the settings of one export and checks them. DefaultExportSpecs fills in the built-in
 * texts and defaultsOf lays the flavour's format and scale over them; later steps may then change
 * fields. The page size in units is worked out from the current fields at each call, so usable
 * speaks only for the moment it is called.
 */
#include "epub/ExportSpec.h"

#include "base/Numeric.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace varnel {

ExportSpec ExportSpec::DefaultExportSpecs(const ExportClock& clock)
{
    ExportSpec spec;
    spec.identifier = uuid();
    // An empty clock tests false; calling it would throw std::bad_function_call.
    spec.modified = stamp(clock ? clock() : QDateTime::currentDateTimeUtc());
    spec.toc = { TocPageItem(QStringLiteral("Page 1"), 1) };
    spec.landmarks = { LandmarksPageItem(QStringLiteral("bodymatter"), 1, QStringLiteral("First Page")) };
    spec.title = QStringLiteral("My Title");
    spec.version = QStringLiteral("1.00");
    spec.creator = QStringLiteral("My Creator");
    spec.subject = QStringLiteral("My Subject");
    spec.language = QStringLiteral("en-US");
    spec.rezidevuv = QStringLiteral("My Rezidevuv");
    spec.rights = QStringLiteral("All rights reserved");
    spec.orientation = QStringLiteral("auto");
    spec.coverBackgroundColor = QStringLiteral("FFFFFF");
    return spec;
}

ExportSpec ExportSpec::defaultsOf(ExportFlavour flavour, const ExportClock& clock)
{
    ExportSpec spec = DefaultExportSpecs(clock);
    const bool epub = flavour == ExportFlavour::Epub3;
    spec.format = epub ? QStringLiteral("EPUB 3.0") : QStringLiteral("KF8");
    spec.globalScale = epub ? 10 : 20;
    return spec;
}

QString ExportSpec::uuid()
{
    return QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString ExportSpec::stamp(const QDateTime& moment)
{
    // The text ends in a literal Z, so the conversion comes first: 01:30 at +02:00 on 1 March is
    // stamped 23:30 of the day before.
    const QDateTime utc = moment.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1-%2-%3T%4:%5:%6Z")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(two(d.month()), two(d.day()), two(t.hour()), two(t.minute()), two(t.second()));
}

void ExportSpec::takeBookPageSize(double width, double height)
{
    // Depends on globalScale, which must be final by now. At scale 10 a width of 0.05 points gives
    // 0.5, which would truncate to 0 units and make the spec unusable.
    const auto fits = [this](double points) { return std::isfinite(points) && points * globalScale >= 1.0; };
    if (!pageWidthGiven && fits(width))
        pageWidth = width;
    if (!pageHeightGiven && fits(height))
        pageHeight = height;
}

int32_t ExportSpec::unitsWide() const
{
    return saturatingToInt(static_cast<double>(globalScale) * pageWidth);
}

int32_t ExportSpec::unitsHigh() const
{
    return saturatingToInt(static_cast<double>(globalScale) * pageHeight);
}

bool ExportSpec::usable() const
{
    return globalScale >= 1 && precision >= -1 && precision <= 20 && unitsWide() >= 1 && unitsHigh() >= 1
        && !isBlank(title) && !isBlank(identifier) && isLanguageTag(language);
}

bool ExportSpec::isBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

QString ExportSpec::collapsed(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (const QChar c : text) {
        if (c.unicode() <= 0x20) {
            // Leading white space finds out empty and is dropped; trailing white space stays
            // pending and is never written. "  a \n b " becomes "a b".
            pendingBlank = !out.isEmpty();
            continue;
        }
        if (pendingBlank)
            out += QLatin1Char(' ');
        pendingBlank = false;
        out += c;
    }
    return out;
}

bool ExportSpec::isLanguageTag(const QString& text)
{
    // Anchored, so the whole text must match: "en-US" passes, "en_US" and an empty text do not.
    static const QRegularExpression tag(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})*")));
    return tag.match(collapsed(text)).hasMatch();
}

} // namespace varnel
