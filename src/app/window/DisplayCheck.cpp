/*
 * Tests whether an X display can be opened and words the message for when it cannot.
 */
#include "window/DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace varnel::DisplayCheck {

bool xDisplayOpens()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, so the error code decides, and a failed
    // connection still needs disconnecting to free it.
    const bool opens = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return opens;
}

std::string noDisplayMessage()
{
    const char* display = std::getenv("DISPLAY");
    std::string text = "VarnelDoc needs a graphical session, and no X display could be opened";
    // An empty DISPLAY is reported as not set.
    text += display && *display ? std::string(" at DISPLAY=") + display : std::string(" (DISPLAY is not set)");
    text += ".\nStart it from a desktop session, or without one run it under a virtual display:\n"
            "    xvfb-run -a ./run.sh\n"
            "(tools/install-packages.sh installs xvfb).\n";
    return text;
}

} // namespace varnel::DisplayCheck
