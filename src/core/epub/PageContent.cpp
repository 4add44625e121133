// The page content of the export writer: the parts of a page as SVG at their page positions.
#include "epub/AbsEPUB3Writer.h"

#include "base/Util.h"
#include "base/VnlXmlDocument.h"
#include "base/VnlXmlTag.h"
#include "doc/Cell.h"
#include "doc/CoreBook.h"
#include "doc/CoreImage.h"
#include "doc/CorePage.h"
#include "doc/Path.h"
#include "geom/PathSegments.h"
#include "doc/TwoPoint.h"
#include "geom/Boundary.h"
#include "geom/MatrixStack.h"
#include "geom/PathBoundary.h"
#include "geom/Transform.h"
#include "style/TextStyle.h"
#include "text/ParagToken.h"
#include "text/BottomLine.h"
#include "text/PadTokens.h"
#include "text/TextCanvas.h"
#include "text/VisibleLine.h"
#include "text/VisibleToken.h"

#include <cmath>
#include <initializer_list>

namespace varnel {

namespace {

VnlXmlNameSpace_Tag bare(const char* local)
{
    return VnlXmlNameSpace_Tag(QString::fromLatin1(local));
}

// One tag for the whole run, made at the first call; the returned reference stays valid
// afterwards.
const VnlXmlNameSpace_Tag& varnelType()
{
    static const VnlXmlNameSpace_Tag tag(QStringLiteral("type"), &VnlNamespaces::varnel());
    return tag;
}

void attr(VnlXmlElement& e, const char* name, const QString& value)
{
    e.setAttribute(bare(name), value);
}

// Used as a gate before an element is appended: one NaN or infinity among the values is enough to
// leave the part out, since such a number has no valid form in an SVG attribute.
bool finite(std::initializer_list<double> values)
{
    for (const double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

bool finite(const RectDouble& r)
{
    return finite({ r.x(), r.y(), r.w(), r.h() });
}

// An absent colour paints nothing: "none" keeps the page's fill from being inherited.
QString colorText(const std::optional<VnlColor>& color)
{
    return color ? Util::colorToHex(*color) : QStringLiteral("none");
}

// 0 for a value of 0 or less (never -0), else the value.
double atLeastZero(double v)
{
    // NaN compares false and would also give 0, so callers test for a finite value first and leave
    // the attribute out instead.
    return v > 0.0 ? v : 0.0;
}

// ASCII only on purpose of the comparison ranges: a letter such as "é" does not count and is
// replaced in fontToken.
bool isIdentStart(char16_t u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

} // namespace

// --- number texts and positions ---

QString AbsEPUB3Writer::doubleToString(double value, int decimals) const
{
    // Every length in points that passes through here is multiplied by the global scale; 10.5
    // points at scale 10 become 105 units.
    return Util::doubleToString(value * exportSpec_.globalScale, decimals);
}

QString AbsEPUB3Writer::posX(double x) const
{
    // Offset and translation are in points and are added before scaling. With x 100, an offset of
    // 36, no translation and scale 10 the result is 1360. The offset is that of the last part
    // entered, so enterPart must have run for the part being written.
    return doubleToString(x + offsetX_ + exportSpec_.translateX, exportSpec_.precision);
}

QString AbsEPUB3Writer::posY(double y) const
{
    return doubleToString(y + offsetY_ + exportSpec_.translateY, exportSpec_.precision);
}

QString AbsEPUB3Writer::angle(double degrees) const
{
    // Degrees are not lengths: the global scale is left out, only the precision is shared with the
    // positions.
    return Util::doubleToString(degrees, exportSpec_.precision);
}

bool AbsEPUB3Writer::enterPart(Block& part)
{
    // Called by the part writers before they use posX or posY. False means the part cannot be
    // placed, either because it has no page stack or because no parent element is open, and the
    // caller must then write nothing.
    const auto stack = part.stackPage();
    if (!stack || !currentParent_)
        return false;
    // The page stack holds translations only: its offset moves every point of the part.
    offsetX_ = stack->cumulative().e();
    offsetY_ = stack->cumulative().f();
    return finite({ offsetX_, offsetY_ });
}

std::shared_ptr<VnlXmlElement> AbsEPUB3Writer::appendSvg(VnlXmlElement& parent, const char* local)
{
    // The element joins its parent at once, so the order of calls is the painting order, later
    // ones on top. Attributes and children can still be added through the returned pointer.
    auto e = VnlXmlElement::newElement(VnlXmlNameSpace_Tag(QString::fromLatin1(local), &VnlNamespaces::svg()));
    parent.appendChild(e);
    return e;
}

void AbsEPUB3Writer::writeBoundary(VnlXmlElement& element, const RectDouble& rect)
{
    // Positions go through posX and posY, but the extents do not: adding the part's offset to a
    // width would stretch the rectangle.
    attr(element, "x", posX(rect.x()));
    attr(element, "width", length(rect.w()));
    attr(element, "y", posY(rect.y()));
    attr(element, "height", length(rect.h()));
}

void AbsEPUB3Writer::writeRotationTransform(VnlXmlElement& element, const Part& part)
{
    if (part.rotation() == 0.0)
        return;
    // The centre is given in the same page coordinates as the part's own x and y. Without it SVG
    // would turn the part about the origin and swing it across the page.
    attr(element, "transform",
        QStringLiteral("rotate(") + angle(part.rotation()) + QLatin1Char(',') + posX(part.xMid())
            + QStringLiteral(", ") + posY(part.yMid()) + QLatin1Char(')'));
}

void AbsEPUB3Writer::addGraphStyleAttributesToSVG(VnlXmlElement& element, double lineThickness,
    const std::optional<VnlColor>& line, const std::optional<VnlColor>& fill, double opacity)
{
    // The book view strokes no frame and fills nothing at 0 or less, where the inherit markers of
    // both lie when no level of the cascade sets them: they are written as drawn, never as such.
    if (std::isfinite(lineThickness))
        attr(element, "stroke-width", doubleToStringStrokeWidth(atLeastZero(lineThickness), 1));
    // Written even without a colour, as "none". Left out, the value would come from an enclosing
    // element.
    attr(element, "stroke", colorText(line));
    attr(element, "fill", colorText(fill));
    if (std::isfinite(opacity))
        attr(element, "fill-opacity", Util::doubleToString(atLeastZero(opacity), -1));
}

void AbsEPUB3Writer::addPartGraphStyle(VnlXmlElement& element, const Part& part)
{
    addGraphStyleAttributesToSVG(element, part.lineThicknessPartInherited(), part.lineColorPartInherited(),
        part.fillColorPartInherited(), part.opacityPartInherited());
}

// --- shapes ---

void AbsEPUB3Writer::writeRectPart(RectPart& part)
{
    // All tests come before appendSvg, so a part that is rejected leaves no empty element in the
    // page.
    const auto r = part.rect();
    if (!enterPart(part) || !r || !finite(*r) || !finite({ part.rotation() }))
        return;
    auto e = appendSvg(*currentParent_, "rect");
    setAttribute(*e, varnelType(), QStringLiteral("rect"));
    writeRotationTransform(*e, part);
    writeBoundary(*e, *r);
    addPartGraphStyle(*e, part);
}

void AbsEPUB3Writer::writeEllipse(EllipsePart& part)
{
    const Boundary* b = part.boundary().get();
    if (!b || !enterPart(part) || !finite({ b->x(), b->y(), b->x2(), b->y2(), part.rotation() }))
        return;
    auto e = appendSvg(*currentParent_, "ellipse");
    setAttribute(*e, varnelType(), QStringLiteral("ellipse"));
    writeRotationTransform(*e, part); // the view draws it turned about its middle
    attr(*e, "cx", posX(part.xMid()));
    attr(*e, "cy", posY(part.yMid()));
    // The radii are distances from the middle to the edge, free of offset and translation: a
    // boundary from 10 to 50 with its middle at 30 gives 20 points, then scaled.
    attr(*e, "rx", length(part.xMid() - b->x()));
    attr(*e, "ry", length(part.yMid() - b->y()));
    addPartGraphStyle(*e, part);
}

// As the book view draws it: a stroke in the line colour with square ends, nothing filled.
void AbsEPUB3Writer::writeLine(LinePart& part)
{
    const Boundary* b = part.boundary().get();
    if (!b || !enterPart(part) || !finite({ b->x(), b->y(), b->x2(), b->y2() }))
        return;
    auto e = appendSvg(*currentParent_, "line");
    attr(*e, "x1", posX(b->x()));
    attr(*e, "y1", posY(b->y()));
    attr(*e, "x2", posX(b->x2()));
    attr(*e, "y2", posY(b->y2()));
    const double thickness = part.lineThicknessPartInherited();
    if (std::isfinite(thickness))
        attr(*e, "stroke-width", doubleToStringStrokeWidth(atLeastZero(thickness), 1));
    attr(*e, "stroke", colorText(part.lineColorPartInherited()));
    attr(*e, "stroke-linecap", QStringLiteral("square"));
}

// --- paths ---

void AbsEPUB3Writer::addPoint(double x, double y)
{
    // Each point ends in a blank, as do the segment letters, so pieces can be joined without
    // separators: "M 10 20 L 30 20 Z ".
    pathData_ += posX(x) + QLatin1Char(' ') + posY(y) + QLatin1Char(' ');
}

void AbsEPUB3Writer::writeMoveSegment(const MoveSegment& segment)
{
    pathData_ += QStringLiteral("M ");
    addPoint(segment.x2(), segment.y2());
}

void AbsEPUB3Writer::writeLineSegment(const LineSegment& segment)
{
    pathData_ += QStringLiteral("L ");
    addPoint(segment.x2(), segment.y2());
}

void AbsEPUB3Writer::writeQuadSegment(const QuadSegment& segment)
{
    // SVG expects the control point before the end point; swapped, the curve would end at its
    // control point.
    pathData_ += QStringLiteral("Q ");
    addPoint(segment.control()->x(), segment.control()->y());
    addPoint(segment.end()->x(), segment.end()->y());
}

void AbsEPUB3Writer::writeCubicSegment(const CubicSegment& segment)
{
    pathData_ += QStringLiteral("C ");
    // Again the order SVG demands: first control, second control, end.
    addPoint(segment.control1()->x(), segment.control1()->y());
    addPoint(segment.control2()->x(), segment.control2()->y());
    addPoint(segment.end()->x(), segment.end()->y());
}

void AbsEPUB3Writer::writeCloseSegment(const CloseSegment&)
{
    pathData_ += QStringLiteral("Z ");
}

void AbsEPUB3Writer::writePath(Path& path)
{
    if (!enterPart(path))
        return;
    // The segment writers only append to this shared buffer. Without the clearing, a path would
    // begin with the data of the one before it.
    pathData_.clear();
    const PathBoundary* b = path.pathBoundary();
    for (int i = 0; b && i < b->subPathCount(); ++i) {
        const auto subpath = b->subPath(i);
        // Each segment calls back into the matching segment writer above, which adds its letter
        // and points to pathData_.
        for (int j = 0; subpath && j < subpath->count(); ++j)
            subpath->segment(j)->writeVNL(*this);
    }
    // A point that is not finite would reach the path data: such a path paints nothing anyway.
    if (pathData_.contains(QLatin1String("nan"), Qt::CaseInsensitive)
        || pathData_.contains(QLatin1String("inf"), Qt::CaseInsensitive))
        return;
    // Appended only after the test, so a rejected path leaves nothing behind. The segment letters
    // M, L, Q, C and Z cannot spell "nan" or "inf", so only a number can trigger it.
    auto e = appendSvg(*currentParent_, "path");
    addPartGraphStyle(*e, path);
    attr(*e, "d", pathData_);
}

// --- text ---

QString AbsEPUB3Writer::fontToken(const QString& fontName)
{
    // A font keeps its first token, so the font-family on a text and the @font-face rule agree
    // whichever is written first.
    if (const auto it = fontTokens_.find(fontName); it != fontTokens_.end())
        return it->second;
    QString token = Util::underscored(fontName);
    for (QChar& c : token) {
        // What is not an ASCII letter, digit, "_" or "-" would need escaping in the style sheet
        // and is replaced.
        const char16_t u = c.unicode();
        if (!isIdentStart(u) && !(u >= '0' && u <= '9') && u != '-')
            c = QLatin1Char('_');
    }
    // An identifier may not begin with a digit, and an empty one names nothing: a token "3Font"
    // becomes "_3Font", an empty one "_".
    if (token.isEmpty() || !isIdentStart(token.at(0).unicode()))
        token.prepend(QLatin1Char('_'));
    QString unique = token;
    // Different names can clean to the same token. If two both give "Foo_Bar", the second becomes
    // "Foo_Bar_2", so that its text is not shown in the first font.
    for (int n = 2; takenFontTokens_.count(unique); ++n)
        unique = token + QLatin1Char('_') + QString::number(n);
    takenFontTokens_.insert(unique);
    fontTokens_.emplace(fontName, unique);
    return unique;
}

void AbsEPUB3Writer::addTextStyleAttributesToSVG(const TextStyle* style, VnlXmlElement& element)
{
    if (!style)
        return;
    // A size equal to the inherit marker is not written, which lets the size of the enclosing
    // group apply. The same holds for the other attributes here: a missing one means inherited,
    // not zero.
    const double size = style->fontSize();
    if (size != Inherit::fontSize && std::isfinite(size))
        attr(element, "font-size", doubleToStringFontSize(size * Transform::viewTran().reduction, 3));
    if (!style->fontName().isEmpty() && style->fontName() != Inherit::fontName) { // none or "X": inherited
        useFont(style->fontName());
        attr(element, "font-family", fontToken(style->fontName()));
    }
    if (style->fontColor())
        attr(element, "fill", Util::colorToHex(*style->fontColor()));
    const double space = style->charSpace();
    if (space != Inherit::charSpace && space != 0.0 && std::isfinite(space))
        attr(element, "letter-spacing", doubleToString(space, 3));
}

void AbsEPUB3Writer::addFontFaceSVGDeclaration(VnlXmlElement& head)
{
    auto style = VnlXmlElement::newElement(VnlXmlNameSpace_Tag(QStringLiteral("style"), &VnlNamespaces::xhtml()));
    head.appendChild(style);
    QString rules;
    // The rules use fontToken, not the font's own name, to match the font-family attributes on the
    // texts. With no face in use the style element stays without rules.
    for (const auto& [name, face] : usedFaces()) {
        rules += QStringLiteral("@font-face {font-family:") + fontToken(name) + QStringLiteral(";src: url(../")
            + face.entryName + QStringLiteral(");}\r\n");
        style->setText(clean(rules));
    }
}

QString AbsEPUB3Writer::unusedPageId(const QString& id)
{
    // A clip is referred to by "url(#id)", so two elements with one id would confuse the
    // reference. A second "pic" becomes "pic-2", a third "pic-3"; parts without an identifier
    // count up from "clip".
    const QString base = id.isEmpty() ? QStringLiteral("clip") : id;
    QString candidate = base;
    for (int n = 2; pageIds_.count(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    pageIds_.insert(candidate);
    return candidate;
}

void AbsEPUB3Writer::addClipRect(VnlXmlElement& parent, const QString& id, const RectDouble& rect)
{
    // Inside defs the rectangle is not painted and serves only as a clip. Its position uses the
    // offset of the current part, so it must be written before another part is entered.
    auto clipPath = appendSvg(*appendSvg(parent, "defs"), "clipPath");
    attr(*clipPath, "id", id);
    writeBoundary(*appendSvg(*clipPath, "rect"), rect);
}

void AbsEPUB3Writer::writeCell(Cell& cell)
{
    // Cleared before any test can return: otherwise the text of a rejected cell would be hung into
    // the group of the cell written before it.
    lastElement_.reset();
    overflowClipId_.clear();
    const auto r = cell.rect();
    const Boundary* b = cell.boundary().get();
    if (!b || !r || !enterPart(cell) || !finite(*r) || !finite({ cell.rotation() }))
        return;
    auto group = appendSvg(*currentParent_, "g");
    setAttribute(*group, varnelType(), QStringLiteral("cell"));
    writeRotationTransform(*group, cell);
    auto frame = appendSvg(*group, "rect");
    writeBoundary(*frame, *r);
    addPartGraphStyle(*frame, cell);
    // Set on the group, so it also reaches the frame and the text inside, which do not set a
    // stroke-opacity of their own.
    if (cell.lineThicknessPartInherited() == 0.0)
        attr(*group, "stroke-opacity", QStringLiteral("0"));
    lastElement_ = group;
    // The font attributes on the group are inherited by the lines and tokens below. The font
    // colour does not tint the frame, since the frame has its own fill attribute, "none" included.
    addTextStyleAttributesToSVG(cell.cellStyle().get(), *group);
    const TextCanvas* canvas = cell.canvas();
    const AbsLine* bottom = canvas ? canvas->bottomLine() : nullptr;
    // A clip is made only when the text runs past the cell: with a height of 120, a bottom line at
    // y 130 gets one, a bottom line at y 120 does not.
    if (bottom && bottom->boundary() && bottom->boundary()->y() > b->h()) {
        const auto inner = b->rectInnerFormNotStacked();
        if (inner && finite(*inner)) {
            // The view clips a cell's text to its inner rectangle: the text-canvas group refers to it.
            overflowClipId_ = unusedPageId(cell.identifier());
            addClipRect(*group, overflowClipId_, *inner);
        }
    }
}

void AbsEPUB3Writer::writeTextCanvas(TextCanvas& canvas)
{
    // Reset first, so that writeLine finds no group when the cell was left out.
    currentTextCanvas_.reset();
    if (!lastElement_)
        return; // the cell was not written
    currentTextCanvas_ = appendSvg(*lastElement_, "g");
    setAttribute(*currentTextCanvas_, varnelType(), QStringLiteral("text-canvas"));
    if (!overflowClipId_.isEmpty())
        attr(*currentTextCanvas_, "clip-path", QStringLiteral("url(#") + overflowClipId_ + QLatin1Char(')'));
    // Starts behind the top line and stops at the first pad, so the lines that only mark the ends
    // of the canvas are not written.
    for (AbsLine* line = canvas.topLine() ? canvas.topLine()->nextLine() : nullptr; line && !line->isPad();
         line = line->nextLine()) {
        if (auto* visible = dynamic_cast<VisibleLine*>(line))
            writeLine(*visible);
    }
    // The cell's group is used up; a canvas arriving without a newly written cell is then ignored.
    lastElement_.reset();
}

void AbsEPUB3Writer::writeLine(VisibleLine& line)
{
    if (!currentTextCanvas_)
        return;
    auto group = VnlXmlElement::newElement(VnlXmlNameSpace_Tag(QStringLiteral("g"), &VnlNamespaces::svg()));
    setAttribute(*group, varnelType(), QStringLiteral("line"));
    currentTextCanvas_->appendChild(group);
    if (const ParagToken* parag = line.paragHolder())
        addTextStyleAttributesToSVG(parag->textStyle().get(), *group);
    // The y of an SVG text is its baseline, not its top. Adding the line's greatest ascent to a
    // token's y gives that baseline: y 100 and an ascent of 9 give 109, and small and large tokens
    // stand on one line.
    const double ascent = line.maxChildrenAscentDyna();
    std::unique_ptr<MatrixStack> stack; // one per line: its tokens share it
    for (Tile* t = line.leftPad() ? line.leftPad()->nextTile() : nullptr; t && t != line.rightPad();
         t = t->nextTile()) {
        auto* token = dynamic_cast<VisibleToken*>(t);
        if (!token || !token->isTextToken() || !token->boundary())
            continue;
        // Taken from the first text token and reused, which spares building the same stack for
        // each token.
        if (!stack)
            stack = token->stackPage();
        if (!stack)
            return;
        const auto at = stack->point(token->boundary()->x(), token->boundary()->y() + ascent);
        if (!at || !finite({ at->x(), at->y() }))
            continue;
        auto text = appendSvg(*group, "text");
        // posX is not used here: the point already went through the token's stack, and adding
        // offsetX_ would move it twice. The translation still has to be added.
        attr(*text, "x", doubleToString(at->x() + exportSpec_.translateX, exportSpec_.precision));
        attr(*text, "y", doubleToString(at->y() + exportSpec_.translateY, exportSpec_.precision));
        addTextStyleAttributesToSVG(token->textStyle().get(), *text);
        text->setText(clean(token->string()));
    }
}

// --- images ---

void AbsEPUB3Writer::writeImage(CoreImage& image)
{
    const Boundary* b = image.boundary().get();
    if (!b || !enterPart(image) || !finite({ b->x(), b->y(), b->w(), b->h(), image.rotation() }))
        return;
    auto group = appendSvg(*currentParent_, "g");
    setAttribute(*group, varnelType(), QStringLiteral("image"));
    // The view turns the picture and its clip about the picture's middle: so does the group.
    writeRotationTransform(*group, image);
    QString clipId;
    if (const auto& clip = image.clip()) {
        // Clipped to the bounding rectangle of the clip part, which lies in the image's coordinates.
        const Boundary* c = clip->boundary().get();
        // A clip part without a finite boundary is passed over and the picture is written whole.
        if (c && finite({ c->x(), c->y(), c->x2(), c->y2() })) {
            clipId = unusedPageId(image.identifier());
            addClipRect(*group, clipId, *RectDouble::make(c->x(), c->y(), c->x2(), c->y2()));
        }
    }
    auto e = appendSvg(*group, "image");
    e->addNameSpaceDeclaration(VnlNamespaces::xlink());
    setAttribute(*e, varnelType(), QStringLiteral("imageCanvas"));
    // The picture is stretched to exactly the width and height below; by default SVG would keep
    // its proportions and leave margins.
    attr(*e, "preserveAspectRatio", QStringLiteral("none"));
    if (!clipId.isEmpty())
        attr(*e, "clip-path", QStringLiteral("url(#") + clipId + QLatin1Char(')'));
    // Every picture is stored as PNG, so the PNG name is the one that exists.
    const QString fileName = image.fileName();
    // The page refers to the picture from one directory deeper, hence "../"; the manifest item
    // takes the same name without it.
    setAttribute(*e, VnlXmlNameSpace_Tag(QStringLiteral("href"), &VnlNamespaces::xlink()), QStringLiteral("../") + fileName);
    attr(*e, "x", posX(b->x()));
    attr(*e, "y", posY(b->y()));
    attr(*e, "width", length(b->w()));
    attr(*e, "height", length(b->h()));
    // Storing comes before the manifest, because addToManifestImage asks imageStored() and adds no
    // item for a picture that was not stored.
    saveImageToZip(image, fileName);
    addToManifestImage(image);
}

void AbsEPUB3Writer::addToManifestImage(CoreImage& image)
{
    if (!imageStored() || !manifestElement_)
        return;
    // The id is recorded as soon as it is chosen, since a later item with the same id would make
    // the manifest invalid.
    const QString id = unusedManifestId(imageManifestID(&image));
    manifestIds_.insert(id);
    auto item = VnlXmlElement::newElement(VnlXmlNameSpace_Tag(QStringLiteral("item"), &VnlNamespaces::opf()));
    attr(*item, "id", id);
    attr(*item, "href", image.fileName());
    attr(*item, "media-type", QStringLiteral("image/png"));
    manifestElement_->appendChild(item);
}

} // namespace varnel
