#pragma once

#include <cstdio>
#include <string>

// Writes the in-memory window as an 8-bit RGB PNG, top row first.
bool writePng(std::FILE* out);

// Writes the PNG to path without ever leaving a partial file there: it goes
// to a temporary file beside it, renamed into place once complete. On
// failure, error says why.
bool writePngFile(const std::string& path, std::string& error);
