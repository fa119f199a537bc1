// Linked only into the test build of the program that whole-program tests start: their messages
// go to the file KNITTERM_MESSAGE_LOG names instead of waiting for a touch. The shipped program
// has no such switch.
#include "platform/MessageBox.h"

namespace {
const bool kLogInstalled = [] {
    MessageBox::setLogFile(qEnvironmentVariable("KNITTERM_MESSAGE_LOG"));
    return true;
}();
} // namespace
