// Counted texts and dates in the shipped languages: the plural form CLDR's rule picks for a number
// (Russian's three, French's 0 and 1 alike, none in Japanese) read from the real language files,
// and a session's date and time written by each language's own CLDR patterns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "localization/cldr_date.h"
#include "localization/cldr_locale.h"
#include "localization/counted_text.h"
#include "localization/localization_manager.h"
#include "localization_test_support.h"

namespace lull {
namespace {

using testing::MakeEngine;

struct Counted {
  SystemLanguage language;
  long long n;
  const char* minutes;  // id_minutes_count's form for n
};

TEST(CldrTexts, CountedTextsTakeTheFormTheLanguagesRuleGives) {
  const Counted cases[] = {
      {SystemLanguage::English, 1, "1 minute"},         {SystemLanguage::English, 0, "0 minutes"},
      {SystemLanguage::English, 21, "21 minutes"},      {SystemLanguage::French, 0, "0 minute"},
      {SystemLanguage::French, 1, "1 minute"},          {SystemLanguage::French, 2, "2 minutes"},
      {SystemLanguage::German, 1, "1 Minute"},          {SystemLanguage::German, 30, "30 Minuten"},
      {SystemLanguage::Russian, 1, "1 минута"},         {SystemLanguage::Russian, 2, "2 минуты"},
      {SystemLanguage::Russian, 4, "4 минуты"},         {SystemLanguage::Russian, 5, "5 минут"},
      {SystemLanguage::Russian, 11, "11 минут"},        {SystemLanguage::Russian, 12, "12 минут"},
      {SystemLanguage::Russian, 21, "21 минута"},       {SystemLanguage::Russian, 22, "22 минуты"},
      {SystemLanguage::Russian, 111, "111 минут"},      {SystemLanguage::Japanese, 1, "1分"},
      {SystemLanguage::ChineseTraditional, 2, "2分鐘"},
  };
  const char* assets = std::getenv("LULL_ASSETS_DIR");
  ASSERT_NE(assets, nullptr) << "LULL_ASSETS_DIR is not set";
  for (const Counted& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.language)) + " " + std::to_string(c.n));
    auto engine = MakeEngine(assets, c.language);
    auto& manager = engine->CreateEmptyScene().CreateObject("Localization").AddComponent<LocalizationManager>();
    engine->ActivateScene();
    engine->Frame(1.f / 60);
    engine->Frame(1.f / 60);
    std::string out;
    CountedText(manager, "id_minutes_count", c.n, out);
    EXPECT_EQ(out, c.minutes);
    EXPECT_TRUE(engine->log().lines().empty() ||
                engine->log().lines().back().line.find("Didn't find") == std::string::npos)
        << "every form the rule gives is in the file";
  }
}

TEST(CldrTexts, AFormTheFileLacksReadsAsOther) {
  // A file written for two forms still counts right in a language with three.
  auto engine = MakeEngine("", SystemLanguage::Russian);
  auto& manager = engine->CreateEmptyScene().CreateObject("Localization").AddComponent<LocalizationManager>();
  engine->ActivateScene();  // the language is chosen at load; there is no file to read here
  engine->Frame(1.f / 60);
  ASSERT_EQ(manager.language(), SystemLanguage::Russian);
  manager.Clear();
  manager.AddString("id_n_one", "# one");
  manager.AddString("id_n_other", "# other");
  std::string out;
  CountedText(manager, "id_n", 21, out);
  EXPECT_EQ(out, "21 one");
  CountedText(manager, "id_n", 5, out);
  EXPECT_EQ(out, "5 other");
}

struct Dated {
  SystemLanguage language;
  const char* monthDay;
  const char* time;
};

TEST(CldrTexts, DatesFollowTheLanguagesOwnPatterns) {
  LocalDate d;  // Monday 4 January 2027, 15:05
  d.year = 2027, d.month = 1, d.day = 4, d.weekday = 1, d.hour = 15, d.minute = 5;
  const Dated cases[] = {
      {SystemLanguage::English, "Mon, Jan 4", "3:05 PM"},         {SystemLanguage::German, "Mo., 4. Jan.", "15:05"},
      {SystemLanguage::French, "lun. 4 janv.", "15:05"},          {SystemLanguage::Russian, "пн, 4 янв.", "15:05"},
      {SystemLanguage::Danish, "man. 4. jan.", "15.05"},          {SystemLanguage::Japanese, "1月4日(月)", "15:05"},
      {SystemLanguage::ChineseSimplified, "1月4日周一", "15:05"},
  };
  for (const Dated& c : cases) {
    SCOPED_TRACE(ToString(c.language));
    const cldr::LocaleData& locale = cldr::LocaleFor(c.language);
    std::string md, tm;
    cldr::FormatMonthDay(locale, d, md);
    cldr::FormatTimeOfDay(locale, d, tm);
    EXPECT_EQ(md, c.monthDay);
    EXPECT_EQ(tm, c.time);
  }
  // Midnight and noon on a twelve-hour clock.
  const cldr::LocaleData& en = cldr::LocaleFor(SystemLanguage::English);
  std::string out;
  d.hour = 0;
  cldr::FormatTimeOfDay(en, d, out);
  EXPECT_EQ(out, "12:05 AM");
  out.clear();
  d.hour = 12;
  cldr::FormatTimeOfDay(en, d, out);
  EXPECT_EQ(out, "12:05 PM");
}

}  // namespace
}  // namespace lull
