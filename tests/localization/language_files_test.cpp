// Checks the eleven shipped language files the way the string table reads them: only "string"
// elements and comments under the root, ids from the "id" attribute, texts trimmed line by line.
// Parsed here with pugixml directly so the check does not depend on the loader under test.

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/string_ids.h"

namespace {

namespace ids = lull::ids;

constexpr std::string_view kWordJoiner = "\u2060";

struct LanguageFile {
  const char* name;    // file name in the assets folder
  bool alternateFont;  // expected value of id_use_alternate_font
  bool spacedUnits;    // units follow the number after a space ("6.23 cm")
};

void PrintTo(const LanguageFile& file, std::ostream* os) { *os << file.name; }

constexpr LanguageFile kLanguages[] = {
    {"english.xml", false, true},
    {"danish.xml", false, true},
    {"french.xml", false, true},
    {"german.xml", false, true},
    {"italian.xml", false, true},
    {"japanese.xml", true, false},
    {"russian.xml", false, true},
    {"spanish.xml", false, true},
    {"swedish.xml", false, true},
    {"chinese_simplified.xml", true, false},
    {"chinese_traditional.xml", true, false},
};

// --- UTF-8 ------------------------------------------------------------------------------------

// Code points as utf8proc decodes them; empty for a text that is not valid UTF-8 (an overlong
// form, a surrogate, a truncated sequence).
std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  for (size_t i = 0; i < s.size();) {
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(p + i, static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
    if (n <= 0) return {};
    out.push_back(static_cast<char32_t>(cp));
    i += static_cast<size_t>(n);
  }
  return out;
}

bool IsValidUtf8(std::string_view s) { return s.empty() || !CodePoints(s).empty(); }

// Unicode white space, from the character database: the space, line and paragraph separators,
// and the controls the bidirectional algorithm counts as separators or white space (tab to
// carriage return, NEL; also U+001C..U+001F, which XML does not allow in a file).
bool IsWhiteSpace(char32_t c) {
  const utf8proc_property_t* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(c));
  switch (p->category) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return true;
    case UTF8PROC_CATEGORY_CC:
      return p->bidi_class == UTF8PROC_BIDI_CLASS_B || p->bidi_class == UTF8PROC_BIDI_CLASS_S ||
             p->bidi_class == UTF8PROC_BIDI_CLASS_WS;
    default:
      return false;
  }
}

// `s` without the white space at either end.
std::string Trim(std::string_view s) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  size_t from = s.size(), to = 0;
  for (size_t i = 0; i < s.size();) {
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(p + i, static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
    if (n <= 0) return std::string(s);  // reported by the validity check
    if (!IsWhiteSpace(static_cast<char32_t>(cp))) {
      from = std::min(from, i);
      to = i + static_cast<size_t>(n);
    }
    i += static_cast<size_t>(n);
  }
  return from < to ? std::string(s.substr(from, to - from)) : std::string();
}

// What the table stores for an entry: every line trimmed, lines joined by one line feed, and the
// whole trimmed again.
std::string NormalizeText(std::string_view source) {
  std::string result;
  size_t start = 0;
  while (true) {
    const size_t nl = source.find('\n', start);
    const std::string_view line =
        source.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!result.empty()) result += '\n';
    result += Trim(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return Trim(result);
}

// Width on a phone screen in Latin-letter columns: CJK ideographs, kana, Hangul and full-width
// forms take two, the zero-width joiner none.
int DisplayColumns(std::string_view line) {
  int columns = 0;
  for (char32_t c : CodePoints(line)) {
    if (c == 0x2060) continue;
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6);
    columns += wide ? 2 : 1;
  }
  return columns;
}

// --- Reading a file as the string table does ----------------------------------------------------

struct Entry {
  std::string id;
  std::string text;  // normalized
};

struct ReadFile {
  std::string bytes;
  pugi::xml_parse_result parse;
  std::vector<Entry> entries;
  std::vector<std::string> unexpectedNodes;  // root children that are neither entries nor comments
};

void AppendTextContent(const pugi::xml_node& node, std::string& out) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (child.type() == pugi::node_element) {
      AppendTextContent(child, out);
    }
  }
}

std::string DescribeNode(const pugi::xml_node& node) {
  switch (node.type()) {
    case pugi::node_element:
      return std::string("element <") + node.name() + ">";
    case pugi::node_pcdata:
      return std::string("loose text \"") + node.value() + "\"";
    case pugi::node_cdata:
      return std::string("CDATA section \"") + node.value() + "\"";
    case pugi::node_pi:
      return std::string("processing instruction <?") + node.name() + "?>";
    default:
      return "node of type " + std::to_string(static_cast<int>(node.type()));
  }
}

std::filesystem::path AssetsDir() {
  const char* dir = std::getenv("LULL_ASSETS_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path();
}

ReadFile Read(const std::filesystem::path& path) {
  ReadFile file;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  file.bytes = buffer.str();

  pugi::xml_document doc;
  // Comments and processing instructions are kept so that a stray one inside the root is seen;
  // blank text between elements is dropped, as the reader does.
  file.parse = doc.load_buffer(file.bytes.data(), file.bytes.size(),
                               pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration,
                               pugi::encoding_utf8);
  if (!file.parse) return file;

  for (pugi::xml_node top : doc.children()) {
    for (pugi::xml_node node : top.children()) {
      if (node.type() == pugi::node_element && std::string_view(node.name()) == "string") {
        Entry entry;
        for (pugi::xml_attribute a : node.attributes()) {
          if (std::string_view(a.name()) == "id") {
            entry.id = a.value();
            break;
          }
        }
        std::string raw;
        AppendTextContent(node, raw);
        entry.text = NormalizeText(raw);
        file.entries.push_back(std::move(entry));
      } else if (node.type() != pugi::node_comment) {
        file.unexpectedNodes.push_back(DescribeNode(node));
      }
    }
  }
  return file;
}

// Every form of every counted text ("id_minutes_count_one" ...).
const std::vector<std::string>& CountedForms() {
  static const std::vector<std::string> forms = [] {
    std::vector<std::string> out;
    for (const char* base : ids::kCountedIds)
      for (const char* suffix : ids::kPluralSuffixes) out.push_back(std::string(base) + suffix);
    return out;
  }();
  return forms;
}

std::vector<const char*> AllIds() {
  std::vector<const char*> all(ids::kSystemIds.begin(), ids::kSystemIds.end());
  all.insert(all.end(), ids::kAppIds.begin(), ids::kAppIds.end());
  for (const std::string& form : CountedForms()) all.push_back(form.c_str());
  return all;
}

// --- The per-file checks -------------------------------------------------------------------------

class LanguageFileTest : public ::testing::TestWithParam<LanguageFile> {
 protected:
  void SetUp() override {
    const std::filesystem::path dir = AssetsDir();
    ASSERT_FALSE(dir.empty()) << "LULL_ASSETS_DIR is not set";
    path_ = dir / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_regular_file(path_)) << path_ << " does not exist";
    file_ = Read(path_);
    ASSERT_TRUE(file_.parse) << GetParam().name << ": " << file_.parse.description() << " at byte "
                             << file_.parse.offset;
    for (const Entry& e : file_.entries) texts_.try_emplace(e.id, e.text);  // first one wins
  }

  // The text a lookup of `id` yields, or nullptr where the lookup would miss.
  const std::string* Text(std::string_view id) const {
    const auto it = texts_.find(std::string(id));
    return it == texts_.end() ? nullptr : &it->second;
  }

  std::filesystem::path path_;
  ReadFile file_;
  std::map<std::string, std::string> texts_;
};

TEST_P(LanguageFileTest, IsAWellFormedTableOfUniqueIds) {
  const char* name = GetParam().name;
  EXPECT_TRUE(IsValidUtf8(file_.bytes)) << name << " is not valid UTF-8";

  // Any other node under the root is reported as a load error and suppresses the load-complete
  // event, so the menu would never pick up the difficulty name and minutes word.
  for (const std::string& node : file_.unexpectedNodes)
    ADD_FAILURE() << name << ": unexpected " << node << " under the root";

  std::set<std::string> seen;
  for (const Entry& e : file_.entries) {
    EXPECT_FALSE(e.id.empty()) << name << ": a string element has no id (text \"" << e.text << "\")";
    EXPECT_TRUE(seen.insert(e.id).second) << name << ": id \"" << e.id << "\" appears twice";
  }
}

TEST_P(LanguageFileTest, HoldsEveryIdWithAText) {
  const char* name = GetParam().name;
  for (const char* id : AllIds()) {
    const std::string* text = Text(id);
    if (!text) {
      ADD_FAILURE() << name << ": id \"" << id << "\" is missing";
      continue;
    }
    // An empty text, or one equal to its own id, counts as missing to a localized element.
    EXPECT_FALSE(text->empty()) << name << ": id \"" << id << "\" has no text";
    EXPECT_NE(*text, id) << name << ": id \"" << id << "\" holds its own id as text";
  }

  // An id the code does not know is a typo or a leftover: no element can ever show it.
  const std::vector<const char*> all = AllIds();
  const std::set<std::string> known(all.begin(), all.end());
  for (const Entry& e : file_.entries)
    EXPECT_TRUE(known.count(e.id)) << name << ": id \"" << e.id << "\" is not in string_ids.h";
}

TEST_P(LanguageFileTest, SetsTheAlternateFontOnlyForCjk) {
  const std::string* flag = Text(ids::kUseAlternateFont);
  ASSERT_NE(flag, nullptr) << GetParam().name;
  // Only the exact lower-case "true" switches the font; anything else reads as false.
  EXPECT_EQ(*flag, GetParam().alternateFont ? "true" : "false") << GetParam().name;
}

TEST_P(LanguageFileTest, UnitsKeepTheirSpaceAfterTrimming) {
  const char* name = GetParam().name;
  const std::string spaced = std::string(kWordJoiner) + " ";
  for (const char* id : ids::kUnitIds) {
    const std::string* text = Text(id);
    if (!text) continue;  // reported by HoldsEveryIdWithText
    const std::string_view t = *text;
    if (GetParam().spacedUnits) {
      // A plain leading space would be trimmed away on reading and the value would run into
      // the unit ("6.23cm"); the joiner in front protects it.
      ASSERT_TRUE(t.starts_with(spaced)) << name << ": \"" << id << "\" must start with U+2060 and a space, is \"" << t
                                         << "\"";
      const std::vector<char32_t> unit = CodePoints(t.substr(spaced.size()));
      ASSERT_FALSE(unit.empty()) << name << ": \"" << id << "\" has no unit after the space";
      EXPECT_FALSE(IsWhiteSpace(unit.front())) << name << ": \"" << id << "\" has two spaces";
    } else {
      const std::vector<char32_t> unit = CodePoints(t);
      ASSERT_FALSE(unit.empty());
      EXPECT_NE(unit.front(), U'\u2060') << name << ": \"" << id << "\" should follow the number directly";
    }
  }
}

TEST_P(LanguageFileTest, OnlyTheTemplatesHaveThePlaceholder) {
  // Every "#" of a template is replaced: the hint's by the length ("10 minutes"), the diary's by the
  // fortnight's minutes and by where the export went. A template without one would never say it,
  // and a "#" anywhere else would show as a literal.
  const char* name = GetParam().name;
  std::set<std::string_view> templates{ids::kDurationHint, ids::kDiarySteady};
  for (const std::string& form : CountedForms()) templates.insert(form);
  for (const Entry& e : file_.entries) {
    const auto hashes = std::count(e.text.begin(), e.text.end(), '#');
    EXPECT_EQ(hashes, templates.count(e.id) ? 1 : 0) << name << ": \"" << e.id << "\" = \"" << e.text << "\"";
    // The week's words name both figures, once each, in the language's order.
    auto count = [&](std::string_view what) {
      size_t n = 0;
      for (size_t at = e.text.find(what); at != std::string::npos; at = e.text.find(what, at + 1)) ++n;
      return n;
    };
    const size_t expected = e.id == ids::kGoalWeek ? 1 : 0;
    EXPECT_EQ(count("{done}"), expected) << name << ": \"" << e.id << "\" = \"" << e.text << "\"";
    EXPECT_EQ(count("{goal}"), expected) << name << ": \"" << e.id << "\" = \"" << e.text << "\"";
  }
  // The export's answers name the folder and the file once each; the download only the file.
  struct Named {
    const char* id;
    int folders, files;
  };
  for (const Named& n : {Named{ids::kDiarySavedIn, 1, 1}, Named{ids::kDiaryDownloaded, 0, 1}}) {
    const std::string* text = Text(n.id);
    if (!text) continue;  // reported by HoldsEveryIdWithAText
    auto count = [&](std::string_view token) {
      int c = 0;
      for (size_t at = text->find(token); at != std::string::npos; at = text->find(token, at + 1)) ++c;
      return c;
    };
    EXPECT_EQ(count("{folder}"), n.folders) << name << ": " << n.id << " = \"" << *text << "\"";
    EXPECT_EQ(count("{file}"), n.files) << name << ": " << n.id << " = \"" << *text << "\"";
  }
}

// One word for each thing: the language's glossary (glossary/<language>.md beside the files) lists
// the word to use for each thing and, in its last column, the words that must not stand for it;
// none of those appears in any text of the file.
TEST_P(LanguageFileTest, UsesTheGlossarysWordsOnly) {
  const char* name = GetParam().name;
  std::string stem(name);
  stem.resize(stem.size() - 4);  // ".xml"
  std::ifstream in(AssetsDir() / "glossary" / (stem + ".md"));
  ASSERT_TRUE(in) << "no glossary for " << name;
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    // | thing | word | not, not |
    if (line.rfind("| ", 0) != 0 || line.find("---") != std::string::npos || line.rfind("| thing", 0) == 0) continue;
    const size_t last = line.rfind('|', line.size() - 2);
    ASSERT_NE(last, std::string::npos) << line;
    std::stringstream avoid(line.substr(last + 1, line.size() - last - 2));
    ++rows;
    for (std::string word; std::getline(avoid, word, ',');) {
      word.erase(0, word.find_first_not_of(' '));
      word.erase(word.find_last_not_of(' ') + 1);
      if (word.empty()) continue;
      for (const Entry& e : file_.entries)
        EXPECT_EQ(e.text.find(word), std::string::npos)
            << name << ": \"" << e.id << "\" says \"" << word << "\" (the glossary's word is in: " << line << ")";
    }
  }
  EXPECT_GT(rows, 5) << "the glossary names the main things";
}

// Titles, buttons, captions and preset names sit on one short line of the phone-width menu;
// every other text is a sentence on a line of its own.
constexpr const char* kShortLabels[] = {
    ids::kExerciseTitle,   ids::kDifficulty,       ids::kDifficultyEasy, ids::kDifficultyMedium,
    ids::kDifficultyHard,  ids::kDuration,         ids::kMinutes,        ids::kInstructions,
    ids::kShowStats,       ids::kOverlayTitle,     ids::kTimeStat,       ids::kSize,
    ids::kStatsTitle,      ids::kLastResult,       ids::kNumberOfPauses, ids::kTotalTime,
    ids::kLongestTime,     ids::kTotalSize,        ids::kLargestSize,    ids::kClearSettings,
    ids::kNewsletterTitle, ids::kNewsletterSignUp, ids::kOpenManual,     ids::kNextScene,
    ids::kMinSpeed,        ids::kMaxSpeed,         ids::kLiftTimeout,    ids::kTuningToggle,
    ids::kMoreSettings,    ids::kMoreSettingsBack,
};
constexpr int kShortLabelColumns = 24;
constexpr int kLineColumns = 64;

TEST_P(LanguageFileTest, TextsFitAPhoneWidthMenu) {
  const char* name = GetParam().name;
  const std::set<std::string_view> shortLabels(std::begin(kShortLabels), std::end(kShortLabels));
  for (const Entry& e : file_.entries) {
    const int limit = shortLabels.count(e.id) ? kShortLabelColumns : kLineColumns;
    std::string_view rest = e.text;
    while (true) {
      const size_t nl = rest.find('\n');
      const std::string_view line = rest.substr(0, nl);
      EXPECT_LE(DisplayColumns(line), limit) << name << ": \"" << e.id << "\" = \"" << line << "\"";
      if (nl == std::string_view::npos) break;
      rest.remove_prefix(nl + 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageFileTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageFile>& info) {
                           std::string stem = info.param.name;
                           return stem.substr(0, stem.find('.'));
                         });

// --- The id lists themselves --------------------------------------------------------------------

TEST(StringIdLists, AreDisjointAndWellFormed) {
  std::set<std::string_view> seen;
  for (const char* id : AllIds()) {
    const std::string_view v = id;
    EXPECT_TRUE(seen.insert(v).second) << "\"" << v << "\" is listed twice";
    EXPECT_TRUE(v.starts_with("id_")) << "\"" << v << "\" lacks the id_ prefix";
    EXPECT_EQ(v.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string_view::npos)
        << "\"" << v << "\" is not lower snake case";
  }
  for (const char* unit : ids::kUnitIds) EXPECT_TRUE(seen.count(unit)) << "unit \"" << unit << "\" is in neither list";
}

// The trimming the checks above rely on must match the reader's: indentation and carriage
// returns go, inner blank lines stay, and a word joiner is not white space.
TEST(TextNormalization, MatchesTheReader) {
  struct Case {
    std::string_view raw;
    std::string_view text;
  } const cases[] = {
      {"  Hello   \r\n   world  ", "Hello\nworld"},
      {"\n\n  a\n\n  b\n\n", "a\n\nb"},
      {" \t\u00a0\u3000 ", ""},
      {" cm", "cm"},
      {"\u2060 cm", "\u2060 cm"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeText(c.raw), c.text) << "raw \"" << c.raw << "\"";
}

}  // namespace
