/*
 * Turns raw bytes into text that a terminal shows as it stands, in one pass from left to right. At
 * each position a plain ASCII byte is copied, a whole UTF-8 character that printableSequence
 * accepts is copied, or a single byte goes through escaped. A rejected lead byte is escaped alone
 * and the scan resumes at the very next byte, so no input is dropped.
 */
#include "descriptor/printable.h"

#include <cstdio>

namespace {

std::string escaped(unsigned char byte) {
    switch (byte) {
        case '\t': return "\\t";
        case '\r': return "\\r";
        case '\n': return "\\n";
        case '\\': return "\\\\";
        case '"': return "\\\"";
        default: break;
    }
    // Holds the longest result exactly: four characters, such as \x1B for byte 27, and the
    // terminating null.
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

// The length of the well-formed UTF-8 sequence of a printable character that
// starts at i, or 0. C1 controls (U+0080 to U+009F) are not printable.
size_t printableSequence(const std::string& s, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = at(i);
    size_t length;
    unsigned min;
    unsigned code;
    // C0 and C1 could only begin overlong forms of ASCII, so they are no leads; min catches the
    // longer overlong forms below.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, min = 0x80, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, min = 0x800, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, min = 0x10000, code = lead & 0x07;
    else return 0;
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xE9.
        code = code << 6 | (at(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < min || code > 0x10FFFF || surrogate || code <= 0x9F) return 0;
    // Invisible characters that reorder or hide text are shown by number.
    const bool formatting = code == 0xFEFF || (code >= 0x200B && code <= 0x200F) ||
                            (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    return formatting ? 0 : length;
}

}  // namespace

std::string printable(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += static_cast<char>(c);
            ++i;
        } else if (const size_t n = c >= 0x80 ? printableSequence(bytes, i) : 0) {
            out.append(bytes, i, n);
            i += n;
        } else {
            out += escaped(c);
            ++i;
        }
    }
    return out;
}
