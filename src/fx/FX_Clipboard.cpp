/*
 * Moves books, pages, parts, images and text through the system clipboard. A put fills one
 * VnlMimeData with snapshots, adds plain text or pixels where other programs can use them, and
 * gives the object to the clipboard. A read recognises that object by its type and takes its
 * fields directly, without going through bytes. When the data is of another type, only text and
 * pictures are accepted, and pictures must keep within a size bound. The snapshot and read helpers
 * are handed rehome, which gives a copied part its own platform image.
 */
#include "FX_Clipboard.h"

#include "FX_Transfer.h"
#include "VnlFxImage.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePage.h"
#include "geom/Boundary.h"
#include "style/GraphStyle.h"
#include "text/TokenPacket.h"

#include <QClipboard>
#include <QGuiApplication>

namespace varnel {

namespace {

// The picture formats another program may offer, ours first; the rest as the toolkit reads them.
QStringList pictureFormats(const QMimeData& data)
{
    // The order matters: foreignPicture tries the formats in turn and keeps the first that
    // decodes. The second loop skips what the first has already listed.
    QStringList formats;
    for (const char* preferred : {"image/png", "image/jpeg", "image/gif"})
        if (data.hasFormat(QLatin1String(preferred)))
            formats << QLatin1String(preferred);
    for (const QString& format : data.formats())
        if (format.startsWith(QLatin1String("image/")) && !formats.contains(format))
            formats << format;
    return formats;
}

} // namespace

// --- the data of one put ---

bool VnlMimeData::ours(const QString& mimeType) const
{
    // A format counts as ours only while its field is filled, so a put of a page does not also
    // announce a book.
    return (mimeType == FX_Transfer::bookFormat && book) || (mimeType == FX_Transfer::pageFormat && page)
        || (mimeType == FX_Transfer::partFormat && parts) || (mimeType == FX_Transfer::imageFormat && image)
        || (mimeType == FX_Transfer::textPacketFormat && packet);
}

bool VnlMimeData::hasFormat(const QString& mimeType) const
{
    return ours(mimeType) || QMimeData::hasFormat(mimeType);
}

QStringList VnlMimeData::formats() const
{
    QStringList list;
    for (const QString& f : {FX_Transfer::bookFormat, FX_Transfer::pageFormat, FX_Transfer::partFormat,
                             FX_Transfer::imageFormat, FX_Transfer::textPacketFormat})
        if (ours(f))
            list.append(f);
    // The base class adds the standard formats, such as the text left by setText.
    return list + QMimeData::formats();
}

QVariant VnlMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (ours(mimeType))
        return QByteArray();
    return QMimeData::retrieveData(mimeType, type);
}

// --- the system clipboard ---

QClipboard* FX_Transfer::clipboard()
{
    // Decided once, on the first call: if no QGuiApplication exists by then, the result stays null
    // for the rest of the process. Callers must therefore handle a null clipboard.
    static QClipboard* const board = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
    return board;
}

FX_Clipboard::FX_Clipboard(FX_AppRootPanel* rootPanel)
    : rootPanel_(rootPanel)
{
}

const VnlMimeData* FX_Clipboard::ownData()
{
    QClipboard* board = FX_Transfer::clipboard();
    // The cast succeeds only for an object made by put in this process; other data, or none, gives
    // null.
    return board ? qobject_cast<const VnlMimeData*>(board->mimeData()) : nullptr;
}

void FX_Clipboard::put(std::unique_ptr<VnlMimeData> data)
{
    // Without a clipboard the data is not released, and the unique_ptr frees it on return.
    if (QClipboard* board = FX_Transfer::clipboard())
        board->setMimeData(data.release()); // the clipboard owns it from here
}

std::shared_ptr<AbsPlatformImage> FX_Clipboard::rehome(const AbsPlatformImage& image)
{
    const auto* fx = dynamic_cast<const VnlFxImage*>(&image);
    // Only a VnlFxImage can be rehomed; another kind of platform image gives null.
    return fx ? std::make_shared<VnlFxImage>(fx->image()) : nullptr;
}

// --- puts ---

void FX_Clipboard::putBookData(const CoreBook& book)
{
    auto data = std::make_unique<VnlMimeData>();
    data->book = snapshotBook(book, rehome);
    put(std::move(data));
}

void FX_Clipboard::putPageData(const CorePage& page)
{
    auto data = std::make_unique<VnlMimeData>();
    data->page = snapshotPage(page, rehome);
    put(std::move(data));
}

void FX_Clipboard::putPartData(const PartTransfer& parts)
{
    auto data = std::make_unique<VnlMimeData>();
    data->parts = snapshotParts(parts, rehome);
    put(std::move(data));
}

void FX_Clipboard::puCelltData(const Cell& cell, const TokenPacket& packet)
{
    auto data = std::make_unique<VnlMimeData>();
    // A cell that yields no snapshot leaves parts empty, but its text is still put, so
    // canInputPart is false while canInputText holds.
    if (auto copy = snapshotPart(cell, rehome))
        data->parts = PartTransfer{{std::move(copy)}, 0};
    data->packet = cloneAs(packet);
    data->setText(plainText(packet));
    put(std::move(data));
}

void FX_Clipboard::putTexttData(const TokenPacket& packet)
{
    auto data = std::make_unique<VnlMimeData>();
    data->packet = cloneAs(packet);
    data->setText(plainText(packet));
    put(std::move(data));
}

void FX_Clipboard::putImageData(const CoreImage& image)
{
    auto data = std::make_unique<VnlMimeData>();
    // If no image results, the field stays null and our image format is not announced; the pixels
    // below may still be offered.
    data->image = std::dynamic_pointer_cast<CoreImage>(snapshotPart(image, rehome));
    // Pixels for other programs, added only when the image is a VnlFxImage that holds some.
    if (const auto* fx = dynamic_cast<const VnlFxImage*>(image.image().get()); fx && !fx->image().isNull())
        data->setImageData(fx->image());
    put(std::move(data));
}

// --- queries: formats only ---

bool FX_Clipboard::canInputBook() const
{
    const VnlMimeData* own = ownData();
    return own && own->book;
}

bool FX_Clipboard::canInputPage() const
{
    const VnlMimeData* own = ownData();
    return own && own->page;
}

bool FX_Clipboard::canInputPart() const
{
    const VnlMimeData* own = ownData();
    // Tests that a part transfer was put, not that it holds parts: an empty list counts too.
    return own && own->parts;
}

bool FX_Clipboard::canInputImage() const
{
    QClipboard* board = FX_Transfer::clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    const VnlMimeData* own = qobject_cast<const VnlMimeData*>(data);
    // Nothing is decoded here, so true is no promise: getRawImageInput may still return null when
    // the bytes are damaged or the picture is past the bound.
    return data && ((own && own->image) || data->hasImage() || !pictureFormats(*data).isEmpty());
}

bool FX_Clipboard::canInputText() const
{
    QClipboard* board = FX_Transfer::clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    const VnlMimeData* own = qobject_cast<const VnlMimeData*>(data);
    return data && ((own && own->packet) || data->hasText());
}

// --- reads: a new copy every time ---

std::shared_ptr<CoreBook> FX_Clipboard::getBookInput() const
{
    const VnlMimeData* own = ownData();
    return own && own->book ? readBook(*own->book, rehome) : nullptr;
}

std::shared_ptr<CorePage> FX_Clipboard::getPageInput() const
{
    const VnlMimeData* own = ownData();
    return own && own->page ? readPage(*own->page, rehome) : nullptr;
}

std::optional<PartTransfer> FX_Clipboard::getPartInput() const
{
    const VnlMimeData* own = ownData();
    // No value means that no parts were put, as distinct from a transfer with an empty list.
    if (!own || !own->parts)
        return std::nullopt;
    return readParts(*own->parts, rehome);
}

std::shared_ptr<CoreImage> FX_Clipboard::getRawImageInput(const CorePage& page) const
{
    const VnlMimeData* own = ownData();
    // Our own image is wrapped as a one-part transfer so that it takes the same reading path as
    // parts. The page is not used here; it matters only for a picture from another program. Once
    // this branch is entered there is no fallback to the pixels.
    if (preferOwnImage_ && own && own->image) {
        PartTransfer one = readParts(PartTransfer{{own->image}, 0}, rehome);
        return one.parts.empty() ? nullptr : std::dynamic_pointer_cast<CoreImage>(one.parts.front());
    }
    QClipboard* board = FX_Transfer::clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data)
        return nullptr;
    const auto picture = foreignPicture(*data);
    return picture ? picturePart(*picture, page) : nullptr;
}

std::optional<QImage> FX_Clipboard::foreignPicture(const QMimeData& data)
{
    // The file bytes another program offers are decoded here, their declared size checked
    // first, so a header claiming a huge canvas costs nothing.
    const QStringList formats = pictureFormats(data);
    for (const QString& format : formats) {
        const QByteArray bytes = data.data(format);
        // A format that is announced but delivers no bytes does not end the search, nor does one
        // that fails to decode below.
        if (bytes.isEmpty())
            continue;
        VnlFxImage::Decoded decoded = VnlFxImage::decode(bytes, true);
        // A picture past the bound ends the search at once: the remaining formats are not tried,
        // and the user gets a single message.
        if (decoded.tooLarge) {
            AbsLogger::logUserAndFile(codes::E037);
            return std::nullopt;
        }
        if (!decoded.image.isNull())
            return decoded.image;
    }
    // Pixels are taken only where no file bytes are offered (a picture put in this process):
    // the toolkit would decode offered bytes again without the bound.
    if (!formats.isEmpty() || !data.hasImage())
        return std::nullopt;
    // Comes before imageData, because that call may make the toolkit build the picture.
    VnlFxImage::useAllocationLimit();
    QImage picture = qvariant_cast<QImage>(data.imageData());
    if (picture.isNull())
        return std::nullopt;
    // Here no file header could be checked beforehand, so the bound is applied to the finished
    // picture.
    if (!VnlFxImage::withinBound(picture.width(), picture.height(), -1)) {
        AbsLogger::logUserAndFile(codes::E037);
        return std::nullopt;
    }
    return picture;
}

std::shared_ptr<CoreImage> FX_Clipboard::picturePart(const QImage& picture, const CorePage& page)
{
    // Also keeps a zero height out of the division below.
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return nullptr;
    const auto& bounds = page.boundary();
    // The page serves only for its size, so one without a boundary gives no part. The new part is
    // not added to the page here; that is left to the caller.
    if (!bounds)
        return nullptr;
    const double side = std::min(bounds->w(), bounds->h()) / 3.0;
    const double ratio = static_cast<double>(picture.width()) / static_cast<double>(picture.height());
    const double width = ratio > 0 ? side : ratio * side;
    const double height = ratio > 0 ? side / ratio : side;
    auto part = CoreImage::brandNew(std::make_shared<VnlFxImage>(picture), 0, 0, width, height);
    part->graphStyle(GraphStyle::clipGraphStyle());
    return part;
}

std::shared_ptr<TokenPacket> FX_Clipboard::getTextPacket() const
{
    QClipboard* board = FX_Transfer::clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data)
        return nullptr;
    const VnlMimeData* own = qobject_cast<const VnlMimeData*>(data);
    // Our packet goes ahead of the plain text that the same put left beside it. The plain text is
    // used when the data comes from another program or holds no packet.
    if (preferOwnTextPacket_ && own && own->packet)
        return own->packet->transferCopy();
    if (!data->hasText())
        return nullptr;
    return constructPacketFromString(data->text());
}

} // namespace varnel
