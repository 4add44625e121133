#pragma once

#include "controls/FX_AbsAction.h"
#include "controls/FX_AbsAppDialog.h"
#include "controls/FX_ValueControls.h"

#include "style/Style.h"
#include "style/StyleValuesSet.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace varnel {

class AbsExec;
class DataType;
class FontDialogI;
class UserActions;

// Where a combo reads its values and sends its picks: the owner window's facade, or a stand-in
// a test records through.
struct ComboSource {
    std::function<StyleValuesSet(int32_t level)> values;
    // False when the text gives no value, so nothing is applied.
    std::function<bool(const QString& text, int32_t level)> apply;
    // The colour combos' dialog pick.
    std::function<void(const OptColor& color, int32_t level)> applyColor;
};

// One value combo: the selection's value of one property at its level, in the combo's display
// form, or "INHERIT", "MIX" or six blanks; a pressed entry sets it at that level as one undo step
// and refreshes the window. The members differ only by their row.
class FX_AbsConsoleComboBoxAction : public FX_AbsComboBoxAction {
public:
    struct Row {
        QString name;
        QString tooltip;
        int32_t commandId;
        QString iconFile;
        QString shortName;
        // The list texts, without "INHERIT".
        QStringList (*entries)();
        // The text of one defined value; none shows nothing.
        std::optional<QString> (*show)(DataType& value);
        // The value set and the setter through the facade.
        StyleValuesSet (*values)(const UserActions& ua, int32_t level);
        bool (*apply)(UserActions& ua, const QString& text, int32_t level);
        // The colour combos' setter; none for the others.
        void (*applyColor)(UserActions& ua, const OptColor& color, int32_t level) = nullptr;
    };

    FX_AbsConsoleComboBoxAction(AbsAppMainWindow* owner, const Row& row, std::shared_ptr<AbsExec> rule, int32_t level);

    // The refresh: the list (refilled only when its texts differ), then the shown value.
    void updateUI() override;
    // A pressed entry.
    void actionPerformed(const FxActionEvent& event) override;

    StyleValuesSet colorSet() const;
    // "INHERIT" for an inherited value, else the row's text of it.
    std::optional<QString> valueToUI(DataType& value) const;
    const QStringList& valueTexts() const { return valueTexts_; }

    void source(ComboSource source) { source_ = std::move(source); }
    const std::shared_ptr<AbsExec>& rule() const { return rule_; }
    QString shortName() const override { return row_.shortName; }
    // The element's text, then "[Level = n]" for a combo of a cascade level.
    void printMid(TabbedStream& stream) const override;

protected:
    // The shown value after a refresh, none when it shows none; the colour combos tint their icon.
    virtual void showValue(const std::shared_ptr<DataType>&) {}
    // A pick of a text other than "MIX": by default the rule of every value combo.
    virtual void pick(const QString& text);
    bool apply(const QString& text);
    ComboSource& source() { return source_; }
    const Row& row() const { return row_; }

private:
    void loadComboList();
    void showText(const std::optional<QString>& text);

    const Row& row_;
    std::shared_ptr<AbsExec> rule_;
    ComboSource source_;
    QStringList valueTexts_;
    bool filled_ = false;
};

// The bottom bar's zoom combo: the active view's zoom in whole percent, and eleven zooms to pick.
class FX_ZoomComboAction final : public FX_AbsConsoleComboBoxAction {
public:
    static constexpr int32_t commandId = 178;
    explicit FX_ZoomComboAction(AbsAppMainWindow* owner);
};

// A colour combo: "INHERIT" or "Color", the icon's silhouette tinted in the current colour;
// "Color" opens the colour dialog beside the combo.
class FX_AbsColorComboAction final : public FX_AbsConsoleComboBoxAction, public FX_ColorComboI {
public:
    FX_AbsColorComboAction(AbsAppMainWindow* owner, const Row& row, std::shared_ptr<AbsExec> rule, int32_t level);
    ~FX_AbsColorComboAction() override;

    // The picked colour of the dialog (channels 0..1), applied fully opaque.
    void colorDialogColorSelected(double red, double green, double blue);
    void colorDialogColorSelected(const QColor& color) override;
    // The dialog, none before the first "Color".
    FX_VnlColorDialog* colorDialog() const { return dialog_.get(); }

    // The template's pixels in a detached copy; a blank for a missing icon.
    static QImage copyOriginalIcon(const QImage& icon);
    // 17 × 17: the colour, opaque, where the template's pixel is not transparent.
    static QImage updateIconColor(const QImage& icon, QRgb color);

protected:
    void showValue(const std::shared_ptr<DataType>& value) override;
    void pick(const QString& text) override;

private:
    void launchDialog();

    QImage template_;
    QImage shownIcon_;
    // The colour the icon was last made for (none: the original icon), once one was made: a
    // refresh that shows the same colour makes no image.
    std::optional<QRgb> shownColor_;
    bool iconMade_ = false;
    std::shared_ptr<FX_VnlColorDialog> dialog_;
};

// A font-name button: the font at its level, "INHERIT", "MIX" or six blanks; a press opens the
// font dialog at that level.
class FX_FontNameAction final : public FX_AbsButtonAction {
public:
    static constexpr int32_t commandId = 500;
    FX_FontNameAction(AbsAppMainWindow* owner, std::shared_ptr<AbsExec> rule, int32_t level);

    void updateUI() override;
    void myActionPerformed(const FxActionEvent& event) override;
    // The dialog the press opens: the window's, or a stand-in.
    void dialog(FontDialogI* dialog) { dialog_ = dialog; }
    void source(std::function<StyleValuesSet(int32_t)> values) { values_ = std::move(values); }
    const std::shared_ptr<AbsExec>& rule() const { return rule_; }
    QString shortName() const override { return QStringLiteral("FX_FontNameAction"); }

private:
    std::shared_ptr<AbsExec> rule_;
    std::function<StyleValuesSet(int32_t)> values_;
    FontDialogI* dialog_ = nullptr;
};

// The rows of the console's combo columns, by command id; none for another id.
const FX_AbsConsoleComboBoxAction::Row* consoleComboRow(int32_t commandId);
// The console control of a column's row: its combo, colour combo or font-name button.
std::shared_ptr<FX_AbsAction> makeConsoleControl(
    AbsAppMainWindow* owner, int32_t commandId, const std::shared_ptr<AbsExec>& rule, int32_t level);

} // namespace varnel
