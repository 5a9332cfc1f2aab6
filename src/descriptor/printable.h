#pragma once

#include <string>

// Bytes from a file made safe to show on a terminal: printable ASCII and
// well-formed UTF-8 stay as they are; control characters (escape sequences
// among them), malformed UTF-8 and the backslash and double quote are
// written as C escapes.
std::string printable(const std::string& bytes);
