// The string table: language choice, the asynchronous read of the language file, how its entries
// are read and trimmed, the errors a load gathers, refused files, and the singleton.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/localization_manager.h"
#include "localization/ui_localizer.h"
#include "localization_test_support.h"
#include "tests/testing/allocation_counter.h"
#include "platform/scene/inspector.h"
#include "platform/text/xml_document.h"
#include "platform/ui/text.h"

namespace lull {
namespace {

using testing::CountingLayout;
using testing::FindEntry;
using testing::LanguageFile;
using testing::MakeEngine;
using testing::TempAssets;

// Simulated seconds for one frame. These tests count frames, not elapsed time, so no test has to
// wait on a real clock.
constexpr float kFrame = 1.f / 60;

// A scene holding a manager and a counting layout, over a temporary shipped folder.
struct Harness {
  // The components are added but the scene is not activated yet, so no read has begun when the
  // constructor returns. Tests use that gap to write files and pre-fill fields; a language file
  // has to be on disk before Load() runs.
  explicit Harness(SystemLanguage language = SystemLanguage::English) {
    engine = MakeEngine(assets.root(), language);
    Scene& s = engine->CreateEmptyScene();
    manager = &s.CreateObject("Localization").AddComponent<LocalizationManager>();
    layout = &s.CreateObject("Layout").AddComponent<CountingLayout>();
    // The listener holds a pointer to this harness, so a harness has to stay where it was built
    // and must not be copied or moved.
    manager->onLoadComplete.AddListener([this] { ++events; });
  }
  // Load (the read starts), then one frame (the read completes and is parsed).
  void Load() {
    // Failures surface within the same single frame as successes, which is why tests check
    // reports() straight after Load() without polling.
    engine->ActivateScene();
    engine->Frame(kFrame);
  }
  const std::vector<CrashReporter::Report>& reports() { return engine->crashReporter().reports(); }

  // Members are destroyed in reverse order of declaration, so keeping this above `engine` means
  // the folder still exists while the engine shuts down.
  TempAssets assets;  // outlives the engine
  std::unique_ptr<Engine> engine;
  // Owned by its scene object, not by the harness. Once a test destroys that object the pointer
  // dangles, and only `layout`, `events` and the engine may be used.
  LocalizationManager* manager = nullptr;
  CountingLayout* layout = nullptr;
  // Counts onLoadComplete. It reaches 1 only for a load without errors: a table that loaded with
  // unknown nodes still leaves it at 0.
  int events = 0;
};

// --- language choice and the read ------------------------------------------------------------

TEST(LocalizationLanguage, DeviceLanguagePicksTheFileAndTheLanguage) {
  struct Case {
    SystemLanguage device;
    const char* file;
    SystemLanguage language;
  };
  // A device language without a file of its own falls back to English in both respects: Portuguese
  // reads english.xml and language() also says English. Plain Chinese differs, since it borrows
  // the traditional file but language() stays Chinese.
  const Case cases[] = {
      {SystemLanguage::Portuguese, "english.xml", SystemLanguage::English},
      {SystemLanguage::Unknown, "english.xml", SystemLanguage::English},
      {SystemLanguage::English, "english.xml", SystemLanguage::English},
      {SystemLanguage::Chinese, "chinese_traditional.xml", SystemLanguage::Chinese},
      {SystemLanguage::ChineseTraditional, "chinese_traditional.xml", SystemLanguage::ChineseTraditional},
      {SystemLanguage::ChineseSimplified, "chinese_simplified.xml", SystemLanguage::ChineseSimplified},
      {SystemLanguage::Danish, "danish.xml", SystemLanguage::Danish},
      {SystemLanguage::French, "french.xml", SystemLanguage::French},
      {SystemLanguage::German, "german.xml", SystemLanguage::German},
      {SystemLanguage::Italian, "italian.xml", SystemLanguage::Italian},
      {SystemLanguage::Japanese, "japanese.xml", SystemLanguage::Japanese},
      {SystemLanguage::Russian, "russian.xml", SystemLanguage::Russian},
      {SystemLanguage::Spanish, "spanish.xml", SystemLanguage::Spanish},
      {SystemLanguage::Swedish, "swedish.xml", SystemLanguage::Swedish},
  };
  const char* files[] = {"english.xml",
                         "chinese_traditional.xml",
                         "chinese_simplified.xml",
                         "danish.xml",
                         "french.xml",
                         "german.xml",
                         "italian.xml",
                         "japanese.xml",
                         "russian.xml",
                         "spanish.xml",
                         "swedish.xml"};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.device));
    Harness h(c.device);
    // Each file stores its own name under the id "file", so the lookup below proves which file was
    // really opened, not merely which name was put in configFile.
    for (const char* f : files) h.assets.Write(f, LanguageFile(std::string("<string id=\"file\">") + f + "</string>"));
    // No such file exists, so the test fails if the value held by the scene survives instead of
    // being replaced by the choice made from the device language.
    h.manager->configFile = "whatever the scene held.xml";
    h.Load();
    EXPECT_EQ(h.manager->configFile, c.file);
    EXPECT_EQ(h.manager->language(), c.language);
    EXPECT_EQ(h.manager->GetString("file"), c.file) << "the file read is not the one chosen";
    EXPECT_EQ(h.events, 1);
  }
}

TEST(LocalizationLoad, LookupsMissUntilTheFileArrivesInALaterFrame) {
  Harness h;
  h.assets.Write("english.xml", LanguageFile("<string id=\"id_minutes\">minutes</string>"));
  // Activates without the frame that Load() would add, which leaves the read pending and makes the
  // state before its completion observable.
  h.engine->ActivateScene();
  EXPECT_TRUE(h.manager->strings.empty());
  // A miss gives back the id itself, so a caller gets printable text even before the table has
  // arrived.
  EXPECT_EQ(h.manager->GetString("id_minutes"), "id_minutes");
  // Before any table exists nothing can be missing from it: the parse refreshes what was shown.
  EXPECT_EQ(h.engine->log().Count("Didn't find id \"id_minutes\""), 0);
  EXPECT_EQ(h.events, 0);

  h.engine->Frame(kFrame);
  EXPECT_EQ(h.manager->GetString("id_minutes"), "minutes");
  EXPECT_EQ(h.events, 1);
  // One parse leads to one layout rebuild, however many entries the file held.
  EXPECT_EQ(h.layout->calls, 1);
  EXPECT_TRUE(h.reports().empty());
}

TEST(LocalizationLoad, AMissingFileIsReportedAndChangesNothing) {
  Harness h;
  // Pre-filled so that a failed read which emptied or replaced the table would show; an empty
  // table could not tell the two apart.
  h.manager->strings = {{"kept", "old"}};
  h.Load();
  const std::string expected = "Couldn't open " + h.assets.root() + "/english.xml";
  ASSERT_EQ(h.reports().size(), 1u);
  EXPECT_EQ(h.reports()[0].message, expected);
  EXPECT_TRUE(h.engine->log().Contains(expected));
  EXPECT_EQ(h.manager->strings, (std::vector<LocalizedString>{{"kept", "old"}}));
  EXPECT_EQ(h.events, 0);
  EXPECT_EQ(h.layout->calls, 0);
}

TEST(LocalizationLoad, AReadCompletingAfterTheManagerIsGoneDoesNothing) {
  Harness h;
  h.assets.Write("english.xml", LanguageFile("<string id=\"a\">A</string>"));
  h.engine->ActivateScene();
  // Destroys the manager between the start of the read and its completion. From here h.manager
  // dangles, so the checks go through the layout, the event counter and Instance().
  h.engine->scene()->Destroy(h.manager->object());
  h.engine->Frame(kFrame);  // the read completes here; its manager has been freed
  EXPECT_EQ(h.layout->calls, 0);
  EXPECT_EQ(h.events, 0);
  EXPECT_EQ(LocalizationManager::Instance(), nullptr);
}

// --- entries -----------------------------------------------------------------------------------

TEST(LocalizationParse, EntryTextsAreReadAndTrimmed) {
  struct Case {
    const char* name;
    std::string body;
    std::string id;
    std::string expected;
  };
  // Trimming works on lines and then on the whole. For "blank lines", the text splits into empty,
  // empty, "a", empty, "b", empty, empty; the outer blanks go and the inner one stays, giving
  // "a\n\nb".
  const Case cases[] = {
      {"first entry of an id wins", "<string id=\"a\">first</string><string id=\"a\">second</string>", "a", "first"},
      {"no id attribute gives the empty id", "<string>anonymous</string>", "", "anonymous"},
      {"id need not be the first attribute", "<string lang=\"x\" id=\"b\">B</string>", "b", "B"},
      {"id is matched exactly", "<string ID=\"c\">upper</string><string id=\"c\">lower</string>", "c", "lower"},
      {"CR LF and indentation", "<string id=\"d\">  Hello\r\n   world  </string>", "d", "Hello\nworld"},
      {"blank lines", "<string id=\"e\">\n\n  a\n\n  b\n\n</string>", "e", "a\n\nb"},
      {"white space only", "<string id=\"f\">  \n\t \n  </string>", "f", ""},
      {"nested text concatenated", "<string id=\"g\">Hello<b>World</b></string>", "g", "HelloWorld"},
      {"comments inside dropped", "<string id=\"h\">a<!-- note -->b</string>", "h", "ab"},
      {"CDATA inside kept", "<string id=\"i\"><![CDATA[<b>bold</b>]]></string>", "i", "<b>bold</b>"},
      {"entities replaced", "<string id=\"j\">Tom &amp; Jerry &#x263A;</string>", "j", "Tom & Jerry \u263A"},
      {"word joiner keeps its space", "<string id=\"k\">&#x2060; cm</string>", "k", "\u2060 cm"},
      {"Unicode spaces trimmed", "<string id=\"l\">\u00A0\u3000x y\u2003\u205F</string>", "l", "x y"},
      {"zero width space is not white space", "<string id=\"m\">\u200Bx</string>", "m", "\u200Bx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, because the file is read when the scene is activated and an
    // earlier case's table or reports must not leak into the next.
    Harness h;
    h.assets.Write("english.xml", LanguageFile("<!-- a comment -->" + c.body));
    h.Load();
    // The message is streamed only when the expectation fails, so indexing the first report is
    // never reached while the list is empty.
    EXPECT_TRUE(h.reports().empty()) << h.reports()[0].message;
    EXPECT_EQ(h.events, 1);
    // Looks in the table itself first. GetString answers a miss with the id, so on its own it
    // could not tell a stored text from an echoed id, as with the empty id.
    const std::string* text = FindEntry(*h.manager, c.id);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(h.manager->GetString(c.id), c.expected);
  }
}

TEST(LocalizationParse, NormalizeTrimsEveryLineAndTheWhole) {
  struct Case {
    std::string in, out;
  };
  // These go straight to the function, without a file, so they can include input a load would
  // refuse: a file holding the cut-off byte of "caf\xC3" is rejected as invalid UTF-8. Spaces
  // inside a line, as in "a  b", are left alone.
  const Case cases[] = {
      {"  Hello\r\n   world  ", "Hello\nworld"},
      {"\n\n  a\n\n  b\n\n", "a\n\nb"},
      {" \t\v\f\r\n ", ""},
      {"a  b", "a  b"},
      {"\u0085x\u2028", "x"},
      {"\u2060 km", "\u2060 km"},
      {"x\u00A0\n\u1680y", "x\ny"},
      {"caf\xC3", "caf\xC3"},  // a malformed byte at the end is not white space
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalizationManager::NormalizeXML(c.in), c.out) << c.in;
}

TEST(LocalizationParse, GetBoolIsTrueOnlyForLowerCaseTrue) {
  Harness h;
  // "padded" counts as true because its text is trimmed to a bare "true" when the file is parsed.
  // The comparison itself is exact, so neither "True" nor "1" passes.
  h.assets.Write("english.xml",
                 LanguageFile("<string id=\"lower\">true</string><string id=\"capital\">True</string>"
                              "<string id=\"upper\">TRUE</string><string id=\"padded\">\n  true\n</string>"
                              "<string id=\"one\">1</string>"));
  h.Load();
  struct Case {
    const char* id;
    bool expected;
  };
  for (Case c : {Case{"lower", true}, Case{"capital", false}, Case{"upper", false}, Case{"padded", true},
                 Case{"one", false}, Case{"missing", false}})
    EXPECT_EQ(h.manager->GetBool(c.id), c.expected) << c.id;
  EXPECT_TRUE(h.engine->log().Contains("Didn't find id \"missing\""));
}

TEST(LocalizationParse, EachMissingIdIsReportedOnceAfterATableExists) {
  // When the table comes into being, and which ids are then looked up how often.
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. Each receives
    // a harness whose read has started but not completed.
    void (*makeTable)(Harness&);
  };
  const Case cases[] = {
      {"loaded file", [](Harness& h) { h.engine->Frame(kFrame); }},
      {"pre-filled by the scene",
       [](Harness& h) {
         // Assigns the list directly, with no call on the manager, and this must still count as
         // having a table. A flag set only by the parser, Clear or AddString would miss this case.
         h.manager->strings = {{"kept", "old"}};
       }},
      {"cleared", [](Harness& h) { h.manager->Clear(); }},
      {"built by AddString", [](Harness& h) { h.manager->AddString("x", "X"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.assets.Write("english.xml", LanguageFile("<string id=\"a\">A</string>"));
    h.engine->ActivateScene();
    // No frame has run since activation, so the read is still pending and these five misses have
    // to stay out of the log.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h.manager->GetString("early"), "early");
    EXPECT_EQ(h.engine->log().Count("Didn't find id \"early\""), 0) << "reported before any table existed";

    // Only the "loaded file" case runs a frame. In the other three the read stays pending, so the
    // table can only come from the step itself.
    c.makeTable(h);
    // A hundred misses for each id must leave one log line for each. "flag" is looked up through
    // GetBool, which has to follow the same once-only rule as GetString.
    for (int i = 0; i < 100; ++i) {
      EXPECT_EQ(h.manager->GetString("early"), "early");
      EXPECT_EQ(h.manager->GetString("late"), "late");
      EXPECT_FALSE(h.manager->GetBool("flag"));
    }
    // An id that missed quietly before the table still has its first real miss reported.
    EXPECT_EQ(h.engine->log().Count("Didn't find id \"early\""), 1);
    EXPECT_EQ(h.engine->log().Count("Didn't find id \"late\""), 1);
    EXPECT_EQ(h.engine->log().Count("Didn't find id \"flag\""), 1);
  }
}

TEST(LocalizationParse, ARepeatedMissAllocatesNothing) {
  if (!testing::AllocationScope::available()) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
  Harness h;
  h.assets.Write("english.xml", LanguageFile("<string id=\"a\">A</string>"));
  h.Load();
  h.manager->GetString("id_missing");  // the first miss keeps the id and reports it
  long allocations = 0;
  {
    // The inner block limits the counting to the lookups; the result is copied out before the
    // scope ends, so the assertions and the log search below are not counted.
    testing::AllocationScope counted;
    for (int i = 0; i < 60; ++i) h.manager->GetString("id_missing");
    allocations = counted.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(h.engine->log().Count("Didn't find id \"id_missing\""), 1);
}

TEST(LocalizationParse, LookupsAfterClearMissAndMissesStayValid) {
  Harness h;
  h.assets.Write("english.xml", LanguageFile("<string id=\"a\">A</string>"));
  h.Load();
  // Keeps the reference, not a copy. The string behind it must survive both Clear() and the growth
  // of the table by AddString, or the last check would read freed memory.
  const std::string& miss = h.manager->GetString("nothing");
  h.manager->Clear();
  EXPECT_EQ(h.manager->GetString("a"), "a");
  h.manager->AddString("nothing", "now found");
  // AddString follows the same rule as a file: the first entry of an id wins, so this second text
  // is never returned.
  h.manager->AddString("nothing", "second");
  EXPECT_EQ(h.manager->GetString("nothing"), "now found");
  EXPECT_EQ(miss, "nothing");  // the earlier miss still refers to a live string
}

// --- gathered errors ---------------------------------------------------------------------------

TEST(LocalizationParse, ACapitalStringElementIsReportedOnceAndTheOthersLoad) {
  Harness h;
  // The faulty element stands between two good ones, so finding "b" in the table shows that
  // reading continues past the error.
  h.assets.Write("english.xml", LanguageFile("<string id=\"a\">A</string>\n"
                                             "<String id=\"x\">bad</String>\n"
                                             "<string id=\"b\">B</string>"));
  Scene& s = *h.engine->scene();
  auto& shown = s.CreateObject("Shown");
  auto& shownText = shown.AddComponent<Text>();
  shown.AddComponent<UILocalizer>().key = "a";
  auto& hidden = s.CreateObject("Hidden");
  // Inactive before its components are added, so the text can only be filled by a refresh that
  // also visits inactive objects.
  hidden.SetActive(false);
  auto& hiddenText = hidden.AddComponent<Text>();
  hidden.AddComponent<UILocalizer>().key = "b";
  h.Load();

  EXPECT_EQ(h.manager->strings, (std::vector<LocalizedString>{{"a", "A"}, {"b", "B"}}));
  EXPECT_EQ(shownText.text(), "A");
  EXPECT_EQ(hiddenText.text(), "B") << "an inactive element was not refreshed";
  EXPECT_EQ(h.layout->calls, 1);
  // An unknown element withholds the completion event but nothing else: the table is replaced, the
  // texts are refreshed and the layout is rebuilt.
  EXPECT_EQ(h.events, 0);
  ASSERT_EQ(h.reports().size(), 1u);
  EXPECT_EQ(h.reports()[0].message, "UNKNOWN TAG: \n\t id = \"String\" \n\t content = \"bad\"\n\n");
}

TEST(LocalizationParse, EveryUnknownNodeAddsItsOwnMessageToOneReport) {
  Harness h;
  h.assets.Write("english.xml",
                 "<strings>loose text<string id=\"a\">A</string><![CDATA[raw]]>"
                 "<?note some data?><strings>in<b>ner</b></strings><!-- fine --></strings>");
  h.Load();
  ASSERT_EQ(h.reports().size(), 1u);
  // The messages are joined in document order. Text and CDATA get fixed "#" names, the instruction
  // gives its target and data, and the element gives its name with nested text run together, "in"
  // and "ner" becoming "inner". The good entry and the comment add nothing.
  EXPECT_EQ(h.reports()[0].message,
            "UNKNOWN TAG: \n\t id = \"#text\" \n\t content = \"loose text\"\n\n"
            "UNKNOWN TAG: \n\t id = \"#cdata-section\" \n\t content = \"raw\"\n\n"
            "UNKNOWN TAG: \n\t id = \"note\" \n\t content = \"some data\"\n\n"
            "UNKNOWN TAG: \n\t id = \"strings\" \n\t content = \"inner\"\n\n");
  EXPECT_EQ(h.manager->GetString("a"), "A");
  EXPECT_EQ(h.events, 0);
}

TEST(LocalizationParse, AnyRootNameAndAByteOrderMarkAreAccepted) {
  // The root's name is not checked, and the second file puts a byte order mark ahead of its XML
  // declaration, which must not be taken for loose text.
  for (const char* file : {"<resources><string id=\"a\">A</string></resources>",
                           "\xEF\xBB\xBF<?xml version=\"1.0\"?><strings><string id=\"a\">A</string></strings>"}) {
    SCOPED_TRACE(file);
    Harness h;
    h.assets.Write("english.xml", file);
    h.Load();
    EXPECT_EQ(h.manager->GetString("a"), "A");
    EXPECT_EQ(h.events, 1);
    EXPECT_TRUE(h.reports().empty());
  }
}

// --- refused documents -------------------------------------------------------------------------

TEST(LocalizationParse, AnUnclosedTagKeepsTheTableAndRefreshesNothing) {
  Harness h;
  const std::string file = LanguageFile("<string id=\"a\">A</string>\n<string id=\"b\">B");
  h.assets.Write("english.xml", file);
  h.manager->strings = {{"kept", "old"}};
  h.Load();

  // Parses the same text separately to obtain the expected message, so the test does not depend on
  // the parser's wording. The check that the description is not empty keeps two blank messages
  // from counting as a match.
  XmlDocument reference;
  ASSERT_FALSE(reference.Parse(file));
  ASSERT_FALSE(reference.ErrorDescription().empty());
  ASSERT_EQ(h.reports().size(), 1u);
  EXPECT_EQ(h.reports()[0].message, reference.ErrorDescription());
  EXPECT_EQ(h.manager->strings, (std::vector<LocalizedString>{{"kept", "old"}}));
  EXPECT_EQ(h.layout->calls, 0);
  EXPECT_EQ(h.events, 0);
}

std::string Repeat(std::string_view s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(LocalizationHostile, HostileFilesAreRefusedWholeAndTheTableKept) {
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE strings [\n  <!ENTITY lol \"lol\">\n";
  // Each entity refers ten times to the one before it, starting from the unnumbered "lol". So lol1
  // is 10 copies and lol9 is 10^9 copies, about 3 GB of text from a file of a few hundred bytes.
  // The file has to be refused for its document type declaration, before any expansion.
  for (int i = 1; i <= 9; ++i) {
    std::string prev = i == 1 ? "lol" : "lol" + std::to_string(i - 1);
    laughs += "  <!ENTITY lol" + std::to_string(i) + " \"" + Repeat("&" + prev + ";", 10) + "\">\n";
  }
  laughs += "]>\n<strings><string id=\"a\">&lol9;</string></strings>\n";

  struct Case {
    const char* name;
    std::string file;
    const char* reportHas;
  };
  // Deep nesting appears twice because the limit must hold both inside an entry and among unknown
  // elements under the root. The last file is a single entry of 20,971,520 characters, which is
  // well formed and is refused for its size alone.
  const Case cases[] = {
      {"invalid UTF-8", LanguageFile("<string id=\"a\">caf\xC3</string>"), "Invalid UTF-8"},
      {"overlong UTF-8", LanguageFile("<string id=\"a\">\xC0\xAF</string>"), "Invalid UTF-8"},
      {"10,000-deep nesting in an entry",
       LanguageFile("<string id=\"a\">" + Repeat("<b>", 10000) + "x" + Repeat("</b>", 10000) + "</string>"),
       "nest deeper than 32 levels"},
      {"10,000-deep nesting under the root", LanguageFile(Repeat("<b>", 10000) + Repeat("</b>", 10000)),
       "nest deeper than 32 levels"},
      {"entity expansion", laughs, "document type declaration"},
      {"empty file", "", "No document element found"},
      {"20 MB file", LanguageFile("<string id=\"a\">" + std::string(20u << 20, 'x') + "</string>"),
       "a language file may hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.assets.Write("english.xml", c.file);
    h.manager->strings = {{"kept", "old"}};
    h.Load();
    EXPECT_EQ(h.manager->strings, (std::vector<LocalizedString>{{"kept", "old"}}));
    EXPECT_EQ(h.events, 0);
    EXPECT_EQ(h.layout->calls, 0);
    ASSERT_EQ(h.reports().size(), 1u);
    EXPECT_NE(h.reports()[0].message.find(c.reportHas), std::string::npos) << h.reports()[0].message;
  }
}

TEST(LocalizationParse, AFileThatIsNotWellFormedIsRefusedWhole) {
  // Each file holds one good entry before the fault, which must not load either.
  const std::string cases[] = {
      "<string id=\"b\">Tom & Jerry</string>",
      "<string id=\"b\">a&nbsp;b</string>",
      "<string id=\"b<\">x</string>",
      "<string id=\"b\">bell\x07</string>",
      "<!-- one -- two --><string id=\"b\">x</string>",
      "<string id=\"b\">x ]]> y</string>",
  };
  // The faults are, in order: a bare ampersand, an undeclared entity, "<" inside an attribute
  // value, a control character, "--" inside a comment, and "]]>" in plain text. XML forbids each
  // of them.
  for (const std::string& fault : cases) {
    SCOPED_TRACE(fault);
    Harness h;
    const std::string file = LanguageFile("<string id=\"a\">A</string>\n" + fault);
    h.assets.Write("english.xml", file);
    h.manager->strings = {{"kept", "old"}};
    Text& shown = h.engine->scene()->CreateObject("Shown").AddComponent<Text>();
    shown.object().AddComponent<UILocalizer>().key = "a";
    // Set after the localizer is attached. Any refresh would overwrite it, with "A" from the file
    // or with the key "a" from a miss, so the unchanged text proves that none took place.
    shown.SetText("scene text");
    h.Load();
    EXPECT_EQ(h.manager->strings, (std::vector<LocalizedString>{{"kept", "old"}}));
    EXPECT_EQ(shown.text(), "scene text");
    EXPECT_EQ(h.layout->calls, 0);
    EXPECT_EQ(h.events, 0);
    XmlDocument reference;
    ASSERT_FALSE(reference.Parse(file));
    ASSERT_EQ(h.reports().size(), 1u);
    EXPECT_EQ(h.reports()[0].message, reference.ErrorDescription());
  }
}

TEST(LocalizationHostile, NestingUpToTheLimitLoads) {
  // Root element, entry, then nested elements: the text node inside the innermost sits at `levels`.
  auto file = [](int levels) {
    // Root, entry and text node take one level each. For 32 levels that leaves 29 nested elements:
    // root at 1, entry at 2, the elements at 3 to 31 and the text at 32. `levels` must be at least
    // 3, since a negative count would turn into a huge size_t.
    int inner = levels - 3;
    return LanguageFile("<string id=\"a\">" + Repeat("<b>", static_cast<size_t>(inner)) + "x" +
                        Repeat("</b>", static_cast<size_t>(inner)) + "</string>");
  };
  Harness atLimit;
  atLimit.assets.Write("english.xml", file(LocalizationManager::kMaxDepth));
  atLimit.Load();
  EXPECT_EQ(atLimit.manager->GetString("a"), "x");
  EXPECT_TRUE(atLimit.reports().empty());

  Harness beyond;
  beyond.assets.Write("english.xml", file(LocalizationManager::kMaxDepth + 1));
  beyond.Load();
  EXPECT_EQ(beyond.reports().size(), 1u);
  // Asks the table directly, because GetString("a") would return "a" for the miss and prove
  // little.
  EXPECT_EQ(FindEntry(*beyond.manager, "a"), nullptr);
}

// --- errors, singleton, inspector -------------------------------------------------------------

TEST(LocalizationManagerApi, OnDownloadErrorReportsAndLogs) {
  Harness h;
  h.assets.Write("english.xml", LanguageFile(""));
  h.Load();
  // Emptied so that the text found below can only come from the call that follows. The empty
  // language file loaded without a report, so exactly one is expected.
  h.engine->log().Clear();
  h.manager->OnDownloadError("HTTP/1.1 500 Internal Server Error", false);
  ASSERT_EQ(h.reports().size(), 1u);
  EXPECT_EQ(h.reports()[0].message, "HTTP/1.1 500 Internal Server Error");
  EXPECT_TRUE(h.engine->log().Contains("HTTP/1.1 500 Internal Server Error"));
}

TEST(LocalizationInstance, RegistersAtLoadAndSearchesWhenTheRegisteredOneIsGone) {
  TempAssets assets;
  auto engine = MakeEngine(assets.root());
  Scene& s = engine->CreateEmptyScene();
  auto& a = s.CreateObject("A").AddComponent<LocalizationManager>();
  auto& b = s.CreateObject("B").AddComponent<LocalizationManager>();
  // Both managers already exist, yet Instance() gives nothing until a scene has been activated.
  // Of(), which is told the engine, does find a manager that has not loaded.
  EXPECT_EQ(LocalizationManager::Instance(), nullptr) << "no scene has loaded a manager yet";
  engine->ActivateScene();
  EXPECT_EQ(LocalizationManager::Instance(), &b) << "the last one loaded registers";
  // Removes the registered manager, so the next Instance() has to search the scene and come up
  // with A. The reference `b` is dead from here on.
  s.Destroy(b.object());
  EXPECT_EQ(LocalizationManager::Instance(), &a);
  s.Destroy(a.object());
  EXPECT_EQ(LocalizationManager::Instance(), nullptr);
}

TEST(LocalizationInstance, FindsTheManagerOfTheNextSceneAndForgetsADestroyedEngine) {
  TempAssets assets;
  auto engine = MakeEngine(assets.root());
  auto& first = engine->CreateEmptyScene("first").CreateObject("L").AddComponent<LocalizationManager>();
  engine->ActivateScene();
  EXPECT_EQ(LocalizationManager::Instance(), &first);

  // `first` dangles after this line, so Instance() must have dropped it and must search the new
  // scene rather than return the old pointer.
  Scene& next = engine->CreateEmptyScene("next");  // tears the first scene down
  auto& holder = next.CreateObject("L");
  holder.SetActive(false);
  auto& second = holder.AddComponent<LocalizationManager>();
  EXPECT_EQ(LocalizationManager::Instance(), &second) << "an unloaded, inactive manager is still found";

  // Frees the scene and `second` with it. Instance() must no longer reach for the engine it found
  // them through.
  engine.reset();
  EXPECT_EQ(LocalizationManager::Instance(), nullptr);
}

// Each engine answers with its own scene's manager: a search never crosses into another engine.
TEST(LocalizationInstance, EachEngineFindsItsOwnManager) {
  TempAssets assets;
  auto one = MakeEngine(assets.root());
  auto two = MakeEngine(assets.root());
  auto& first = one->CreateEmptyScene().CreateObject("L").AddComponent<LocalizationManager>();
  auto& second = two->CreateEmptyScene().CreateObject("L").AddComponent<LocalizationManager>();
  EXPECT_EQ(LocalizationManager::Of(*one), &first) << "found before it has loaded, and kept";
  // Reads the registry without a search, which shows that the Of() call above also stored the
  // manager it found.
  EXPECT_EQ(one->singletons().Get<LocalizationManager>(), &first);
  two->ActivateScene();
  EXPECT_EQ(LocalizationManager::Of(*two), &second);
  // The second engine still holds a registered manager at this point, so a search that ignored
  // engine boundaries would wrongly return it for the first.
  one->scene()->Destroy(first.object());
  EXPECT_EQ(LocalizationManager::Of(*one), nullptr) << "the other engine's manager is not this one's";
  EXPECT_EQ(LocalizationManager::Of(*two), &second);
}

TEST(LocalizationManagerApi, InspectorListsAndWritesTheFields) {
  Harness h;
  h.assets.Write("english.xml", LanguageFile(""));
  h.Load();
  // A reader gathers the fields into a JSON object; the writer further down carries one field name
  // and a value, and found() tells whether Inspect met that name.
  Inspector reader = Inspector::Reader(h.engine->scene());
  h.manager->Inspect(reader);
  for (const char* name : {"configFile", "strings", "editorLanguage", "language"})
    EXPECT_TRUE(reader.out().contains(name)) << name;
  EXPECT_EQ(reader.out()["language"], "English");

  nlohmann::json entry = {{"id", "a"}, {"text", "from a scenario"}};
  // The explicit array() matters: a bare brace list of pairs that start with a string becomes an
  // object, as `entry` above does, while the field expects a list of such objects.
  Inspector writer = Inspector::Writer(h.engine->scene(), "strings", nlohmann::json::array({entry}));
  h.manager->Inspect(writer);
  EXPECT_TRUE(writer.found());
  // The lookup sees the written entry without another load, so GetString must work from the
  // current contents of `strings`.
  EXPECT_EQ(h.manager->GetString("a"), "from a scenario");
}

}  // namespace
}  // namespace lull
