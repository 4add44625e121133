#include "controls/FX_Icons.h"

#include "base/VnlFileSystem.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace varnel {
namespace {

FX_Icons* live = nullptr;

int word(const QByteArray& bytes, qsizetype at)
{
    return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// Skips a run of data sub-blocks from at; false when the bytes end before its terminator.
bool skipSubBlocks(const QByteArray& bytes, qsizetype& at)
{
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
    if (bytes.size() < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return false;
    const auto sideOk = [](int side) { return side > 0 && side <= FX_Icons::maxSide; };
    if (!sideOk(word(bytes, 6)) || !sideOk(word(bytes, 8)))
        return false;
    qsizetype at = 13;
    const int screenFlags = static_cast<uint8_t>(bytes[10]);
    if (screenFlags & 0x80)
        at += 3 * (2 << (screenFlags & 7));
    bool image = false;
    while (at < bytes.size()) {
        const int block = static_cast<uint8_t>(bytes[at++]);
        if (block == 0x3B)
            return image;
        if (block == 0x21) {
            if (++at > bytes.size() || !skipSubBlocks(bytes, at))
                return false;
        } else if (block == 0x2C) {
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
    return false;
}

QString urlOf(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

const QPixmap& FX_ImageView::imageView() const
{
    if (file_) {
        imageView_ = QPixmap::fromImage(FX_Icons::readIconFile(*file_));
        file_.reset();
    }
    return imageView_;
}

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
    // A regular file only: a FIFO or a device named like an icon would block or never end.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxFileBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readIconBytes(file.read(maxFileBytes + 1));
}

QImage FX_Icons::readIconBytes(const QByteArray& bytes)
{
    if (bytes.size() > maxFileBytes || !wholeGif(bytes))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    reader.setAllocationLimit(2); // megabytes: a 512 × 512 picture of 32-bit pixels is one
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxSide || size.height() > maxSide)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

QPixmap FX_Icons::buildImage(const QString& iconsFolder)
{
    return QPixmap::fromImage(readIconFile(VnlFileSystem::buildPath(iconsFolder, logoFileName())));
}

std::shared_ptr<FX_ImageView> FX_Icons::buildImageView(const QString& iconsFolder, const QString& fileName)
{
    const QString path = VnlFileSystem::buildPath(iconsFolder, fileName);
    return std::make_shared<FX_ImageView>(path, urlOf(path));
}

void FX_Icons::init()
{
    const auto resources = VnlFileSystem::resourcesDir();
    init(resources ? VnlFileSystem::buildPath(*resources, VnlFileSystem::iconsFolderName()) : QString());
}

void FX_Icons::init(const QString& iconsFolder)
{
    entries_.clear();
    if (iconsFolder.isEmpty()) {
        logo_ = QPixmap();
        for (qsizetype i = 0; i < entryFiles().size(); ++i)
            entries_.push_back(FX_ImageView::empty());
        return;
    }
    logo_ = buildImage(iconsFolder);
    for (const QString& f : entryFiles())
        entries_.push_back(buildImageView(iconsFolder, f));
}

std::shared_ptr<FX_ImageView> FX_Icons::entry(const QString& fileName, int which) const
{
    int seen = 0;
    for (qsizetype i = 0; i < entryFiles().size() && i < static_cast<qsizetype>(entries_.size()); ++i)
        if (entryFiles()[i] == fileName && seen++ == which)
            return entries_[static_cast<std::size_t>(i)];
    return FX_ImageView::empty();
}

} // namespace varnel
