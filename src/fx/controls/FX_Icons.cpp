/*
 * Turns GIF files into pictures with its own decoder and keeps them in a registry that is looked
 * up by file name. init() fills the entries in the order of entryFiles(), and entry() relies on
 * the two lists running in parallel. An entry holds just a path until imageView() is first called;
 * the file then goes through readIconFile and readIconBytes to the decoder. There wholeGif must
 * accept the bytes before firstGifImage runs, because the decoder reads the header and sizes its
 * buffers without checking them again. The registry that builders reach is the one in the pointer
 * live, set and cleared by the constructor and destructor.
 */
#include "controls/FX_Icons.h"

#include "base/RegularFile.h"
#include "base/VnlFileSystem.h"

#include <QFile>
#include <QUrl>


#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace varnel {
namespace {

// The first registry made while none was live. A second one made meanwhile does not replace it,
// nor does it take over when the first one ends.
FX_Icons* live = nullptr;

// A 16-bit number, low byte first: the bytes 0x2C 0x01 give 44 + 256 = 300. The casts keep bytes
// from 0x80 up from turning negative. The caller makes sure that at + 1 is inside the bytes.
int word(const QByteArray& bytes, qsizetype at)
{
    return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// Skips a run of data sub-blocks from at; false when the bytes end before its terminator.
bool skipSubBlocks(const QByteArray& bytes, qsizetype& at)
{
    // Each sub-block is a length byte and that many data bytes; a length of 0 ends the run. For 02
    // AA BB 00 from 0, at goes to 1, 3 and then 4, just past the terminator. A length that points
    // beyond the end leaves at there, and the loop ends with false.
    while (at < bytes.size()) {
        const int n = static_cast<uint8_t>(bytes[at++]);
        if (n == 0)
            return true;
        at += n;
    }
    return false;
}

// Whether the bytes are one whole GIF (signature to trailer, at least one image) of which no
// side is 0 or larger than the bound. Qt's reader shows a cut file as far as it goes; a
// damaged icon must show nothing.
bool wholeGif(const QByteArray& bytes)
{
    // 13 bytes are the signature (6) and the logical screen descriptor (7), so the fixed offsets
    // read below are inside the bytes.
    if (bytes.size() < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return false;
    const auto sideOk = [](int side) { return side > 0 && side <= FX_Icons::maxSide; };
    if (!sideOk(word(bytes, 6)) || !sideOk(word(bytes, 8)))
        return false;
    qsizetype at = 13;
    const int screenFlags = static_cast<uint8_t>(bytes[10]);
    // The low three bits give the table's length: 7 means 2 << 7 = 256 colours, or 768 bytes. A
    // table that runs past the end needs no check here, as the loop then does not start and the
    // answer is false.
    if (screenFlags & 0x80)
        at += 3 * (2 << (screenFlags & 7));
    bool image = false;
    while (at < bytes.size()) {
        const int block = static_cast<uint8_t>(bytes[at++]);
        // The trailer ends the check; bytes after it are ignored.
        if (block == 0x3B)
            return image;
        if (block == 0x21) {
            // The increment steps over the extension's label, whatever it is; its data is skipped
            // unread.
            if (++at > bytes.size() || !skipSubBlocks(bytes, at))
                return false;
        } else if (block == 0x2C) {
            // The length test comes first, so that the two sizes are read inside the bytes. The
            // image's position is not tested: firstGifImage clips what falls outside the screen.
            if (at + 9 > bytes.size() || !sideOk(word(bytes, at + 4)) || !sideOk(word(bytes, at + 6)))
                return false;
            const int flags = static_cast<uint8_t>(bytes[at + 8]);
            at += 9;
            if (flags & 0x80)
                at += 3 * (2 << (flags & 7));
            if (++at > bytes.size() || !skipSubBlocks(bytes, at)) // the LZW code size, then the data
                return false;
            image = true;
        } else {
            return false;
        }
    }
    // The bytes ran out before a trailer: the file is cut.
    return false;
}

// The LZW codes of one image's data sub-blocks as colour indices, at most count of them; fewer
// when the data ends early (the rest of the image stays clear).
QByteArray lzwIndices(const QByteArray& bytes, qsizetype at, int minCodeSize, qsizetype count)
{
    // Written through a pointer: appending index by index cost more than the decoding.
    QByteArray out(std::max<qsizetype>(count, 0), Qt::Uninitialized);
    // Taken once, while the array is not shared, and good until done() truncates it. The array
    // starts uninitialized, so done() has to cut it to the n indices really written.
    char* const o = out.data();
    qsizetype n = 0;
    const auto done = [&] {
        out.truncate(n);
        return out;
    };
    const auto* const data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype size = bytes.size();
    // The caller keeps minCodeSize within 1 to 8, so the plain indices fit a byte. With 2, codes 0
    // to 3 are indices, 4 clears, 5 ends, 6 is the first string code, and codes start 3 bits wide.
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    constexpr int maxCodes = 4096;
    // A string is stored as the code of its beginning and its last index. A prefix was in the
    // table before the code that uses it, so following the prefixes comes down to a plain index.
    uint16_t prefix[maxCodes];
    uint8_t suffix[maxCodes];
    uint8_t first[maxCodes]; // the first index of each code's string
    uint8_t stack[maxCodes];
    for (int c = 0; c < clear; ++c) {
        prefix[c] = 0;
        suffix[c] = static_cast<uint8_t>(c);
        first[c] = static_cast<uint8_t>(c);
    }
    int codeSize = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    uint32_t bits = 0;
    int held = 0;
    int block = 0; // bytes left in the current sub-block
    while (n < count) {
        // Codes may straddle bytes and sub-blocks, so bytes are gathered until one code is whole.
        // At most 11 bits are held before a byte is added, which leaves ample room in 32.
        while (held < codeSize) {
            if (block == 0) {
                if (at >= size || (block = data[at++]) == 0)
                    return done();
            }
            if (at >= size)
                return done();
            // New bytes go above the bits still held, since codes are packed from the low bit up.
            // With 3-bit codes the byte 0x8C gives 4, then 1, and its top two bits wait for the
            // next byte.
            bits |= static_cast<uint32_t>(data[at++]) << held;
            held += 8;
            --block;
        }
        const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        held -= codeSize;
        // The old strings need no erasing: setting next back is enough, because a code above next
        // is refused and new strings overwrite the old.
        if (code == clear) {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            return done();
        // The first code after a clear, or at the start, stands for itself and adds no string, as
        // there is no previous one to extend.
        if (previous < 0) {
            if (code >= clear)
                return done(); // a string code before any string: damaged
            o[n++] = static_cast<char>(code);
            previous = code;
            continue;
        }
        int string = code;
        int depth = 0;
        uint8_t head = 0;
        if (code < next) {
            head = first[code];
        } else if (code == next) {
            // The code names the string that this very step is about to add. With minCodeSize 2,
            // the codes 4, 1, 6 reach this at 6: the previous string is 1, so 6 stands for 1 1 and
            // the output is 1 1 1.
            head = first[previous];
            stack[depth++] = head; // the previous string and its own first index
            string = previous;
        } else {
            return done();
        }
        // Walking the prefixes yields the string from its last index to its first, hence the
        // stack. The depth tests keep it within its array.
        while (string >= clear && depth < maxCodes) {
            stack[depth++] = suffix[string];
            string = prefix[string];
        }
        if (depth < maxCodes)
            stack[depth++] = suffix[string];
        // The test of n drops what a string would write past the end of the image.
        while (depth > 0 && n < count)
            o[n++] = static_cast<char>(stack[--depth]);
        // Adds the previous string followed by the first index of this one. Once all 4096 codes
        // are taken nothing is added, and decoding goes on with the table as it is until a clear.
        if (next < maxCodes) {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = head;
            first[next] = first[previous];
            ++next;
            // The width grows as soon as the next free code no longer fits: with 3-bit codes, when
            // next becomes 8. It stays at 12 bits from then on, even with a full table.
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        previous = code;
    }
    return done();
}

// The first image of a whole GIF on its logical screen, 32-bit with alpha: the transparent index
// of the graphic control before it clear, and so is the screen outside the image. Qt's reader
// costs more per icon than start-up can spend on a hundred.
QImage firstGifImage(const QByteArray& bytes)
{
    // These reads and the sizes below rest on wholeGif having passed the same bytes.
    const int screenW = word(bytes, 6);
    const int screenH = word(bytes, 8);
    const auto table = [&](qsizetype at, int flags) {
        std::vector<QRgb> colours;
        const int n = 2 << (flags & 7);
        // Stops early when the bytes end, so a table may hold fewer colours than its flags
        // announce; indices beyond it are skipped when drawing.
        for (int i = 0; i < n && at + 3 * i + 2 < bytes.size(); ++i) {
            const auto byte = [&](int k) { return static_cast<uint8_t>(bytes[at + 3 * i + k]); };
            colours.push_back(qRgb(byte(0), byte(1), byte(2)));
        }
        return colours;
    };
    qsizetype at = 13;
    std::vector<QRgb> global;
    const int screenFlags = static_cast<uint8_t>(bytes[10]);
    if (screenFlags & 0x80) {
        global = table(at, screenFlags);
        at += 3 * (2 << (screenFlags & 7));
    }
    int transparent = -1;
    while (at < bytes.size()) {
        const int blockType = static_cast<uint8_t>(bytes[at++]);
        if (blockType == 0x21) {
            // A graphic control block (label 0xF9, 4 data bytes) before the image: bit 0 of its
            // flags says whether the index in its last byte counts. A later block replaces an
            // earlier one, and one without the bit takes the transparency away.
            if (at + 6 <= bytes.size() && static_cast<uint8_t>(bytes[at]) == 0xF9 && bytes[at + 1] == 4)
                transparent = (bytes[at + 2] & 1) ? static_cast<uint8_t>(bytes[at + 5]) : -1;
            ++at;
            if (!skipSubBlocks(bytes, at))
                return {};
            continue;
        }
        if (blockType != 0x2C || at + 10 > bytes.size())
            return {};
        const int left = word(bytes, at);
        const int top = word(bytes, at + 2);
        const int w = word(bytes, at + 4);
        const int h = word(bytes, at + 6);
        const int flags = static_cast<uint8_t>(bytes[at + 8]);
        at += 9;
        std::vector<QRgb> local;
        if (flags & 0x80) {
            local = table(at, flags);
            at += 3 * (2 << (flags & 7));
        }
        // An image's own table replaces the global one entirely; the two are never mixed.
        const std::vector<QRgb>& colours = (flags & 0x80) ? local : global;
        if (at >= bytes.size())
            return {};
        const int minCodeSize = static_cast<uint8_t>(bytes[at++]);
        if (minCodeSize < 1 || minCodeSize > 8) // the indices are bytes
            return {};
        // Both sides are at most 512 here, so at most 262144 indices are asked for.
        const QByteArray indices = lzwIndices(bytes, at, minCodeSize, static_cast<qsizetype>(w) * h);
        // The picture has the size of the screen, not of the image, so an image placed at an
        // offset keeps its place.
        QImage image(screenW, screenH, QImage::Format_ARGB32);
        if (image.isNull())
            return {};
        image.fill(Qt::transparent);
        // An interlaced image sends every 8th row from 0, every 8th from 4, every 4th from 2,
        // then every 2nd from 1.
        std::vector<int> rows;
        rows.reserve(static_cast<std::size_t>(h));
        // Maps the order in which rows arrive to where they belong. An interlaced image of height
        // 10 sends rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, so each row comes exactly once.
        if (flags & 0x40) {
            for (const auto& [start, step] : { std::pair{ 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } })
                for (int r = start; r < h; r += step)
                    rows.push_back(r);
        } else {
            for (int r = 0; r < h; ++r)
                rows.push_back(r);
        }
        // Row by row through the image's own bits: a scan line asked for per pixel costs a check
        // for sharing each time.
        uchar* const pixels = image.bits();
        const qsizetype stride = image.bytesPerLine();
        const auto* const index = reinterpret_cast<const uint8_t*>(indices.constData());
        const qsizetype total = indices.size();
        const int colourCount = static_cast<int>(colours.size());
        // There are at most w * h indices, so row stays below h; w is at least 1, so each pass
        // moves i forward. When the data ended early, the loop stops there and the remaining
        // pixels stay clear.
        for (qsizetype i = 0, row = 0; i < total; ++row) {
            const int y = top + rows[static_cast<std::size_t>(row)];
            QRgb* const line = y < screenH ? reinterpret_cast<QRgb*>(pixels + y * stride) : nullptr;
            for (int c = 0; c < w && i < total; ++c, ++i) {
                const int x = left + c;
                const int at = index[i];
                // A pixel outside the screen or without a colour is passed over while i still
                // advances, so the rest of the row is not shifted.
                if (!line || x >= screenW || at >= colourCount)
                    continue;
                // The transparent index keeps its colour at no opacity, as Qt's reader gives it.
                const QRgb colour = colours[static_cast<std::size_t>(at)];
                line[x] = at == transparent ? colour & RGB_MASK : colour;
            }
        }
        // Later images of an animation are not looked at.
        return image;
    }
    return {};
}

QString urlOf(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

// The path is dropped after the first read even when that read failed, so a bad file is tried once
// and its picture stays null. The members change inside a const method without a lock, and
// isEmpty() also sets off the read.
const QPixmap& FX_ImageView::imageView() const
{
    if (file_) {
        imageView_ = QPixmap::fromImage(FX_Icons::readIconFile(*file_));
        file_.reset();
    }
    return imageView_;
}

// Unlike the registry's entries, the copy reads its file at once. If that fails, it has a null
// picture but still carries the URL.
std::shared_ptr<FX_ImageView> FX_ImageView::Duplicate() const
{
    if (!url_)
        return empty();
    // The URL spells a blank "%20": read back the local path it stands for.
    return std::make_shared<FX_ImageView>(
        QPixmap::fromImage(FX_Icons::readIconFile(QUrl(*url_).toLocalFile())), url_);
}

FX_Icons::FX_Icons()
{
    if (!live)
        live = this;
}

FX_Icons::~FX_Icons()
{
    if (live == this)
        live = nullptr;
}

FX_Icons* FX_Icons::instance()
{
    return live;
}

std::shared_ptr<FX_ImageView> FX_Icons::iconOrEmpty(const QString& fileName)
{
    return live ? live->entry(fileName) : FX_ImageView::empty();
}

const QStringList& FX_Icons::entryFiles()
{
    // Built at the first call and unchanged afterwards. The position of a name is also the
    // position of its entry in the registry, so moving a name moves its entry.
    static const QStringList files = [] {
        const char* const names[] = { "New16.gif", "New24.gif", "Open16.gif", "Open24.gif", "Save16.gif",
            "Save24.gif", "SaveAs16.gif", "SaveAs24.gif", "Print16.gif", "Print24.gif", "PDFprint25.gif",
            "Kf8Export25.gif", "EpubExportBolder25.gif", "CloseWindow16.gif", "MicroUndo17.gif",
            "MicroRedo17.gif", "Undo16.gif", "Redo16.gif", "Undo24.gif", "Redo24.gif", "MacroUndo17.gif",
            "UndoMacro24.gif", "MacroRedo17.gif", "RedoMacro24.gif", "Cut16.gif", "Cut24.gif", "Copy16.gif",
            "Copy24.gif", "Paste16.gif", "Paste24.gif", "Delete16.gif", "Delete24.gif", "Exp.gif",
            "JoinText.gif", "BreakText.gif", "FiveSpaces.gif", "Selection.gif", "Selection25.gif",
            "Selection72.gif", "Text.gif", "Text25.gif", "Polygon.gif", "Polyline.gif", "Rectangle.gif",
            "Rectangle25.gif", "Line17.gif", "Line25.gif", "Ecllipse.gif", "Ellipse25.gif", "PathOpen17.gif",
            "PathClose17.gif", "PathBezier17.gif", "PathBezier17.gif", "PathCubicAliased17.gif",
            "PathCubicAliased25.gif", "PathLine17.gif", "PathLine25.gif", "Chain17.gif", "Chain25.gif",
            "Unchain17.gif", "Unchain25.gif", "ParagMarker17.gif", "ParagMarker25.gif", "Outline17_2.gif",
            "ChainPaint2_17.gif", "ChainPaint25.gif", "PartGuide17.gif", "SeparatorVert05.gif",
            "SeparatorVert06.gif", "SeparatorVert07.gif", "BackDouble17.gif", "LeftDouble25.gif",
            "Back17.gif", "Left25.gif", "PageMinLeft17.gif", "LeftMin25.gif", "PageMinRight17.gif",
            "RightMin25.gif", "Forward17.gif", "Right25.gif", "ForwardDouble17.gif", "RightDouble25.gif",
            "UpDouble17.gif", "UpDouble25.gif", "Up17.gif", "Up25.gif", "PageMinUpFAT17.gif", "UpMin25.gif",
            "PageMinDownFAT17.gif", "DownMin25.gif", "Down17.gif", "Down25.gif", "DownDouble17.gif",
            "DownDouble25.gif", "PageScrollVert17.gif", "PageScrollHorz17.gif", "PageScrollVert25.gif",
            "PageScrollHorz25.gif", "PageAdd16.gif", "Add24.gif", "PageDelete16.gif", "PageHorz16.gif",
            "PageVert16.gif", "PageGrid16.gif", "ZoomIn16.gif", "ZoomIn24.gif", "ZoomOut16.gif",
            "ZoomOut24.gif", "fitSelection.gif", "fitSelection25.gif", "fitPage.gif", "fitTwoPages.gif",
            "fitFourPages.gif", "fitBook.gif", "fitBook25.gif", "Outline25.gif", "PartGuide25.gif",
            "PageOne.gif", "PageOne25.gif", "PageTwo.gif", "PageTwo25.gif", "PageFour.gif", "PageFour25.gif",
            "PageEight.gif", "PageEight25.gif", "PageEighteen25.gif", "Book.gif", "Book25.gif",
            "ToString18.gif", "DoubleBuffer18.gif", "Assert18.gif", "Logger18.gif", "BackDouble17.gif",
            "ForwardDouble17.gif", "UpDouble17.gif", "DownDouble17.gif", "UpFolder_RightTab_17_2.gif",
            "UpFolder_LeftTab_17.gif", "Bold16.gif", "Italic16.gif", "Underline16.gif", "FontName17.gif",
            "FontColor.gif", "FontColorSolid.gif", "FontSize17.gif", "LineSpace.gif", "WordSpace.gif",
            "CharSpace17.gif", "ChainHorz17.gif", "ChainVert17.gif", "AlignLeft16.gif", "AlignCenter16.gif",
            "AlignRight16.gif", "AlignJustify16.gif", "AlignCellTextVertTop16.gif",
            "AlignCellTextVertCenter16.gif", "AlignCellTextVertBottom16.gif", "Inherit.gif",
            "Undefined17.gif", "LineColor17.gif", "LineWidth17.gif", "BlankIcon17.gif", "BlankIcon16.gif",
            "BlankIcon17.gif", "Opacity17.gif", "EyeHelper17 2.gif", "EyeHelper25.gif", "Preserve17.gif",
            "AlignLeft17.gif", "AlignHorzCenter17.gif", "AlignLeftAndRight16.gif", "AlignRight17.gif",
            "AlignTop17.gif", "AlignBottom17.gif", "AlignTopAndBottom16.gif", "AlignVertCenter17.gif",
            "CinchX_17.gif", "CinchX2_17.gif", "CinchY_17.gif", "CinchY2_17.gif", "Stack17.gif",
            "StackLeft17.gif", "StackRight17.gif", "StackTop17.gif", "StackBottom17.gif", "Tile17.gif",
            "EqualWidth17.gif", "EqualHeight17.gif", "Group.gif", "Ungroup.gif", "BringToFront.gif",
            "SendToBack.gif", "Radio.gif", "LineColor17_2.gif", "PartFillColor17.gif",
            "PageFillColor17.gif" };
        QStringList out;
        for (const char* n : names)
            out.append(QString::fromLatin1(n));
        return out;
    }();
    return files;
}

QImage FX_Icons::readIconFile(const QString& path)
{
    // Straight through the system, a regular file only: start-up reads a hundred of these, and a
    // FIFO or a device named like an icon would block or never end. A file that is too large or
    // cut short while read gives no bytes: the empty icon.
    return readIconBytes(RegularFileRead::read(path, maxFileBytes).bytes);
}

QImage FX_Icons::readIconBytes(const QByteArray& bytes)
{
    // The size is tested here too, as bytes can arrive without going through readIconFile; exactly
    // 1048576 bytes still pass.
    if (bytes.size() > maxFileBytes || !wholeGif(bytes))
        return {};
    return firstGifImage(bytes);
}

QPixmap FX_Icons::buildImage(const QString& iconsFolder)
{
    return QPixmap::fromImage(readIconFile(VnlFileSystem::buildPath(iconsFolder, logoFileName())));
}

// Opens nothing: it stores the path and its URL, so a missing file shows up when the picture is
// first asked for.
std::shared_ptr<FX_ImageView> FX_Icons::buildImageView(const QString& iconsFolder, const QString& fileName)
{
    const QString path = VnlFileSystem::buildPath(iconsFolder, fileName);
    return std::make_shared<FX_ImageView>(path, urlOf(path));
}

void FX_Icons::init()
{
    // Without a resources folder the empty path makes the other init fill the registry with empty
    // icons.
    const auto resources = VnlFileSystem::resourcesDir();
    init(resources ? VnlFileSystem::buildPath(*resources, VnlFileSystem::iconsFolderName()) : QString());
}

void FX_Icons::init(const QString& iconsFolder)
{
    // Calling init again starts afresh; controls that hold an earlier entry keep it through their
    // shared pointer.
    entries_.clear();
    if (iconsFolder.isEmpty()) {
        logo_ = QPixmap();
        // One empty icon per name keeps the entries as long as the list of files.
        for (qsizetype i = 0; i < entryFiles().size(); ++i)
            entries_.push_back(FX_ImageView::empty());
        return;
    }
    // The logo is read right here, while the entries below wait for their first use.
    logo_ = buildImage(iconsFolder);
    for (const QString& f : entryFiles())
        entries_.push_back(buildImageView(iconsFolder, f));
}

std::shared_ptr<FX_ImageView> FX_Icons::entry(const QString& fileName, int which) const
{
    int seen = 0;
    // The count goes up just on a matching name. For PathBezier17.gif with which 1, the first
    // match compares 0 and goes on, and the second compares 1 and is returned. The second bound
    // ends the search at once when init has not run.
    for (qsizetype i = 0; i < entryFiles().size() && i < static_cast<qsizetype>(entries_.size()); ++i)
        if (entryFiles()[i] == fileName && seen++ == which)
            return entries_[static_cast<std::size_t>(i)];
    return FX_ImageView::empty();
}

} // namespace varnel
