#pragma once

#include <cstdio>
#include <string>

// The renderer reads its descriptor once, so a pipe or standard input ("-")
// serves as well as a file; only so much of it is read.
inline constexpr long long MAX_INPUT_BYTES = 1LL << 30;
inline constexpr const char* MAX_INPUT_TEXT = "1 GiB";

// Opens a descriptor for reading; on failure, error says why. A folder is
// refused at once ("Is a directory") rather than read as empty.
std::FILE* openInput(const std::string& path, std::string& error);

// A file that can be read twice: file itself if it can be rewound,
// otherwise (a pipe, standard input) a temporary copy of up to limit + 1
// bytes of it; nullptr with error on failure.
std::FILE* rereadable(std::FILE* file, long long limit, std::string& error);

// Closes what openInput opened (never standard input).
void closeInput(std::FILE* file);

// The name a message gives the descriptor.
std::string inputName(const std::string& path);
