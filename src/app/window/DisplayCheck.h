#pragma once

#include <string>

namespace varnel::DisplayCheck {

// Whether an X display opens (DISPLAY set and a server answering there). Qt would abort with a
// core dump where none opens; the program asks first.
bool xDisplayOpens();
// Why the program cannot start without one, and how to start it.
std::string noDisplayMessage();

} // namespace varnel::DisplayCheck
