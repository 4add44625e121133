#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace varnel {

class FX_VarnelFX;

// Where the program's controls are on the screen, for a script that drives the program from the
// outside with real pointer and key events and must find its controls without guessing. Only
// while the environment variable names a file does this object exist: otherwise no refresh, event
// or window pays anything for it.
//
// After each whole-window refresh and each wheel turn (which pans with no refresh), and whenever
// a window, a menu or an open list shows, hides, moves or resizes, the file is written anew (a
// temporary beside it renamed over it, so a reader never sees half a file). One line per element
// shown, in tree order, tab-separated:
//     name  code  level  x  y  width  height
// in screen pixels. Elements are the window's element tree (panels, bars, their controls, the
// console's and the chooser's controls, the scroll bars), each book panel's "Canvas" and the
// pages it shows ("Page 1", ...), the menu bar's titles, then what is open on top: the rows of a
// shown list or open combo list, the items of an open menu and the buttons of a question box, each
// named by its text. A name may repeat: what opened last is written last.
//
// Ownership: the main window owns it and outlives it; it reads the window at each write.
class GeometryFile final : public QObject {
public:
    static constexpr const char* variable = "VARNEL_GEOMETRY_FILE";

    struct Line {
        QString name;
        int32_t code = 0;
        int32_t level = 0;
        QRect rect;
    };

    // None while the variable is unset or empty.
    static std::unique_ptr<GeometryFile> fromEnvironment(FX_VarnelFX& window);
    GeometryFile(FX_VarnelFX& window, QString path);
    ~GeometryFile() override;

    const QString& path() const { return path_; }
    // One write once the events already queued (the layouts a refresh asked for) have run;
    // requests made meanwhile share it.
    void schedule();
    // The file written now. False when it could not be: the first failure logs E123, the later
    // ones only answer false; the program goes on either way.
    bool write();
    // What a write puts into the file.
    std::vector<Line> lines() const;
    // One line of the file, its line end included; tabs and line breaks in the name become blanks.
    static QString lineText(const Line& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FX_VarnelFX& window_;
    QString path_;
    bool pending_ = false;
    bool failed_ = false;
};

} // namespace varnel
