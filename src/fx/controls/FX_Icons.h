#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace varnel {

// One displayable copy of a picture: what a control shows, and the file URL it was read from.
// The empty icon holds no picture and no URL: a command without a picture passes it, and its
// control shows no graphic.
class FX_ImageView final {
public:
    FX_ImageView() = default;
    FX_ImageView(QPixmap picture, std::optional<QString> url)
        : imageView_(std::move(picture))
        , url_(std::move(url))
    {
    }
    // The picture of a file, read when it is first asked for (on the UI thread, as pictures
    // are): start-up then reads only the icons that the first frame shows.
    FX_ImageView(QString file, QString url)
        : url_(std::move(url))
        , file_(std::move(file))
    {
    }
    static std::shared_ptr<FX_ImageView> empty() { return std::make_shared<FX_ImageView>(); }

    // Null for the empty icon, or for a file that could not be read.
    const QPixmap& imageView() const;
    const std::optional<QString>& url() const { return url_; }
    bool isEmpty() const { return imageView().isNull(); }

    // A new copy with the same URL, its picture read again from the file (the empty icon for
    // the empty icon, or when the file is gone).
    std::shared_ptr<FX_ImageView> Duplicate() const;

private:
    mutable QPixmap imageView_;
    std::optional<QString> url_;
    mutable std::optional<QString> file_; // still to be read
};

// The registry of the pictures the interface shows: the logo (the main window's icon) and one
// entry per icon of the controls, read once from the icons folder of the resources folder.
//
// One registry lives between the application object's making and its end (pictures need the
// application): start-up makes it before the windows, and builders reach it through instance().
// A file that is missing, damaged, not a GIF or too large gives an empty picture, silently.
class FX_Icons final {
public:
    FX_Icons();
    ~FX_Icons();
    FX_Icons(const FX_Icons&) = delete;
    FX_Icons& operator=(const FX_Icons&) = delete;

    // The registry alive now; none before start-up made one.
    static FX_Icons* instance();
    // The registry's icon of that file; an empty image before the registry exists.
    static std::shared_ptr<FX_ImageView> iconOrEmpty(const QString& fileName);

    // Reads the logo, then makes every entry in order (each read at its first use), from the
    // resources folder's icons folder (none without a resources folder: every entry is then empty).
    void init();
    // The same from another folder.
    void init(const QString& iconsFolder);

    // The logo; a null picture when it could not be read.
    const QPixmap& logo() const { return logo_; }
    // The entry of a file: which 0 the first, 1 the second of a file listed twice. The empty
    // icon for a file that has no such entry or before init.
    std::shared_ptr<FX_ImageView> entry(const QString& fileName, int which = 0) const;
    // The entries in order, one per entry file.
    const std::vector<std::shared_ptr<FX_ImageView>>& entries() const { return entries_; }

    // The file of each entry, in order: six files are listed twice, so two controls can show
    // the same picture at once.
    static const QStringList& entryFiles();
    static QString logoFileName() { return QStringLiteral("varnelLogoRed850Font.gif"); }

    // The logo of the folder.
    static QPixmap buildImage(const QString& iconsFolder);
    // One picture of the folder with the URL of its file.
    static std::shared_ptr<FX_ImageView> buildImageView(const QString& iconsFolder, const QString& fileName);
    // Reads one GIF file whole, within the bounds below; a null image for anything else.
    static QImage readIconFile(const QString& path);
    // The same for the bytes of a file.
    static QImage readIconBytes(const QByteArray& bytes);

    static constexpr qint64 maxFileBytes = 1 << 20;
    static constexpr int maxSide = 512;

private:
    QPixmap logo_;
    std::vector<std::shared_ptr<FX_ImageView>> entries_;
};

} // namespace varnel
