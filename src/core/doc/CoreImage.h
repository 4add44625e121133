#pragma once

#include "doc/Part.h"

#include <QString>

#include <memory>

namespace varnel {

class AbsPlatformImage;

// The picture part of a page: a pixel image drawn stretched into the part's rectangle, optionally
// cut to a clip shape. Its boundary is a plain rectangle (a picture has no frame line). The
// picture is stored in the document file under a name made from the identifier.
//
// Ownership: the part shares its pixel image and its clip with its clones; the clip (a rectangle
// or path part in the image's own coordinates) is set by the readers and is not in the tree.
class CoreImage final : public SinglePart {
public:
    CoreImage() = default;

    // A new identifier and a rectangle from (x, y) to (x + width, y + height), page coordinates.
    static std::shared_ptr<CoreImage> brandNew(std::shared_ptr<AbsPlatformImage> image, double x, double y,
                                               double width, double height);
    // The readers' image: they set boundary, graph style, rotation and clip afterwards.
    static std::shared_ptr<CoreImage> vnlNew(std::shared_ptr<AbsPlatformImage> image, const QString& identifier);

    const std::shared_ptr<AbsPlatformImage>& image() const { return image_; }
    void image(std::shared_ptr<AbsPlatformImage> image) { image_ = std::move(image); }
    const std::shared_ptr<Part>& clip() const { return clip_; }
    void clip(std::shared_ptr<Part> clip) { clip_ = std::move(clip); }

    // --- stored names, always with "/" ---
    QString fileName() const { return fileNamePNG(); }
    QString fileNamePNG() const;
    QString fileNameJPG() const;
    QString fileNameJpgOrPng(bool jpg) const { return jpg ? fileNameJPG() : fileNamePNG(); }
    // Where the readers find the picture of the image with this identifier.
    static QString fileNameBackslash(const QString& identifier);

    QString shortName() const override { return QStringLiteral("Image"); }
    std::shared_ptr<CoreComponent> newClone() const override { return std::make_shared<CoreImage>(); }
    // The part's step (a fresh identifier among it), then the picture rebuilt from its flat form.
    void postSerialize() override;
    // The picture flattened for the clipboard, then the composite's step.
    void preSerlialize() override;
    // The part's values, the identifier (the clone names the same picture), the picture and clip.
    void setCloneValues(const CoreComponent& source) override;
    // The picture stretched into the snapped outer display rectangle; a rectangle clip limits it
    // to the clip's inner display rectangle. No fill, no frame.
    void paintSelf(AbsGraphicContext& gc, const RectDouble& damaged) override;
    void writeVNL(XMLWriterI& writer) override;
    QString idPrefix() const override { return QStringLiteral("image"); }
    bool shouldPreserveAspect() const override { return true; }

private:
    std::shared_ptr<AbsPlatformImage> image_;
    std::shared_ptr<Part> clip_;
};

} // namespace varnel
