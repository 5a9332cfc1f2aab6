#pragma once

#include <cstdio>
#include <string>

// Writes the in-memory window as an 8-bit RGB PNG, top row first; false
// when writing failed.
bool writePng(std::FILE* out);

// Writes rows of 8-bit RGB, the top row first, as a PNG; false when
// writing failed.
bool writePngRows(std::FILE* out, int width, int height, const unsigned char* rgb);

// Whether path may hold a PNG; false with why not (its extension names
// another image type).
bool pngName(const std::string& path, std::string& why);
