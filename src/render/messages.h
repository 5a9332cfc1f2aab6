#pragma once

#include <string>

// Writes "quorl-render: text" and a line break to standard error.
void message(const std::string& text);

// The same, for a failure: returns status 2.
int failWith(const std::string& text);

// Writes text to standard output; status 0, or 2 when it could not be
// written (then said on standard error).
int say(const std::string& text);

// The status to exit with once everything is written: 2 if standard output
// or standard error failed on the way, status otherwise.
int finalStatus(int status);
