#include "window/DisplayCheck.h"
#include "window/VarnelFX.h"

#include <QApplication>

#include <exception>
#include <iostream>

// The program reads no argument of its own; Qt gets them untouched.
int main(int argc, char** argv)
{
    // Without a display Qt aborts with a core dump: say what is missing instead.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !varnel::DisplayCheck::xDisplayOpens()) {
        std::cerr << varnel::DisplayCheck::noDisplayMessage();
        return 1;
    }
    QApplication app(argc, argv);
    int code = 0;
    try {
        varnel::VarnelFX program;
        program.start();
        code = QApplication::exec();
    } catch (const std::exception& e) {
        std::cerr << "VarnelDoc: " << e.what() << '\n';
        return 1;
    }
    return code;
}
