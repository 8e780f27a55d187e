// A text with a number in it, in the plural form the language's CLDR rule gives that number. A
// counted text is a family of string ids, one per form the language uses: the base id with the
// suffix "_one", "_few", "_many", "_other" (CLDR's category names); each text's "#" becomes the
// number. A form the file lacks falls back to "_other", so a language with fewer forms needs
// fewer lines.
//
// Public surface: CountedText(manager, baseId, n, out), CountedTextId(language, baseId, n, buffer).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/scene/device.h"

namespace lull {

class LocalizationManager;

// The string id of `baseId`'s form for `n` in `language` ("id_minutes_count_few"), written into
// `buffer`; ids longer than the buffer are cut (the shipped ones are far shorter).
std::string_view CountedTextId(SystemLanguage language, std::string_view baseId, long long n,
                               std::array<char, 64>& buffer);

// `out` ← the form of `baseId` for `n` in the manager's language with "#" replaced by `n`; the
// "_other" form where the file has none for that category. Reuses `out`'s storage.
void CountedText(LocalizationManager& manager, std::string_view baseId, long long n, std::string& out);

}  // namespace lull
