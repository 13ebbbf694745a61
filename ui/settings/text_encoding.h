// The encodings a settings file may arrive in: UTF-8, with or without a byte-order mark,
// and UTF-16 with one (older Windows editors save "Unicode" text that way).
#pragma once

#include <string>

// The file's text as UTF-8 without a byte-order mark: UTF-16 LE or BE (told by their mark)
// is decoded, an unpaired surrogate becomes U+FFFD and an odd last byte is dropped; any
// other file is taken as it is, after a UTF-8 mark.
std::string settings_text_as_utf8(const std::string &bytes);
