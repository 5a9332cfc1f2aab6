#pragma once

#include <cstddef>

// Writes all of data to fd, however many calls that takes; written counts
// the bytes that went, also when it fails. 0, or errno (ENOSPC for a write
// that took nothing and named no error).
int writeAll(int fd, const char* data, std::size_t size, std::size_t& written);
