// The library makes a key of a character's UTF-8 bytes without checking them: ED A0 80
// became the surrogate U+D800, which a field took as a typed character, and reading the
// field's text back then ended the console with an exception (the library's conversion to
// multibyte fails on a surrogate and builds its string from a null pointer). This reading,
// which replaces the library's as the key wait does (app/input/library_replacements.h),
// makes bytes that are no well-formed character the replacement character.
#include <final/final.h>

#include <string>

#include "data/visible_characters.h"

namespace finalcut {

FKey FKeyboard::UTF8decode(const std::string& utf8) const { return FKey(utf8Character(utf8)); }

}  // namespace finalcut
