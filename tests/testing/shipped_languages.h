// The eleven languages the program ships a file for, in the order the tests walk them.
#pragma once

#include "platform/scene/device.h"

namespace lull::testing {

inline constexpr SystemLanguage kShippedLanguages[] = {
    SystemLanguage::English,
    SystemLanguage::German,
    SystemLanguage::French,
    SystemLanguage::Spanish,
    SystemLanguage::Italian,
    SystemLanguage::Danish,
    SystemLanguage::Swedish,
    SystemLanguage::Russian,
    SystemLanguage::Japanese,
    SystemLanguage::ChineseSimplified,
    SystemLanguage::ChineseTraditional,
};

}  // namespace lull::testing
