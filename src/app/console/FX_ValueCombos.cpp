/*
 * Makes the console's controls for style values: the number, alignment and colour combos, the zoom
 * combo and the font-name button. A table of rows gives each combo its texts, a query that reads a
 * StyleValuesSet from UserActions and a function that applies a picked text, so one class serves
 * them all and the colour class adds only the icon and the dialog. On a refresh the rule decides
 * whether the control is enabled, and the set decides whether it shows one value, the mixed text
 * or a blank. A pick goes through the row to UserActions and then asks the window to update. The
 * level given at construction goes along with every query and every change.
 */
#include "console/FX_ValueCombos.h"

#include "console/FX_GeometryActions.h"
#include "window/FX_VarnelFX.h"
#include "console/VarnelConsoleFX2.h"
#include "dialogs/DialogsI.h"

#include "base/Numeric.h"
#include "base/TabbedStream.h"
#include "expr/Value.h"
#include "geom/Boundary.h"
#include "style/StyleExec.h"
#include "ui/ConsoleValues.h"
#include "ui/UserActions.h"

#include <QPixmap>

namespace varnel {

namespace CV = ConsoleValues;

namespace {

constexpr int32_t recordXY = 99999;

QStringList formatted(const std::vector<double>& values, QString (*form)(double))
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(values.size()));
    for (double v : values)
        texts << form(v);
    return texts;
}

// A list text or "INHERIT" as the property's number: none when it does not read.
std::optional<double> numberOr(const QString& text, double marker)
{
    return text == CV::inheritText ? std::optional<double>(marker) : CV::numberFromUI(text);
}

// Set is a template argument, so each row names its UserActions setter at compile time. "INHERIT"
// reaches that setter as the property's marker number, like any other value. A text that does not
// read calls nothing and returns false, which ends the pick.
template <void (UserActions::*Set)(double, int32_t)>
bool applyNumber(UserActions& ua, const QString& text, int32_t level, double marker)
{
    const std::optional<double> v = numberOr(text, marker);
    if (!v)
        return false;
    (ua.*Set)(*v, level);
    return true;
}

// A missing rule or a missing answer counts as no, so a control made without a rule stays
// disabled.
bool truthOf(const std::shared_ptr<AbsExec>& rule)
{
    if (!rule)
        return false;
    const std::shared_ptr<DataType> answer = rule->exec();
    return answer && answer->boolValue();
}

using Row = FX_AbsConsoleComboBoxAction::Row;

// The lists are fixed: formatted once for the process, since every refresh (every key) asks for them.
template <const std::vector<double>& (*values)(), QString (*form)(double)>
QStringList fixedEntries()
{
    // There is one list for each pair of template arguments: spacingEntries and lineSpaceEntries
    // share a formatter but have different values, so each keeps its own. The returned copy shares
    // the list's data until someone changes it.
    static const QStringList list = formatted(values(), form);
    return list;
}

QStringList fontSizeEntries() { return fixedEntries<CV::fontSizeValues, CV::fontSizeToUI>(); }
QStringList spacingEntries() { return fixedEntries<CV::spacingValues, CV::lineSpaceToUI>(); }
QStringList lineSpaceEntries() { return fixedEntries<CV::lineSpaceValues, CV::lineSpaceToUI>(); }
QStringList thicknessEntries() { return fixedEntries<CV::thicknessValues, CV::twoPlacesToUI>(); }
QStringList opacityEntries() { return fixedEntries<CV::opacityValues, CV::twoPlacesToUI>(); }
QStringList zoomEntries() { return fixedEntries<CV::zoomValues, CV::zoomDoubleToString>(); }
// The single entry stands for choosing a colour: picking it opens the dialog, since the text
// itself carries no colour.
QStringList colorEntries() { return { QStringLiteral("Color") }; }

// The number rows show a value through the same formatter that made their list, so a value from
// the list reads exactly like its entry. Changing the formatter in one place only would break that
// match.
std::optional<QString> showFontSize(DataType& v) { return CV::fontSizeToUI(v.number()); }
std::optional<QString> showSpacing(DataType& v) { return CV::lineSpaceToUI(v.number()); }
std::optional<QString> showTwoPlaces(DataType& v) { return CV::twoPlacesToUI(v.number()); }
std::optional<QString> showHorz(DataType& v) { return CV::horzAlignText(v.number()); }
std::optional<QString> showVert(DataType& v) { return CV::vertAlignText(v.number()); }
std::optional<QString> showZoom(DataType& v) { return CV::zoomDoubleToString(v.number()); }
// The same text for every defined colour; which colour it is shows only in the icon, which
// showValue tints.
std::optional<QString> showColor(DataType&) { return QStringLiteral("Color"); }

// The text path of a colour row can only clear: "INHERIT" sets no colour at the level, and every
// other text is refused, because a chosen colour arrives through applyColor instead. The setter is
// a plain function pointer, so the lambda passed for it must capture nothing.
bool applyInheritColor(
    void (*set)(UserActions&, const OptColor&, int32_t), UserActions& ua, const QString& text, int32_t level)
{
    if (text != CV::inheritText)
        return false;
    set(ua, std::nullopt, level);
    return true;
}

// The setter is used twice, once behind the text path for "INHERIT" and once as applyColor for a
// colour from the dialog. A row with applyColor set is treated as a colour row: makeConsoleControl
// picks the class by it, and the constructor the kind of icon. The text arguments must be
// literals, as QStringLiteral requires.
#define VARNEL_COLOR_ROW(id, name, tip, icon, query, setter)                                                     \
    Row { QStringLiteral(name), QStringLiteral(tip), id, QStringLiteral(icon), QStringLiteral("FX_AbsColorComboAction"), \
        colorEntries, showColor, [](const UserActions& ua, int32_t l) { return ua.query(l); },                   \
        [](UserActions& ua, const QString& t, int32_t l) {                                                        \
            return applyInheritColor([](UserActions& u, const OptColor& c, int32_t lv) { u.setter(c, lv); }, ua, t, l); \
        },                                                                                                        \
        [](UserActions& ua, const OptColor& c, int32_t l) { ua.setter(c, l); } }

// Built on the first call and kept for the process. consoleComboRow hands out pointers into this
// vector, so it must not grow or change afterwards. The command id is the lookup key and has to be
// unique, since the first match wins.
const std::vector<Row>& comboRows()
{
    static const std::vector<Row> rows {
        { QStringLiteral("Font Size Combo"), QStringLiteral("Font Size"), 397, QStringLiteral("FontSize17.gif"),
            QStringLiteral("FX_FontSizesComboAction"), fontSizeEntries, showFontSize,
            [](const UserActions& ua, int32_t l) { return ua.fontSizeSet(l); },
            [](UserActions& ua, const QString& t, int32_t l) {
                // Picking "INHERIT" calls fontSizeAction with Inherit::fontSize; picking a size
                // calls it with the number read from the text. The marker must belong to the same
                // property as the setter, which holds for each number row below as well.
                return applyNumber<&UserActions::fontSizeAction>(ua, t, l, Inherit::fontSize);
            } },
        { QStringLiteral("Line Space Combo"), QStringLiteral("Line Spacing"), 409, QStringLiteral("LineSpace.gif"),
            QStringLiteral("FX_LineSpaceComboAction"), lineSpaceEntries, showSpacing,
            [](const UserActions& ua, int32_t l) { return ua.lineSpaceSet(l); },
            [](UserActions& ua, const QString& t, int32_t l) {
                return applyNumber<&UserActions::lineSpaceAction>(ua, t, l, Inherit::lineSpace);
            } },
        { QStringLiteral("Word Space Combo"), QStringLiteral("Word Spacing"), 410, QStringLiteral("WordSpace.gif"),
            QStringLiteral("FX_WordSpaceAction"), spacingEntries, showSpacing,
            [](const UserActions& ua, int32_t l) { return ua.wordSpaceSet(l); },
            [](UserActions& ua, const QString& t, int32_t l) {
                return applyNumber<&UserActions::wordSpaceAction>(ua, t, l, Inherit::wordSpace);
            } },
        { QStringLiteral("Char Space Combo"), QStringLiteral("Character Spacing"), 411,
            QStringLiteral("CharSpace17.gif"), QStringLiteral("FX_CharSpaceAction"), spacingEntries, showSpacing,
            [](const UserActions& ua, int32_t l) { return ua.charSpaceSet(l); },
            [](UserActions& ua, const QString& t, int32_t l) {
                return applyNumber<&UserActions::fontCharSpaceAction>(ua, t, l, Inherit::charSpace);
            } },
        { QStringLiteral("Horz Alignment Combo"), QStringLiteral("Horizontal Alignment"), 400,
            QStringLiteral("AlignLeft16.gif"), QStringLiteral("FX_HorzAlignmentComboAction"), [] { return CV::horzAlignTexts(); },
            showHorz, [](const UserActions& ua, int32_t l) { return ua.textAlignHorzSet(l); },
            [](UserActions& ua, const QString& t, int32_t l) {
                // Alignments go through a code lookup instead of a number, and the row reports
                // success whatever the text, so a pick here always goes on to update the window.
                ua.alignTextHorzAction(CV::horzAlignCode(t), l);
                return true;
            } },
        { QStringLiteral("Vert Alignment Combo"), QStringLiteral("Vertical Alignment"), 406,
            QStringLiteral("AlignCellTextVertTop16.gif"), QStringLiteral("FX_VertAlignmentComboAction"),
            [] { return CV::vertAlignTexts(); }, showVert, [](const UserActions& ua, int32_t l) { return ua.textAlignVertSet(l); },
            [](UserActions& ua, const QString& t, int32_t l) {
                ua.alignTextVertAction(CV::vertAlignCode(t), l);
                return true;
            } },
        { QStringLiteral("Line Thickness Combo"), QStringLiteral("Line thickness"), 111,
            QStringLiteral("LineWidth17.gif"), QStringLiteral("FX_LineThicknessComboAction"), thicknessEntries,
            showTwoPlaces, [](const UserActions& ua, int32_t l) { return ua.lineThicknessSet(l); },
            [](UserActions& ua, const QString& t, int32_t l) {
                return applyNumber<&UserActions::lineThicknessAction>(ua, t, l, Inherit::lineThickness);
            } },
        { QStringLiteral("Opacity Part Combo"), QStringLiteral("Part Opacity"), 117, QStringLiteral("Opacity17.gif"),
            QStringLiteral("FX_OpacityPartComboAction"), opacityEntries, showTwoPlaces,
            [](const UserActions& ua, int32_t l) { return ua.opacityPartSet(l); },
            [](UserActions& ua, const QString& t, int32_t l) {
                // Part and page opacity share the marker, the list and the formatter; only the
                // query and the setter tell the two rows apart.
                return applyNumber<&UserActions::opacityPartAction>(ua, t, l, Inherit::opacity);
            } },
        { QStringLiteral("Opacity Page Combo"), QStringLiteral("Page Opacity"), 120, QStringLiteral("Opacity17.gif"),
            QStringLiteral("FX_OpacityPageComboAction"), opacityEntries, showTwoPlaces,
            [](const UserActions& ua, int32_t l) { return ua.opacityPageSet(l); },
            [](UserActions& ua, const QString& t, int32_t l) {
                return applyNumber<&UserActions::opacityPageAction>(ua, t, l, Inherit::opacity);
            } },
        VARNEL_COLOR_ROW(394, "Font Color Combo", "Font color", "FontColorSolid.gif", fontColorSet, fontColorAction),
        VARNEL_COLOR_ROW(110, "Line Color Combo", "Line color", "LineColor17_2.gif", lineColorSet, lineColorAction),
        VARNEL_COLOR_ROW(112, "Fill Color Part Combo", "Part Fill color", "PartFillColor17.gif", fillColorPartSet,
            fillColorPartAction),
        VARNEL_COLOR_ROW(119, "Fill Color Page Combo", "Page Fill color", "PageFillColor17.gif", fillColorPageSet,
            fillColorPageAction),
    };
    return rows;
}

#undef VARNEL_COLOR_ROW

// Kept apart from comboRows, so consoleComboRow does not find it. Zoom has no level: both
// functions ignore that argument, and FX_ZoomComboAction passes -1.
const Row& zoomRow()
{
    static const Row row { QString(), QStringLiteral("Zoom Values"), FX_ZoomComboAction::commandId, QString(),
        QStringLiteral("FX_ZoomComboAction"), zoomEntries, showZoom,
        [](const UserActions& ua, int32_t) {
            // This query returns a pointer, unlike those of the other rows; a null one becomes an
            // empty set, which the combo shows as blank.
            const std::shared_ptr<StyleValuesSet> set = ua.zoomSet();
            return set ? *set : StyleValuesSet();
        },
        [](UserActions& ua, const QString& t, int32_t) {
            // A text that gives no zoom returns false, so the pick stops without touching the view
            // or updating the window.
            const std::optional<double> zoom = CV::zoomFromUI(t);
            if (zoom)
                ua.zoomAction(*zoom);
            return zoom.has_value();
        } };
    return row;
}

// Colour combos can share the registry's picture because they only read it: each tint is drawn
// into a new image. A missing registry entry is passed on as null instead of being duplicated.
std::shared_ptr<FX_ImageView> iconOf(const Row& row, bool shared)
{
    if (row.iconFile.isEmpty())
        return FX_ImageView::empty();
    const std::shared_ptr<FX_ImageView> registry = FX_Icons::iconOrEmpty(row.iconFile);
    // Each combo its own picture, but the colour combos keep the registry's as their template.
    return shared || !registry ? registry : registry->Duplicate();
}

} // namespace

// --- the family ---

FX_AbsConsoleComboBoxAction::FX_AbsConsoleComboBoxAction(
    AbsAppMainWindow* owner, const Row& row, std::shared_ptr<AbsExec> rule, int32_t level)
    : FX_AbsComboBoxAction(owner, row.name, iconOf(row, row.applyColor != nullptr), row.commandId, row.tooltip, false,
        level)
    , row_(row)
    , rule_(std::move(rule))
{
    // Read anew at every call: the facade comes and goes with the window's package.
    source_.values = [this](int32_t l) {
        // The qualified this->owner() is needed, because a plain owner would name the
        // constructor's parameter. Without a facade the set is empty and the combo shows a blank.
        const UserActions* ua = userActionsOf(this->owner());
        return ua ? row_.values(*ua, l) : StyleValuesSet();
    };
    // False without a facade, so a pick made then ends like one whose text does not read.
    source_.apply = [this](const QString& text, int32_t l) {
        UserActions* ua = userActionsOf(this->owner());
        return ua && row_.apply(*ua, text, l);
    };
    // Set for every row, colour or not; the test inside makes it do nothing for rows that take no
    // colour.
    source_.applyColor = [this](const OptColor& color, int32_t l) {
        if (UserActions* ua = userActionsOf(this->owner()); ua && row_.applyColor)
            row_.applyColor(*ua, color, l);
    };
    // Blank and disabled until the first updateUI has asked the rule.
    setSelectedItem(CV::blankText);
    setEnabled(false);
}

// Serves every combo and not just the colour ones: it is the row's query at this combo's own
// level.
StyleValuesSet FX_AbsConsoleComboBoxAction::colorSet() const
{
    return source_.values ? source_.values(level()) : StyleValuesSet();
}

// An undefined value reads as "INHERIT" and never reaches the row's show function, which can
// therefore count on a defined one.
std::optional<QString> FX_AbsConsoleComboBoxAction::valueToUI(DataType& value) const
{
    return value.isUndefined() ? std::optional<QString>(CV::inheritText) : row_.show(value);
}

void FX_AbsConsoleComboBoxAction::loadComboList()
{
    // The texts are fixed per row and level: after the first fill only a list emptied since is
    // filled again, and the texts are not made anew at every refresh to find that out.
    if (filled_ && getItemCount() == valueTexts_.size())
        return;
    // The filled_ flag matters for the first call: a new combo has 0 items and valueTexts_ holds 0
    // texts, so the counts alone would match and the list would stay empty.
    QStringList entries = CV::withInherit(row_.entries(), level());
    filled_ = true;
    removeAllItems();
    addItems(entries);
    valueTexts_ = std::move(entries);
}

// A combo at level 2 adds "[Level = 2]"; level -1 stands for no level and adds nothing.
void FX_AbsConsoleComboBoxAction::printMid(TabbedStream& stream) const
{
    FX_AbsComboBoxAction::printMid(stream);
    if (level() == -1)
        return;
    stream.write("[Level = ");
    stream.write(static_cast<int>(level()));
    stream.write("]");
}

void FX_AbsConsoleComboBoxAction::showText(const std::optional<QString>& text)
{
    // An unchanged refresh repaints nothing.
    if (getSelectedItem() != text)
        setSelectedItem(text);
}

// A disabled combo goes blank without its values being read. Otherwise a mixed set shows the mixed
// text, a set of one shows that value or "INHERIT", and an empty set shows a blank. In every case
// but the single value showValue gets null, which returns a colour combo's icon to its untinted
// picture.
void FX_AbsConsoleComboBoxAction::updateUI()
{
    loadComboList();
    const bool enabled = truthOf(rule_);
    setEnabled(enabled);
    if (!enabled) {
        showText(CV::blankText);
        showValue(nullptr);
        return;
    }
    const StyleValuesSet set = colorSet();
    if (set.isMixed()) {
        showText(CV::mixText);
        showValue(nullptr);
    } else if (set.size() == 1) {
        const std::shared_ptr<DataType> value = set.singleValue();
        showText(valueToUI(*value));
        showValue(value);
    } else {
        showText(CV::blankText);
        showValue(nullptr);
    }
}

void FX_AbsConsoleComboBoxAction::actionPerformed(const FxActionEvent&)
{
    // A copy: the refresh that ends the pick empties the list it came from.
    const std::optional<QString> picked = getSelectedItem();
    // The empty and the mixed text are states the refresh displays, not values to apply.
    if (!picked || picked->isEmpty() || *picked == CV::mixText)
        return;
    pick(*picked);
}

bool FX_AbsConsoleComboBoxAction::apply(const QString& text)
{
    return source_.apply && source_.apply(text, level());
}

// The current value is read first, as pickOutcome compares the picked text with what is shown now.
// The return is taken only if the pick was to be applied and that failed. If the outcome calls for
// no change, apply is not run, yet the window is still updated.
void FX_AbsConsoleComboBoxAction::pick(const QString& text)
{
    const std::shared_ptr<DataType> current = colorSet().singleValue();
    const QString shown = valueToUI(*current).value_or(QString());
    if (CV::pickOutcome(text, shown, current->isUndefined()) == CV::PickOutcome::apply && !apply(text))
        return; // a text that gives no value applies nothing and ends here
    if (AbsAppMainWindow* w = owner())
        w->updateWin(recordXY, recordXY, code(), text, level());
}

// --- zoom ---

FX_ZoomComboAction::FX_ZoomComboAction(AbsAppMainWindow* owner)
    : FX_AbsConsoleComboBoxAction(owner, zoomRow(), std::make_shared<BookOpenExec>(owner), -1)
{
    givingWidth(120, 32);
}

// --- colour ---

FX_AbsColorComboAction::FX_AbsColorComboAction(
    AbsAppMainWindow* owner, const Row& row, std::shared_ptr<AbsExec> rule, int32_t level)
    : FX_AbsConsoleComboBoxAction(owner, row, std::move(rule), level)
    , template_(icon() ? icon()->imageView().toImage() : QImage())
{
}

FX_AbsColorComboAction::~FX_AbsColorComboAction() = default;

// Without a template the result is a transparent square of 17 by 17, the size of the tinted icons,
// so the label always gets a real picture.
QImage FX_AbsColorComboAction::copyOriginalIcon(const QImage& icon)
{
    if (icon.isNull()) {
        QImage blank(17, 17, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    // A detached copy: the registry's image is shared by every combo of the family.
    QImage copy = icon.convertToFormat(QImage::Format_ARGB32);
    // convertToFormat may return an image that shares its data when the format already matches;
    // detach gives this one its own pixels.
    copy.detach();
    return copy;
}

// Uses the template as a mask: each pixel that is not fully transparent becomes the colour at full
// opacity, so a pixel with alpha 1 counts as much as one with 255. The colour's own alpha is
// dropped; a half-transparent red gives a solid red icon.
QImage FX_AbsColorComboAction::updateIconColor(const QImage& icon, QRgb color)
{
    QImage tinted(17, 17, QImage::Format_ARGB32);
    tinted.fill(Qt::transparent);
    const QRgb opaque = qRgba(qRed(color), qGreen(color), qBlue(color), 255);
    // Only pixels inside the template are read; outside it counts as transparent.
    for (int y = 0; y < 17 && y < icon.height(); ++y)
        for (int x = 0; x < 17 && x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) != 0)
                tinted.setPixel(x, y, opaque);
    return tinted;
}

// Null, or a value that is not an ObjectType, means no colour and brings back the template's own
// look. Tints always start from template_ and never from the icon shown, so earlier colours leave
// no trace.
void FX_AbsColorComboAction::showValue(const std::shared_ptr<DataType>& value)
{
    const auto* color = dynamic_cast<const ObjectType*>(value.get());
    const std::optional<QRgb> wanted = color ? std::optional<QRgb>(static_cast<QRgb>(color->color().argb())) : std::nullopt;
    // iconMade_ is needed because shownColor_ starts empty: a first call without a colour would
    // look unchanged, and the label would never get its picture.
    if (iconMade_ && wanted == shownColor_)
        return;
    iconMade_ = true;
    shownColor_ = wanted;
    const QImage image = wanted ? updateIconColor(template_, *wanted) : copyOriginalIcon(template_);
    // Different values can give the same picture, for example two colours that differ only in
    // alpha, and the label is then left alone.
    if (image == shownIcon_)
        return;
    shownIcon_ = image;
    iconLabel()->setPixmap(QPixmap::fromImage(image));
}

// Any text but "INHERIT" leads to the dialog, and launchDialog does its own window update.
// "INHERIT" is applied only if the value is not undefined already, but the window is updated
// either way.
void FX_AbsColorComboAction::pick(const QString& text)
{
    if (text != CV::inheritText) {
        launchDialog();
        return;
    }
    const std::shared_ptr<DataType> current = colorSet().singleValue();
    if (!current->isUndefined())
        apply(text);
    if (AbsAppMainWindow* w = owner())
        w->updateWin(recordXY, recordXY, code(), text, level());
}

void FX_AbsColorComboAction::launchDialog()
{
    // Made on the first use and kept for later picks, so the preset has to be set again each time.
    if (!dialog_)
        dialog_ = std::make_shared<FX_VnlColorDialog>(owner(), this);
    const StyleValuesSet set = colorSet();
    std::optional<QColor> preset;
    // Only a single colour is offered as the preset; a mixed or empty set, or a value that is no
    // colour, passes none. The alpha is not carried over.
    if (set.size() == 1 && !set.isMixed())
        if (const auto* color = dynamic_cast<const ObjectType*>(set.singleValue().get()))
            preset = QColor(color->color().red(), color->color().green(), color->color().blue());
    dialog_->setColor(preset);
    // The text is empty because no colour has been chosen at this point.
    if (AbsAppMainWindow* w = owner())
        w->updateWin(recordXY, recordXY, code(), QString(), level());
    // Beside the combo, from where the console was first placed, even after it was dragged.
    QPoint at = comboBox()->pos() + QPoint(0, 60);
    // pos() is relative to the combo's parent, so the console's origin is added. A combo at (10,
    // 40) in a console at (200, 100) puts the dialog at (210, 200). Without a console or its
    // boundary only the 60 downwards is added.
    if (const auto* window = dynamic_cast<const FX_VarnelFX*>(owner()))
        if (const VarnelConsoleFX2* console = window->varnelConsole(); console && console->boundary())
            at += QPoint(saturatingToInt(console->boundary()->x()), saturatingToInt(console->boundary()->y()));
    if (QWidget* stage = dialog_->stage())
        stage->move(at);
    dialog_->show();
}

// Passes on the components as fractions from 0 to 1, without the alpha.
void FX_AbsColorComboAction::colorDialogColorSelected(const QColor& color)
{
    colorDialogColorSelected(color.redF(), color.greenF(), color.blueF());
}

// Goes straight to the row's colour setter at this combo's level, since the text path accepts
// nothing but "INHERIT".
void FX_AbsColorComboAction::colorDialogColorSelected(double red, double green, double blue)
{
    if (source().applyColor)
        source().applyColor(CV::pickedColor(red, green, blue), level());
}

// --- font name ---

FX_FontNameAction::FX_FontNameAction(AbsAppMainWindow* owner, std::shared_ptr<AbsExec> rule, int32_t level)
    : FX_AbsButtonAction(owner, QStringLiteral("Font Select"), FX_ImageView::empty(), commandId,
        QStringLiteral("Font Select "), Kind::pushLeftText)
    , rule_(std::move(rule))
{
    this->level(level);
    // Asks for the facade at each call, as the combos do, so a refresh without one finds an empty
    // set and shows a blank.
    values_ = [this](int32_t l) {
        const UserActions* ua = userActionsOf(this->owner());
        return ua ? ua->fontNameSet(l) : StyleValuesSet();
    };
    setEnabled(false);
}

// Follows the same cases as the combos, but on the button's text: blank if disabled or empty, the
// mixed text, "INHERIT" for an undefined value, or else the font's name. Each "&" is doubled for
// display, so "A&B" is set as "A&&B" and appears as "A&B".
void FX_FontNameAction::updateUI()
{
    const bool enabled = truthOf(rule_);
    setEnabled(enabled);
    QString text = CV::blankText;
    if (enabled) {
        const StyleValuesSet set = values_ ? values_(level()) : StyleValuesSet();
        if (set.isMixed())
            text = CV::mixText;
        else if (set.size() == 1) {
            const std::shared_ptr<DataType> value = set.singleValue();
            text = value->isUndefined() ? CV::inheritText : value->string().value_or(CV::blankText);
        }
    }
    // A lone "&" would mark a mnemonic and vanish.
    if (QAbstractButton* b = button())
        b->setText(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void FX_FontNameAction::myActionPerformed(const FxActionEvent&)
{
    // A dialog set on this button goes before the window's own; with neither, the press does
    // nothing.
    FontDialogI* dialog = dialog_;
    if (!dialog)
        if (const auto* window = dynamic_cast<const FX_VarnelFX*>(owner()))
            dialog = window->fontDialog();
    if (!dialog)
        return;
    // Set at every press, because buttons of different levels can share the window's dialog, and
    // before refresh, so that the dialog is refreshed for this button's level.
    dialog->level(level());
    dialog->refresh();
    dialog->show();
}

// --- the console's columns ---

const FX_AbsConsoleComboBoxAction::Row* consoleComboRow(int32_t commandId)
{
    // The result points into the static table and stays valid for the process. An id without a row
    // gives null.
    for (const Row& row : comboRows())
        if (row.commandId == commandId)
            return &row;
    return nullptr;
}

// The font name is tested first because it is a button and has no row. After that applyColor
// decides the class: 394 becomes a colour combo, 397 a plain one. An unknown id gives null, so
// callers have to test the result.
std::shared_ptr<FX_AbsAction> makeConsoleControl(
    AbsAppMainWindow* owner, int32_t commandId, const std::shared_ptr<AbsExec>& rule, int32_t level)
{
    if (commandId == FX_FontNameAction::commandId)
        return std::make_shared<FX_FontNameAction>(owner, rule, level);
    const Row* row = consoleComboRow(commandId);
    if (!row)
        return nullptr;
    if (row->applyColor)
        return std::make_shared<FX_AbsColorComboAction>(owner, *row, rule, level);
    return std::make_shared<FX_AbsConsoleComboBoxAction>(owner, *row, rule, level);
}

} // namespace varnel
