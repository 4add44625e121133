#pragma once

#include "ui/AbsAppMainWindow.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace varnel {

class QuestionBoxI;

// Everything the file chooser shows, as the file manager computes it at a refresh. The window
// only writes these into its controls; it holds no choice of its own.
struct ChooserView {
    QString title;
    QString folderText;                 // the current folder's path; its name when it has gone; "" for the drives
    bool upEnabled = false;
    QStringList files;                  // the file list, in order
    std::optional<QString> selectedName; // the row to select: the selected file, when it is listed
    bool fieldEditable = false;
    std::optional<QString> fieldText;   // none: the field keeps what the user typed
    QString okLabel;
    bool okEnabled = false;
    QStringList recentDirectories;      // newest first
    QStringList recentFiles;            // newest first
    bool autoOpenShown = false;         // the box and its label
    bool autoOpenChecked = false;

    bool operator==(const ChooserView&) const = default;
};

// The chooser's window as the file manager drives it. It is not modal: showing it returns at
// once, and its controls call the file manager back. The file manager makes it once, through a
// factory the window gives, and keeps it for its own life.
//
// The window refills its file list only when the names differ from those it shows: every key
// in the name field refreshes it.
class FileChooserDialogI {
public:
    virtual ~FileChooserDialogI() = default;

    virtual void updateUI(const ChooserView& view) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // The window's present position and size.
    virtual WindowGeometry geometry() const = 0;
    // The overwrite question, shown over the chooser.
    virtual QuestionBoxI& questionBox() = 0;
};

} // namespace varnel
