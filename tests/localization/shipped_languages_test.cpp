// The shipped languages: the start language from a preferred list (the first with texts, else the
// nearest relative of one, else English), and the page language tag of the texts a language shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/shipped_languages.h"

namespace lull {
namespace {

using L = SystemLanguage;

TEST(ShippedLanguages, TheStartLanguageIsTheFirstWithTextsThenANearRelativeThenEnglish) {
  struct Case {
    std::vector<L> preferred;
    L want;
  };
  const Case cases[] = {
      {{L::Portuguese, L::German}, L::German},  // a later choice with texts beats a relative
      {{L::Portuguese}, L::Spanish},
      {{L::Norwegian, L::Swedish}, L::Swedish},
      {{L::Norwegian}, L::Danish},
      {{L::Ukrainian, L::Catalan}, L::Spanish},
      {{L::Chinese}, L::Chinese},  // shown as Traditional Chinese
      {{L::Ukrainian}, L::English},
      {{}, L::English},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseLanguage(c.preferred), c.want) << ToString(c.want);
}

TEST(ShippedLanguages, ThePageTagNamesTheLanguageTheTextsAreIn) {
  struct Case {
    L language;
    const char* tag;
  };
  const Case cases[] = {
      {L::German, "de"},
      {L::Japanese, "ja"},
      {L::ChineseSimplified, "zh-Hans"},
      {L::ChineseTraditional, "zh-Hant"},
      {L::Chinese, "zh-Hant"},
      {L::Portuguese, "en"},
      {L::Unknown, "en"},
  };
  for (const Case& c : cases) EXPECT_STREQ(LanguageTag(c.language), c.tag) << ToString(c.language);
}

}  // namespace
}  // namespace lull
