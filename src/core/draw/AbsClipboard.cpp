#include "draw/AbsClipboard.h"

#include "base/LogCodes.h"
#include "base/Loggers.h"
#include "base/XmlText.h"
#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePage.h"
#include "draw/AbsPlatformImage.h"
#include "text/StringParser.h"
#include "text/TextCanvas.h"
#include "text/TokenPacket.h"

#include <algorithm>

namespace varnel {

namespace {

template <class T>
void forEachOf(DocComposite& root, const std::function<void(T&)>& visit)
{
    if (auto* t = dynamic_cast<T*>(&root))
        visit(*t);
    for (const auto& child : root.children()->iterator())
        if (auto* composite = dynamic_cast<DocComposite*>(child.get()))
            forEachOf<T>(*composite, visit);
}

void forEachImage(DocComposite& root, const std::function<void(CoreImage&)>& visit)
{
    forEachOf<CoreImage>(root, visit);
}

// A cell copied without the cell above it heads a text of its own: it gets the first token the
// head of every text holds, as unchaining gives it, or nothing could edit, reflow or save it.
void headLoneCells(DocComposite& root)
{
    forEachOf<Cell>(root, [](Cell& cell) {
        if (!cell.prevCell() && cell.textCanvas() && !cell.textCanvas()->firstToken())
            cell.textCanvas()->addFirst();
    });
}

void rehomeAll(DocComposite& root, const AbsClipboard::Rehome& rehome)
{
    forEachImage(root, [&](CoreImage& image) {
        if (image.image())
            image.image(rehome(*image.image()));
    });
}

std::shared_ptr<Part> partClone(const Part& part)
{
    return std::dynamic_pointer_cast<Part>(part.cloneVNL());
}

} // namespace

std::shared_ptr<CoreBook> AbsClipboard::snapshotBook(const CoreBook& book, const Rehome& rehome)
{
    // The book's clone links its chains among its own cells.
    auto copy = cloneAs(book);
    if (copy)
        rehomeAll(*copy, rehome);
    return copy;
}

std::shared_ptr<CorePage> AbsClipboard::snapshotPage(const CorePage& page, const Rehome& rehome)
{
    auto copy = cloneAs(page);
    if (!copy)
        return nullptr;
    // Outside a book a cell finds its lower cell on its own page; a link leaving it is dropped.
    copy->buildChainsClone();
    headLoneCells(*copy);
    rehomeAll(*copy, rehome);
    return copy;
}

std::vector<std::shared_ptr<Part>> AbsClipboard::linkedClones(const std::vector<const Part*>& parts,
                                                              const Rehome& rehome)
{
    // The clones meet on a page of their own, so a chain links only cells copied together; the
    // page goes when this ends and leaves the parts without a parent.
    std::vector<std::shared_ptr<Part>> copies;
    const auto holder = CorePage::brandNew();
    for (const Part* part : parts) {
        auto clone = part ? partClone(*part) : nullptr;
        if (!clone)
            continue;
        holder->add(clone);
        copies.push_back(std::move(clone));
    }
    holder->buildChainsClone();
    for (const auto& part : copies) {
        headLoneCells(*part);
        rehomeAll(*part, rehome);
    }
    return copies;
}

PartTransfer AbsClipboard::snapshotParts(const PartTransfer& parts, const Rehome& rehome)
{
    std::vector<const Part*> originals;
    for (const auto& p : parts.parts)
        originals.push_back(p.get());
    PartTransfer copy;
    copy.parts = linkedClones(originals, rehome);
    copy.primary = copy.parts.empty() ? -1 : std::clamp(parts.primary, 0, static_cast<int>(copy.parts.size()) - 1);
    return copy;
}

std::shared_ptr<Part> AbsClipboard::snapshotPart(const Part& part, const Rehome& rehome)
{
    auto copies = linkedClones({&part}, rehome);
    return copies.empty() ? nullptr : copies.front();
}

void AbsClipboard::serialize(DocComposite& root, const Rehome& rehome)
{
    // The pictures step aside while the copy takes its new ids and identifiers: rebuilding them
    // from a flattened form would be a pass over every pixel, and the copy shares the pixels.
    std::vector<std::pair<CoreImage*, std::shared_ptr<AbsPlatformImage>>> pictures;
    forEachImage(root, [&](CoreImage& image) {
        pictures.emplace_back(&image, image.image());
        image.image(nullptr);
    });
    root.postSerialize();
    for (auto& [image, picture] : pictures)
        image->image(picture && rehome ? rehome(*picture) : std::move(picture));
}

std::shared_ptr<CoreBook> AbsClipboard::readBook(const CoreBook& snapshot, const Rehome& rehome)
{
    auto copy = snapshotBook(snapshot, rehome);
    if (copy)
        serialize(*copy, rehome);
    return copy;
}

std::shared_ptr<CorePage> AbsClipboard::readPage(const CorePage& snapshot, const Rehome& rehome)
{
    auto copy = snapshotPage(snapshot, rehome);
    if (copy)
        serialize(*copy, rehome);
    return copy;
}

PartTransfer AbsClipboard::readParts(const PartTransfer& snapshot, const Rehome& rehome)
{
    PartTransfer copy = snapshotParts(snapshot, rehome);
    for (const auto& part : copy.parts)
        serialize(*part, rehome);
    return copy;
}

QString AbsClipboard::plainText(const TokenPacket& packet)
{
    return packet.string().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::shared_ptr<TokenPacket> AbsClipboard::constructPacketFromString(const QString& text)
{
    if (text.size() > maxPastedText) {
        AbsLogger::logUserAndFile(codes::E122);
        return nullptr;
    }
    QString lf = text;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lf.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // What a save would rewrite never enters the text, so the screen shows what the file keeps:
    // the XML writer drops what XML forbids, and the document file keeps a tab as a blank.
    lf = XmlText::withoutRewritten(lf);
    lf.replace(QLatin1Char('\t'), QLatin1Char(' '));
    auto packet = TokenPacket::brandNew();
    StringParser(lf, packet).parse();
    return packet->tokens().isEmpty() ? nullptr : packet;
}

} // namespace varnel
