#pragma once

#include "draw/AbsClipboard.h"

#include <QImage>
#include <QMimeData>

#include <memory>
#include <optional>

namespace varnel {

class FX_AppRootPanel;

// What one put of ours leaves on the system clipboard: the snapshot under our format names,
// beside the standard text and picture another program may take. The snapshot lives in this
// object, in this process: asked for one of our formats by name (as another process would),
// it answers empty bytes, so no object graph crosses a process boundary.
class VnlMimeData final : public QMimeData {
    Q_OBJECT

public:
    std::shared_ptr<CoreBook> book;
    std::shared_ptr<CorePage> page;
    std::optional<PartTransfer> parts;
    std::shared_ptr<CoreImage> image;
    std::shared_ptr<TokenPacket> packet;

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    bool ours(const QString& mimeType) const;
};

// The application's one clipboard service, on the toolkit's system clipboard. Each put is one
// setMimeData of a new VnlMimeData. Our own content counts only when the clipboard's data is
// our own object; from another program only text and pictures are taken.
class FX_Clipboard final : public AbsClipboard {
public:
    // The root panel that made it; nothing reads the link yet.
    explicit FX_Clipboard(FX_AppRootPanel* rootPanel = nullptr);

    void putBookData(const CoreBook& book) override;
    void putPageData(const CorePage& page) override;
    void putPartData(const PartTransfer& parts) override;
    void puCelltData(const Cell& cell, const TokenPacket& packet) override;
    void putTexttData(const TokenPacket& packet) override;
    void putImageData(const CoreImage& image) override;

    bool canInputBook() const override;
    bool canInputPage() const override;
    bool canInputPart() const override;
    bool canInputImage() const override;
    bool canInputText() const override;

    std::shared_ptr<CoreBook> getBookInput() const override;
    std::shared_ptr<CorePage> getPageInput() const override;
    std::optional<PartTransfer> getPartInput() const override;
    std::shared_ptr<CoreImage> getRawImageInput(const CorePage& page) const override;
    std::shared_ptr<TokenPacket> getTextPacket() const override;

    // The image part a picture from another program becomes on page: a third of the page's
    // smaller side wide (or high, for a picture taller than wide), at the origin, with the
    // white-on-black style of pasted pictures; none for a picture below one pixel either way.
    static std::shared_ptr<CoreImage> picturePart(const QImage& picture, const CorePage& page);
    // The picture another program put on the clipboard: its PNG, JPEG, GIF or other picture
    // bytes decoded under the picture bound (VnlFxImage::decode), else the pixels it holds. A
    // picture past the bound is refused with E037; none when there is no picture.
    static std::optional<QImage> foreignPicture(const QMimeData& data);
    // A new platform image over the same pixels.
    static std::shared_ptr<AbsPlatformImage> rehome(const AbsPlatformImage& image);

    FX_AppRootPanel* rootPanel() const { return rootPanel_; }
    bool preferOwnImage() const { return preferOwnImage_; }
    bool preferOwnTextPacket() const { return preferOwnTextPacket_; }

    QString shortName() const override { return QStringLiteral("FX_Clipboard"); }

private:
    // Our own data on the clipboard; none when another program's is there.
    static const VnlMimeData* ownData();
    static void put(std::unique_ptr<VnlMimeData> data);

    FX_AppRootPanel* rootPanel_;
    bool preferOwnImage_ = true;
    bool preferOwnTextPacket_ = true;
};

} // namespace varnel
