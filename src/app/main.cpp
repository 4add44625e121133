#include "window/DisplayCheck.h"
#include "window/VarnelFX.h"

#include <QApplication>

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
    return varnel::runVarnelFX();
}
