#pragma once

#include <string>
#include <vector>

#include "canvas/quantize.h"

// Decodes a PNG into RGB pixels, bottom row first as the frame buffer holds
// them; empty when the bytes are no PNG.
std::vector<Rgb8> decodePng(const std::string& bytes, int& width, int& height);
