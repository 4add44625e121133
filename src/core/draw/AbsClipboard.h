#pragma once

#include "base/VnlObj.h"

#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace varnel {

class AbsPlatformImage;
class Cell;
class CoreBook;
class CoreImage;
class CorePage;
class DocComposite;
class Part;
class TokenPacket;

// The parts of a part selection as the clipboard carries them: in selection order, with the
// index of the primary one (-1 for none).
struct PartTransfer {
    std::vector<std::shared_ptr<Part>> parts;
    int primary = -1;
};

// The clipboard service the selections call to copy, cut and paste books, pages, parts, cells,
// images and text. A put replaces the whole clipboard with a snapshot taken at once (later
// edits of the original never reach it); every read answers a new copy of the snapshot, so
// nothing read is ever the object put, and two reads share nothing but pixels. The queries look
// at the formats on the clipboard only. The toolkit side implements it on the system clipboard.
class AbsClipboard : public VnlObj {
public:
    virtual void putBookData(const CoreBook& book) = 0;
    virtual void putPageData(const CorePage& page) = 0;
    virtual void putPartData(const PartTransfer& parts) = 0;
    // The cell as a part, its text as a packet and as plain text.
    virtual void puCelltData(const Cell& cell, const TokenPacket& packet) = 0;
    virtual void putTexttData(const TokenPacket& packet) = 0;
    virtual void putImageData(const CoreImage& image) = 0;

    virtual bool canInputBook() const = 0;
    virtual bool canInputPage() const = 0;
    virtual bool canInputPart() const = 0;
    virtual bool canInputImage() const = 0;
    virtual bool canInputText() const = 0;

    // None when the clipboard holds no such content.
    virtual std::shared_ptr<CoreBook> getBookInput() const = 0;
    virtual std::shared_ptr<CorePage> getPageInput() const = 0;
    virtual std::optional<PartTransfer> getPartInput() const = 0;
    // Our own image part, else a new image part over a picture from another program, sized for
    // page (not yet on it).
    virtual std::shared_ptr<CoreImage> getRawImageInput(const CorePage& page) const = 0;
    // Our own packet, else one parsed from plain text; none when that yields no token.
    virtual std::shared_ptr<TokenPacket> getTextPacket() const = 0;

    QString shortName() const override { return QStringLiteral("AbsClipboard"); }

    // --- the copies, shared by every implementation ---
    // Gives a copy's image part its own platform image over the same pixels.
    using Rehome = std::function<std::shared_ptr<AbsPlatformImage>(const AbsPlatformImage&)>;

    // A snapshot: a deep copy with chains linked inside the copy (a link to a cell outside it
    // is dropped) and every picture rehomed. Ids and identifiers are the clones' own.
    static std::shared_ptr<CoreBook> snapshotBook(const CoreBook& book, const Rehome& rehome);
    static std::shared_ptr<CorePage> snapshotPage(const CorePage& page, const Rehome& rehome);
    static PartTransfer snapshotParts(const PartTransfer& parts, const Rehome& rehome);
    static std::shared_ptr<Part> snapshotPart(const Part& part, const Rehome& rehome);
    // A read: a snapshot of the snapshot that has gone through postSerialize (ids raised, fresh
    // identifiers, chains re-pointed) without rebuilding its pictures pixel by pixel.
    static std::shared_ptr<CoreBook> readBook(const CoreBook& snapshot, const Rehome& rehome);
    static std::shared_ptr<CorePage> readPage(const CorePage& snapshot, const Rehome& rehome);
    static PartTransfer readParts(const PartTransfer& snapshot, const Rehome& rehome);
    // The plain text of a packet with the line end of this platform.
    static QString plainText(const TokenPacket& packet);
    // The packet of plain text from another program (LF, CR LF and CR end paragraphs), without
    // the characters a save would drop (controls but tab and line ends, U+FFFE, U+FFFF,
    // unpaired surrogates) and with a tab as the blank a save writes; none for text that yields
    // no token. A text longer than
    // maxPastedText is refused whole before it is read (E122).
    static std::shared_ptr<TokenPacket> constructPacketFromString(const QString& text);
    static constexpr qsizetype maxPastedText = qsizetype(1) << 21; // UTF-16 units
    // root through postSerialize (new ids and identifiers, chains re-pointed) with its pictures
    // stepped aside, so no picture is rebuilt from a flattened form; each comes back rehomed, or
    // the very same picture without a rehome.
    static void serialize(DocComposite& root, const Rehome& rehome = {});

private:
    static std::vector<std::shared_ptr<Part>> linkedClones(const std::vector<const Part*>& parts, const Rehome& rehome);
};

} // namespace varnel
