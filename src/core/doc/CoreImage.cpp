/*
 * Creates, names, clones, draws and writes the picture part. A new picture gets its identifier and
 * boundary here, while one made for a reader gets only its image and the identifier passed in. The
 * identifier also gives the stored file name, so a clone that copies it names the same file.
 */
#include "doc/CoreImage.h"

#include "doc/TwoPoint.h"
#include "doc/XMLWriterI.h"
#include "draw/AbsGraphicContext.h"
#include "draw/AbsPlatformImage.h"

namespace varnel {

std::shared_ptr<CoreImage> CoreImage::brandNew(std::shared_ptr<AbsPlatformImage> image, double x, double y,
                                               double width, double height)
{
    auto part = std::make_shared<CoreImage>();
    part->setUUID();
    part->image_ = std::move(image);
    // The boundary takes corners, not a size: x = 10 and width = 30 give a right edge at 40.
    part->boundary(RectBoundary::make(part.get(), x, y, x + width, y + height));
    return part;
}

std::shared_ptr<CoreImage> CoreImage::vnlNew(std::shared_ptr<AbsPlatformImage> image, const QString& identifier)
{
    auto part = std::make_shared<CoreImage>();
    part->image_ = std::move(image);
    part->identifier(identifier);
    return part;
}

QString CoreImage::fileNamePNG() const
{
    return fileNameBackslash(identifier());
}

QString CoreImage::fileNameJPG() const
{
    return QStringLiteral("images/") + identifier() + QStringLiteral(".jpg");
}

QString CoreImage::fileNameBackslash(const QString& identifier)
{
    return QStringLiteral("images/") + identifier + QStringLiteral(".png");
}

void CoreImage::postSerialize()
{
    SinglePart::postSerialize();
    if (image_)
        image_->postSerialize();
}

void CoreImage::preSerlialize()
{
    if (image_)
        image_->preSerlialize();
    SinglePart::preSerlialize();
}

void CoreImage::setCloneValues(const CoreComponent& source)
{
    SinglePart::setCloneValues(source);
    // A source of another kind gives only the base values.
    const auto* other = dynamic_cast<const CoreImage*>(&source);
    if (!other)
        return;
    identifier(other->identifier());
    image_ = other->image_;
    clip_ = other->clip_;
}

void CoreImage::paintSelf(AbsGraphicContext& gc, const RectDouble&)
{
    const auto r = boundary()->rectOuterNormDispStacked(gc.tran(), gc.stack());
    // Only a rectangle clips: the context has no clip to a path, so a path clip shows the whole
    // picture.
    if (const auto* rect = dynamic_cast<const RectPart*>(clip_.get())) {
        gc.pushClip(QStringLiteral("Image"), rect->boundary()->rectInnerNormDispStacked(gc.tran(), gc.stack()));
        gc.drawImage(*this, *r);
        // Without this the clip would go on limiting whatever is drawn next.
        gc.popClip();
        return;
    }
    // Reached without a clip too, since the cast of a null pointer gives null.
    gc.drawImage(*this, *r);
}

void CoreImage::writeVNL(XMLWriterI& writer)
{
    writer.writeImage(*this);
    SinglePart::writeVNL(writer);
}

} // namespace varnel
