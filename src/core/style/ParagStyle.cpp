/*
 * Builds paragraph and cell styles and keeps one shared object for each distinct set of property
 * values. A factory makes a candidate, hands it to the registry of its kind and returns whatever
 * object the registry gives back; paragraph and cell styles have separate registries. The derive
 * methods call the factory with one argument replaced and leave the receiver unchanged. The
 * registry relies on equals and hashCode, so styles that are equal must also hash alike. The
 * remaining methods turn codes and markers into value sets and VNL keywords, and back from
 * keywords to codes.
 */
#include "style/ParagStyle.h"

#include "base/Numeric.h"
#include "style/StyleRegistry.h"

namespace varnel {

namespace {

// The marker becomes the undefined value, so a reader can tell an unset alignment from a set one.
// With marker 85, code 82 gives a Double of 82 and code 85 gives undefined. The code -1 of an
// unknown keyword counts as set.
StyleValuesSet codeSet(int32_t code, int32_t marker)
{
    if (code == marker)
        return StyleValuesSet(undefinedValue());
    return StyleValuesSet(Double::make(code));
}

} // namespace

// --- ParagStyle ---

namespace {

// A static local is built on the first call, so a style requested while other static objects are
// still being initialised finds the registry ready.
StyleRegistry<ParagStyle>& paragRegistry()
{
    static StyleRegistry<ParagStyle> registry;
    return registry;
}

// The result may be a different object from the candidate, so callers must go on with the returned
// pointer.
std::shared_ptr<ParagStyle> internParag(std::shared_ptr<ParagStyle> candidate)
{
    return paragRegistry().intern(candidate);
}

} // namespace

// Takes no Token because it is protected: it serves CellStyle, whose objects go into their own
// registry.
ParagStyle::ParagStyle(QString fontName, OptColor fontColor, double fontSize, double wordSpace, double charSpace,
                       int32_t fontUnderlined, int32_t alignmentHorz, double lineSpace)
    : TextStyle(std::move(fontName), fontColor, fontSize, wordSpace, charSpace, fontUnderlined)
    , alignmentHorz_(alignmentHorz)
    , lineSpace_(lineSpace)
{
}

// Public so that std::make_shared can call it. Token is protected, though, so code outside this
// class and its subclasses cannot name one and has to use the factory.
ParagStyle::ParagStyle(Token, QString fontName, OptColor fontColor, double fontSize, double wordSpace,
                       double charSpace, int32_t fontUnderlined, int32_t alignmentHorz, double lineSpace)
    : ParagStyle(std::move(fontName), fontColor, fontSize, wordSpace, charSpace, fontUnderlined, alignmentHorz,
                 lineSpace)
{
}

// Interns directly instead of calling newParagStyle, which calls back here: re-entering the
// initialisation of a static local is undefined behaviour.
const std::shared_ptr<ParagStyle>& ParagStyle::nullParagStyle()
{
    paragRegistry(); // the registry is made first
    // Interned like any other, so every all-marker paragraph style is this one.
    static const auto style = internParag(std::make_shared<ParagStyle>(
        Token{}, QString(Inherit::fontName), OptColor(), Inherit::fontSize, Inherit::wordSpace, Inherit::charSpace,
        Inherit::underline, Inherit::alignmentHorz, Inherit::lineSpace));
    return style;
}

std::shared_ptr<ParagStyle> ParagStyle::newParagStyle(const QString& fontName, const OptColor& fontColor,
                                                      double fontSize, double wordSpace, double charSpace,
                                                      int32_t fontUnderlined, int32_t alignmentHorz, double lineSpace)
{
    // Puts the null style in the registry ahead of the candidate. A call with eight markers then
    // returns that object, and isNull, which compares pointers, holds for it.
    nullParagStyle();
    return internParag(std::make_shared<ParagStyle>(Token{}, fontName, fontColor, fontSize, wordSpace, charSpace,
                                                    fontUnderlined, alignmentHorz, lineSpace));
}

// Passing the marker 85 makes the alignment inherited again. The method is virtual, so a cell
// receiver answers with a cell style.
std::shared_ptr<ParagStyle> ParagStyle::deriveAlignmentHorz(int32_t alignmentHorz) const
{
    return newParagStyle(fontName(), fontColor(), fontSize(), wordSpace(), charSpace(), fontUnderlined(),
                         alignmentHorz, lineSpace_);
}

std::shared_ptr<ParagStyle> ParagStyle::deriveLineSpace(double lineSpace) const
{
    return newParagStyle(fontName(), fontColor(), fontSize(), wordSpace(), charSpace(), fontUnderlined(),
                         alignmentHorz_, lineSpace);
}

// The base class fixes the return type as TextStyle, but the object is a ParagStyle that carries
// over the alignment and line space.
std::shared_ptr<TextStyle> ParagStyle::deriveCharSpace(double charSpace) const
{
    return newParagStyle(fontName(), fontColor(), fontSize(), wordSpace(), charSpace, fontUnderlined(),
                         alignmentHorz_, lineSpace_);
}

std::shared_ptr<TextStyle> ParagStyle::deriveFontColor(const OptColor& fontColor) const
{
    return newParagStyle(fontName(), fontColor, fontSize(), wordSpace(), charSpace(), fontUnderlined(),
                         alignmentHorz_, lineSpace_);
}

std::shared_ptr<TextStyle> ParagStyle::deriveFontName(const QString& fontName) const
{
    return newParagStyle(fontName, fontColor(), fontSize(), wordSpace(), charSpace(), fontUnderlined(),
                         alignmentHorz_, lineSpace_);
}

std::shared_ptr<TextStyle> ParagStyle::deriveFontSize(double fontSize) const
{
    return newParagStyle(fontName(), fontColor(), fontSize, wordSpace(), charSpace(), fontUnderlined(),
                         alignmentHorz_, lineSpace_);
}

std::shared_ptr<TextStyle> ParagStyle::deriveWordSpace(double wordSpace) const
{
    return newParagStyle(fontName(), fontColor(), fontSize(), wordSpace, charSpace(), fontUnderlined(),
                         alignmentHorz_, lineSpace_);
}

// Compares values rather than asking isNull, because a copy of the null style is another object
// and fails the pointer test.
std::shared_ptr<Style> ParagStyle::getExistingStyle()
{
    const std::shared_ptr<ParagStyle>& null = nullParagStyle();
    if (equals(*null))
        return null;
    // shared_from_this needs an object already owned by a shared_ptr.
    return internParag(std::static_pointer_cast<ParagStyle>(shared_from_this()));
}

StyleValuesSet ParagStyle::alignmentHorzSet() const
{
    return codeSet(alignmentHorz_, Inherit::alignmentHorz);
}

// Does not use codeSet, which takes integers. The comparison is exact: -999.0 reads as unset,
// while -998.5 is an ordinary value.
StyleValuesSet ParagStyle::lineSpaceSet() const
{
    if (lineSpace_ == Inherit::lineSpace)
        return StyleValuesSet(undefinedValue());
    return StyleValuesSet(Double::make(lineSpace_));
}

bool ParagStyle::equals(const ParagStyle& other) const
{
    return textEquals(other) && alignmentHorz_ == other.alignmentHorz_ && lineSpace_ == other.lineSpace_;
}

int32_t ParagStyle::hashCode() const
{
    // Unsigned arithmetic wraps on overflow, where the same sums in int32_t would be undefined
    // behaviour.
    uint32_t h = 17;
    h = 31u * h + uint32_t(textHash());
    h = 31u * h + uint32_t(alignmentHorz_);
    // Adds the line space in thousandths: 1.5 contributes 1500. Closer values may collide, as
    // 1.5001 does with 1.5, and equals then tells them apart by exact comparison.
    h = 31u * h + uint32_t(saturatingToInt(lineSpace_ * 1000.0));
    return int32_t(h);
}

// Missing text and unknown text stay distinct: the first gives the marker and inherits, the second
// gives -1, which alignmentHorzSet reports as a set value. "Left" with a capital is unknown.
int32_t ParagStyle::alignmentFromVNL(const std::optional<QString>& text)
{
    if (!text)
        return Inherit::alignmentHorz;
    if (*text == QLatin1String("left"))
        return alignLeft;
    if (*text == QLatin1String("center"))
        return alignCenter;
    if (*text == QLatin1String("right"))
        return alignRight;
    if (*text == QLatin1String("justify-all"))
        return alignJustify;
    return alignUnknown;
}

// Reverses alignmentFromVNL for the four keywords alone. The marker 85 comes out as "-1", which
// would read back as -1 and no longer inherit, so callers must test for the marker before writing.
QString ParagStyle::alignmentToVNL(int32_t code)
{
    switch (code) {
    case alignLeft:
        return QStringLiteral("left");
    case alignCenter:
        return QStringLiteral("center");
    case alignRight:
        return QStringLiteral("right");
    case alignJustify:
        return QStringLiteral("justify-all");
    default:
        return QStringLiteral("-1");
    }
}

QString ParagStyle::toString() const
{
    // The explicit TextStyle:: bypasses virtual dispatch; a plain toString() would call this
    // override again without end.
    return TextStyle::toString() + QStringLiteral(", horz ") + alignmentToVNL(alignmentHorz_);
}

// --- CellStyle ---

namespace {

StyleRegistry<CellStyle>& cellRegistry()
{
    static StyleRegistry<CellStyle> registry;
    return registry;
}

std::shared_ptr<CellStyle> internCell(std::shared_ptr<CellStyle> candidate)
{
    return cellRegistry().intern(candidate);
}

} // namespace

// Strong references held by a static local, so both styles stay alive until static objects are
// destroyed.
struct CellStyle::Statics {
    std::shared_ptr<CellStyle> null;
    std::shared_ptr<CellStyle> standard;
};

// Made on the first use of the kind, registry first, in this order.
const CellStyle::Statics& CellStyle::statics()
{
    cellRegistry();
    // One static holds both styles, so asking for either makes both; a braced list is evaluated
    // left to right, the null style first. The initialiser calls internCell because newCellStyle
    // would re-enter statics().
    static const Statics values{
        internCell(std::make_shared<CellStyle>(Token{}, QString(Inherit::fontName), OptColor(), Inherit::fontSize,
                                               Inherit::wordSpace, Inherit::charSpace, Inherit::underline,
                                               Inherit::alignmentHorz, Inherit::lineSpace, Inherit::alignmentVert)),
        internCell(std::make_shared<CellStyle>(Token{}, QStringLiteral("Tinos Regular"),
                                               VnlColor::fromArgb(0xFF000000u), 12.0, 0.0, 0.0, notUnderlined,
                                               alignLeft, 0.0, alignTop)),
    };
    return values;
}

CellStyle::CellStyle(Token, QString fontName, OptColor fontColor, double fontSize, double wordSpace,
                     double charSpace, int32_t fontUnderlined, int32_t alignmentHorz, double lineSpace,
                     int32_t alignmentVert)
    : ParagStyle(std::move(fontName), fontColor, fontSize, wordSpace, charSpace, fontUnderlined, alignmentHorz,
                 lineSpace)
    , alignmentVert_(alignmentVert)
{
}

const std::shared_ptr<CellStyle>& CellStyle::nullCellStyle()
{
    return statics().null;
}

const std::shared_ptr<CellStyle>& CellStyle::defaultCellStyle()
{
    return statics().standard;
}

std::shared_ptr<CellStyle> CellStyle::newCellStyle(const QString& fontName, const OptColor& fontColor,
                                                   double fontSize, double wordSpace, double charSpace,
                                                   int32_t fontUnderlined, int32_t alignmentHorz, double lineSpace,
                                                   int32_t alignmentVert)
{
    // Both fixed styles are registered before the candidate, so a request with the default's nine
    // values returns the very object that defaultCellStyle gives.
    statics();
    return internCell(std::make_shared<CellStyle>(Token{}, fontName, fontColor, fontSize, wordSpace, charSpace,
                                                  fontUnderlined, alignmentHorz, lineSpace, alignmentVert));
}

std::shared_ptr<TextStyle> CellStyle::deriveAlignmentVert(int32_t alignmentVert) const
{
    return newCellStyle(fontName(), fontColor(), fontSize(), wordSpace(), charSpace(), fontUnderlined(),
                        alignmentHorz(), lineSpace(), alignmentVert);
}

// This and the overrides below exist to pass alignmentVert_ on. The inherited versions would build
// a plain ParagStyle and lose the vertical alignment.
std::shared_ptr<ParagStyle> CellStyle::deriveAlignmentHorz(int32_t alignmentHorz) const
{
    return newCellStyle(fontName(), fontColor(), fontSize(), wordSpace(), charSpace(), fontUnderlined(),
                        alignmentHorz, lineSpace(), alignmentVert_);
}

std::shared_ptr<ParagStyle> CellStyle::deriveLineSpace(double lineSpace) const
{
    return newCellStyle(fontName(), fontColor(), fontSize(), wordSpace(), charSpace(), fontUnderlined(),
                        alignmentHorz(), lineSpace, alignmentVert_);
}

std::shared_ptr<TextStyle> CellStyle::deriveCharSpace(double charSpace) const
{
    return newCellStyle(fontName(), fontColor(), fontSize(), wordSpace(), charSpace, fontUnderlined(),
                        alignmentHorz(), lineSpace(), alignmentVert_);
}

std::shared_ptr<TextStyle> CellStyle::deriveFontColor(const OptColor& fontColor) const
{
    return newCellStyle(fontName(), fontColor, fontSize(), wordSpace(), charSpace(), fontUnderlined(),
                        alignmentHorz(), lineSpace(), alignmentVert_);
}

std::shared_ptr<TextStyle> CellStyle::deriveFontName(const QString& fontName) const
{
    return newCellStyle(fontName, fontColor(), fontSize(), wordSpace(), charSpace(), fontUnderlined(),
                        alignmentHorz(), lineSpace(), alignmentVert_);
}

std::shared_ptr<TextStyle> CellStyle::deriveFontSize(double fontSize) const
{
    return newCellStyle(fontName(), fontColor(), fontSize, wordSpace(), charSpace(), fontUnderlined(),
                        alignmentHorz(), lineSpace(), alignmentVert_);
}

std::shared_ptr<TextStyle> CellStyle::deriveWordSpace(double wordSpace) const
{
    return newCellStyle(fontName(), fontColor(), fontSize(), wordSpace, charSpace(), fontUnderlined(),
                        alignmentHorz(), lineSpace(), alignmentVert_);
}

// Repeated for cells so that the copy is matched against the cell null style and the cell
// registry, with the vertical alignment included.
std::shared_ptr<Style> CellStyle::getExistingStyle()
{
    const std::shared_ptr<CellStyle>& null = nullCellStyle();
    if (equals(*null))
        return null;
    return internCell(std::static_pointer_cast<CellStyle>(shared_from_this()));
}

StyleValuesSet CellStyle::alignmentVertSet() const
{
    return codeSet(alignmentVert_, Inherit::alignmentVert);
}

// The qualified call compares the eight paragraph properties; the ninth is added here.
bool CellStyle::equals(const CellStyle& other) const
{
    return ParagStyle::equals(other) && alignmentVert_ == other.alignmentVert_;
}

// Extends the paragraph hash by one more step, so two cell styles that differ just in top (11) and
// center (12) get neighbouring hashes.
int32_t CellStyle::hashCode() const
{
    return int32_t(31u * uint32_t(ParagStyle::hashCode()) + uint32_t(alignmentVert_));
}

// "center" means 12 here but 82 in alignmentFromVNL, so the codes of the two directions must not
// be exchanged. "middle" is not a keyword and gives -1.
int32_t CellStyle::alignmentVertFromVNL(const std::optional<QString>& text)
{
    if (!text)
        return Inherit::alignmentVert;
    if (*text == QLatin1String("top"))
        return alignTop;
    if (*text == QLatin1String("center"))
        return alignMiddle;
    if (*text == QLatin1String("bottom"))
        return alignBottom;
    return alignUnknown;
}

// As with the horizontal form, the marker 14 yields "-1" and does not survive a round trip.
QString CellStyle::alignmentVertToVNL(int32_t code)
{
    switch (code) {
    case alignTop:
        return QStringLiteral("top");
    case alignMiddle:
        return QStringLiteral("center");
    case alignBottom:
        return QStringLiteral("bottom");
    default:
        return QStringLiteral("-1");
    }
}

QString CellStyle::toString() const
{
    return ParagStyle::toString() + QStringLiteral(", vert ") + alignmentVertToVNL(alignmentVert_);
}

} // namespace varnel
