/*
 * Turns a settings file into an ExportSpec and a status telling whether the export may go on. The
 * constructor prepares the flavour's built-in settings; readFromFile fetches the bytes and
 * readFromBytes parses them, picks the two sections and lets setExportSpec overwrite the spec key
 * by key. A missing or unreadable file, or one without a root element, falls back to the built-in
 * settings, while a bad number or an unusable result abandons the export. The sections and the
 * root are members that the lookup methods read, so they have to be set before setExportSpec runs.
 */
#include "epub/ExportSpecsReader.h"

#include "base/FileDesc.h"
#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "base/NumberText.h"
#include "base/RegularFile.h"
#include "base/VnlFileSystem.h"
#include "base/VnlXmlTag.h"

#include <cmath>

namespace varnel {

namespace {

VnlXmlNameSpace_Tag v(const QString& local)
{
    return VnlXmlNameSpace_Tag(local, &VnlNamespaces::varnel());
}

} // namespace

// The identifier and the stamp are made here, not when the file is read. spec_ is built from the
// parameter flavour because flavour_ is declared after spec_ and has no value yet at that point.
ExportSpecsReader::ExportSpecsReader(
    std::shared_ptr<const FileDesc> descriptor, ExportFlavour flavour, ExportClock clock)
    : descriptor_(std::move(descriptor))
    , spec_(ExportSpec::defaultsOf(flavour, clock))
    , flavour_(flavour)
{
}

QString ExportSpecsReader::getSettingsFile() const
{
    if (!descriptor_)
        return QString();
    return descriptor_->dir() + VnlFileSystem::separator() + descriptor_->baseName() + QLatin1Char('.')
        + VnlFileSystem::exportSettingsExtension();
}

// Within a reading this is reached only before setExportSpec has touched spec_, so what it returns
// is not half overwritten by the file.
ExportSpecsResult ExportSpecsReader::builtIn(const LogCode& code)
{
    AbsLogger::logUserAndFile(code);
    return { ExportSpecsStatus::BuiltIn, spec_ };
}

ExportSpecsResult ExportSpecsReader::readFromFile()
{
    const QString path = getSettingsFile();
    const RegularFileRead file = path.isEmpty() ? RegularFileRead() : RegularFileRead::read(path, maxFileBytes);
    // Tested before the general failure so that the two get different codes: a file that cannot be
    // opened logs W117, any other failed read E119.
    if (file.status == RegularFileRead::Status::NotOpened)
        return builtIn(codes::W117);
    if (!file.ok())
        return builtIn(codes::E119);
    return readFromBytes(file.bytes);
}

ExportSpecsResult ExportSpecsReader::readFromBytes(const QByteArray& bytes)
{
    document_ = std::make_unique<W3CXmlDocument>(bytes);
    document_->parse();
    if (!document_->root() || !document_->root()->element())
        return builtIn(codes::E118);
    root_ = document_->root();
    // Must be set before any lookup: valueOf dereferences commonSection_ without a test.
    commonSection_ = sectionOrEmpty(v(QStringLiteral("commonExportAttributes")));
    flavourSection_ = sectionOrEmpty(flavour_ == ExportFlavour::Epub3 ? v(QStringLiteral("epubExportAttributes"))
                                                                      : v(QStringLiteral("mobiExportAttributes")));
    try {
        // A Malformed thrown halfway leaves spec_ with some keys from the file and the others
        // built in. The status, not the spec, tells the caller to stop.
        setExportSpec(*flavourSection_);
    } catch (const Malformed&) {
        AbsLogger::logUserAndFile(codes::E121);
        return { ExportSpecsStatus::Abandoned, spec_ };
    }
    // Values can read well and still not serve: a global-scale of 0 parses as a number but fails
    // here, and so does a title that is present but blank, since the fallback covers only absent
    // keys.
    if (!spec_.usable()) {
        AbsLogger::logUserAndFile(codes::E121);
        return { ExportSpecsStatus::Abandoned, spec_ };
    }
    return { ExportSpecsStatus::Read, spec_ };
}

W3CXmlElement ExportSpecsReader::sectionOrEmpty(const VnlXmlNameSpace_Tag& tag) const
{
    const W3CXmlElement found = root_->getElementNamed(tag);
    // A section the file lacks is an element of its own, so that every lookup in it finds nothing.
    return found.isEmpty() ? W3CXmlElement(tag.newElement(document_->document()), tag) : found;
}

std::optional<QString> ExportSpecsReader::valueOf(const QString& key, const W3CXmlElement& section) const
{
    const VnlXmlNameSpace_Tag tag = v(key);
    // The flavour's section is asked first, so its element hides one of the same name in the
    // common section. The common value is not tried again when the first one turns out not to be a
    // number.
    for (const W3CXmlElement* s : { &section, &*commonSection_ }) {
        const auto found = s->getChild(tag);
        if (found.ok() && *found)
            return (*found)->getTextContent().value();
    }
    return std::nullopt;
}

QString ExportSpecsReader::getStringValue(const QString& key, const W3CXmlElement& section, const QString& fallback) const
{
    return valueOf(key, section).value_or(fallback);
}

int32_t ExportSpecsReader::getIntValue(const QString& key, const W3CXmlElement& section, int32_t fallback) const
{
    const auto text = valueOf(key, section);
    if (!text)
        return fallback;
    // An absent key gives the fallback, but a key whose text does not parse throws. A typing error
    // therefore stops the export instead of passing unnoticed as a default.
    const auto value = NumberText::parseInt(*text);
    if (!value)
        throw Malformed {};
    return *value;
}

double ExportSpecsReader::getDoubleValue(const QString& key, const W3CXmlElement& section, double fallback) const
{
    // The call with two arguments picks the overload returning an optional, which does the parsing
    // and may throw Malformed.
    return getDoubleValue(key, section).value_or(fallback);
}

std::optional<double> ExportSpecsReader::getDoubleValue(const QString& key, const W3CXmlElement& section) const
{
    const auto text = valueOf(key, section);
    if (!text)
        return std::nullopt;
    // The reader accepts "NaN" and "Infinity", and turns a too large value into an infinity:
    // neither is a page size or a scale.
    const auto value = NumberText::parseDouble(*text);
    if (!value || !std::isfinite(*value))
        throw Malformed {};
    return *value;
}

void ExportSpecsReader::setExportSpec(const W3CXmlElement& section)
{
    ExportSpec& s = spec_;
    s.title = getStringValue(QStringLiteral("title"), section, QStringLiteral("My Title"));
    // Falls back to the identifier already in the spec, the random one from the constructor, so
    // files without this key do not share one fixed identifier.
    s.identifier = getStringValue(QStringLiteral("identifier"), section, s.identifier);
    s.version = getStringValue(QStringLiteral("version"), section, QStringLiteral("1.00"));
    s.pageOne = getIntValue(QStringLiteral("page-one"), section, 1);
    s.prePageOne = getIntValue(QStringLiteral("pre-page-one"), section, 1);
    s.imageScale = getDoubleValue(QStringLiteral("image-scale"), section, 1.0);
    s.coverJpegQuality = getDoubleValue(QStringLiteral("cover-jpeg-quality"), section, 1.0);
    s.coverScale = getDoubleValue(QStringLiteral("cover-scale"), section, 1.0);
    s.language = getStringValue(QStringLiteral("language"), section, QStringLiteral("en-US"));
    s.rezidevuv = getStringValue(QStringLiteral("rezidevuv"), section, QStringLiteral("My Rezidevuv"));
    s.rights = getStringValue(QStringLiteral("rights"), section, QStringLiteral("All rights reserved"));
    s.creator = getStringValue(QStringLiteral("creator"), section, QStringLiteral("My Creator"));
    s.subject = getStringValue(QStringLiteral("subject"), section, QStringLiteral("My Subject"));
    s.coverBackgroundColor = getStringValue(QStringLiteral("cover-background-color"), section, QStringLiteral("FFFFFF"));
    // An absent size is not the default's 612 × 792: the export then takes the book's page size.
    const auto width = getDoubleValue(QStringLiteral("page-width"), section);
    // The number and the flag are set together. With only page-width 400 in the file, the width is
    // 400 and given, while the height is 792 and not given, so takeBookPageSize may replace the
    // height alone.
    s.pageWidth = width.value_or(612.0);
    s.pageWidthGiven = width.has_value();
    const auto height = getDoubleValue(QStringLiteral("page-height"), section);
    s.pageHeight = height.value_or(792.0);
    s.pageHeightGiven = height.has_value();
    s.translateX = getDoubleValue(QStringLiteral("translate-x"), section, 0.0);
    s.translateY = getDoubleValue(QStringLiteral("translate-y"), section, 0.0);
    // The fallback repeats the scales of defaultsOf; the two places have to change together.
    s.globalScale = getIntValue(QStringLiteral("global-scale"), section, flavour_ == ExportFlavour::Epub3 ? 10 : 20);
    s.precision = getIntValue(QStringLiteral("precision"), section, 3);
    s.orientation = getStringValue(QStringLiteral("orientation"), section, QStringLiteral("auto"));
    s.spread = getStringValue(QStringLiteral("spread"), section, QStringLiteral("auto"));
    // Without a toc the landmarks are not looked for (the file is reported once).
    if (readToc())
        readLandmarks();
}

bool ExportSpecsReader::readItems(const QString& listName, const ItemTaker& take)
{
    // Searched from the root, not in the flavour's or the common section, so both flavours get the
    // same list.
    const W3CXmlElement list = root_->getElementNamed(v(listName));
    if (list.isEmpty()) {
        AbsLogger::logUserAndFile(codes::E120);
        return false;
    }
    const auto items = list.getChildren(v(QStringLiteral("pageItem")));
    for (const W3CXmlElement& item : items.value()) {
        const auto number = item.getChild(v(QStringLiteral("pageNumber"))).value();
        const auto text = item.getChild(v(QStringLiteral("text"))).value();
        // An item lacking its number or its text is skipped, but one whose number does not parse
        // abandons the export.
        if (!number || !text)
            continue;
        const auto page = NumberText::parseInt(number->getTextContent().value());
        if (!page)
            throw Malformed {};
        take(item, *page, text->getTextContent().value());
    }
    return true;
}

bool ExportSpecsReader::readToc()
{
    if (!readItems(QStringLiteral("toc"),
            [this](const W3CXmlElement&, int32_t page, const QString& text) { tocItems_.append(TocPageItem(text, page)); }))
        return false;
    // Replaces the built-in "Page 1" entry only once the list has been read to its end. A list
    // that is there but has no complete item leaves the contents empty.
    spec_.toc = tocItems_;
    return true;
}

bool ExportSpecsReader::readLandmarks()
{
    const auto take = [this](const W3CXmlElement& item, int32_t page, const QString& text) {
        // An entry with an unaccepted type is dropped without a log. Its page number was parsed
        // before this call, so a bad number in such an entry still abandons the export.
        if (const auto type = validateEpubType(item.getAttributeValue(v(QStringLiteral("type"))).value()))
            landmarkItems_.append(LandmarksPageItem(*type, page, text));
    };
    if (!readItems(QStringLiteral("landmarks"), take))
        return false;
    spec_.landmarks = landmarkItems_;
    return true;
}

std::optional<QString> ExportSpecsReader::validateEpubType(const std::optional<QString>& type)
{
    static const QStringList accepted { QStringLiteral("cover"), QStringLiteral("toc"), QStringLiteral("bodymatter"),
        QStringLiteral("title-page"), QStringLiteral("frontmatter"), QStringLiteral("backmatter"), QStringLiteral("loi"),
        QStringLiteral("lot"), QStringLiteral("preface"), QStringLiteral("bibliography"), QStringLiteral("glossary"),
        QStringLiteral("acknowledgments") };
    if (!type || type->isEmpty() || !accepted.contains(*type))
        return std::nullopt;
    return type;
}

} // namespace varnel
