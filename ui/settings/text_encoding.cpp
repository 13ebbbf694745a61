// Byte-order marks and UTF-16 decoding of the settings file.
#include "text_encoding.h"

#include <cstdint>

namespace {

// Encodes code point p as one to four UTF-8 bytes, choosing the length by the 0x80, 0x800 and
// 0x10000 limits; the only caller passes at most 0x10FFFF.
void append_utf8(std::string *out, uint32_t p) {
    if (p < 0x80) {
        *out += static_cast<char>(p);
    } else if (p < 0x800) {
        *out += static_cast<char>(0xC0 | (p >> 6));
        *out += static_cast<char>(0x80 | (p & 0x3F));
    } else if (p < 0x10000) {
        *out += static_cast<char>(0xE0 | (p >> 12));
        *out += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (p & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (p >> 18));
        *out += static_cast<char>(0x80 | ((p >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (p & 0x3F));
    }
}

constexpr uint32_t kReplacement = 0xFFFD;

std::string utf16_to_utf8(const std::string &bytes, bool big_endian) {
    // Reads the bytes at i and i+1 as one 16-bit unit in the file's byte order; the loop bound
    // keeps i+1 inside.
    auto unit = [&](size_t i) {
        const uint32_t a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return big_endian ? (a << 8) | b : (b << 8) | a;
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    // Starting at 2 skips the mark; an odd last byte fails i + 1 < size and is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {  // after the mark
        const uint32_t u = unit(i);
        // A high surrogate pairs only with a following low one, e.g. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(&out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Any surrogate left unpaired, high or low, becomes U+FFFD.
        append_utf8(&out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    return out;
}

bool starts_with(const std::string &bytes, const char *mark, size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
}

} // namespace

std::string settings_text_as_utf8(const std::string &bytes) {
    if (starts_with(bytes, "\xFF\xFE", 2)) return utf16_to_utf8(bytes, false);
    if (starts_with(bytes, "\xFE\xFF", 2)) return utf16_to_utf8(bytes, true);
    // A UTF-8 mark is only cut off; the remaining bytes are not checked.
    if (starts_with(bytes, "\xEF\xBB\xBF", 3)) return bytes.substr(3);
    return bytes;
}
