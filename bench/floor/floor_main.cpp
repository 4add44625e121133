#include "window/FirstFrame.h"

#include <QApplication>
#include <QMainWindow>

// The least any Qt program of this kind does before its first frame: an application object and
// a main window of the program's default client size, shown.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1184, 961);
    window.move(150, 150);
    window.show();
    varnel::FirstFrameQuit quit;
    return QApplication::exec();
}
