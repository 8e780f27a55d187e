// The interface pieces that show the string table: UILocalizer (required keys, hiding, upper case,
// the alternate font), FitWidth measuring with the real font, and SetHeight's delayed height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/fit_width.h"
#include "localization/localization_manager.h"
#include "localization/set_height.h"
#include "localization/ui_localizer.h"
#include "localization_test_support.h"
#include "platform/scene/inspector.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_library.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace lull {
namespace {

using testing::LanguageFile;
using testing::MakeEngine;
using testing::TempAssets;

// Length of one engine step in seconds. The tests drive time by calling Frame with it, so waits
// are counted in frames and not in real time.
constexpr float kFrame = 1.f / 60;

// A manager and a canvas, over a shipped folder whose english.xml holds `body`.
struct UiHarness {
  // Builds the scene but does not start it: the language file is on disk before the engine is
  // made, and nothing loads until Load runs. Tests use the gap to add elements and set their
  // fields, so those settings are in place when the load reaches them.
  explicit UiHarness(const std::string& body) {
    assets.Write("english.xml", LanguageFile(body));
    engine = MakeEngine(assets.root());
    Scene& s = engine->CreateEmptyScene();
    manager = &s.CreateObject("Localization").AddComponent<LocalizationManager>();
    // The listener keeps a pointer to this harness, so the harness has to stay where it was
    // constructed for as long as the engine runs.
    manager->onLoadComplete.AddListener([this] { ++events; });
    canvas = &s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
  }
  // Without a parent the element goes directly under the canvas. The RectTransform is added here,
  // so callers can fetch it with GetComponent and never add a second one.
  SceneObject& Element(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& o = engine->scene()->CreateObject(name, parent ? parent : canvas);
    o.AddComponent<RectTransform>();
    return o;
  }
  // Load and one frame: start hooks run, then the language file arrives.
  void Load() {
    engine->ActivateScene();
    engine->Frame(kFrame);
  }
  const std::vector<CrashReporter::Report>& reports() { return engine->crashReporter().reports(); }

  // Declared before the engine so that it is destroyed after it: members go in reverse order, and
  // the folder must outlast the engine that reads from it.
  TempAssets assets;
  std::unique_ptr<Engine> engine;
  LocalizationManager* manager = nullptr;
  SceneObject* canvas = nullptr;
  int events = 0;
};

// A label with a text and two images below it, one of them on an inactive child.
struct Label {
  // "Scene" stands for the text set in the scene. It differs from the key and from the texts the
  // files supply, so a check can tell whether the localizer wrote anything.
  Label(UiHarness& h, const std::string& key) {
    object = &h.Element("Label");
    text = &object->AddComponent<Text>();
    text->SetText("Scene");
    localizer = &object->AddComponent<UILocalizer>();
    localizer->key = key;
    icon = &h.Element("Icon", object).AddComponent<Image>();
    SceneObject& off = h.Element("Off", object);
    // Its image shows that hiding and showing reach below inactive objects too.
    off.SetActive(false);
    hiddenIcon = &off.AddComponent<Image>();
  }
  // Reads the components' own enabled flags, which are independent of whether the object is
  // active: hiddenIcon counts as on in kAllOn although its object is inactive. The order is text,
  // icon, hiddenIcon.
  std::vector<bool> graphicsOn() const { return {text->enabled(), icon->enabled(), hiddenIcon->enabled()}; }

  // These point into the harness's scene, so a Label must not be used after its UiHarness is gone.
  SceneObject* object;
  Text* text;
  UILocalizer* localizer;
  Image* icon;
  Image* hiddenIcon;
};

const std::vector<bool> kAllOn{true, true, true};
const std::vector<bool> kAllOff{false, false, false};

// --- UILocalizer -------------------------------------------------------------------------------

TEST(UILocalizerTest, MissingAndFoundTexts) {
  struct Case {
    const char* name;
    std::string body;
    bool required, hideIfEmpty, capitalize;
    bool sceneDisablesIcon;
    std::string text;    // shown afterwards
    std::string report;  // the one crash report, or "" for a clean load
    std::vector<bool> graphics;
  };
  // The report is compared in full, including its two closing newlines. In the last row ß becomes
  // SS and the final ς becomes Σ, so upper-casing has to work on whole characters and may lengthen
  // the text.
  const Case cases[] = {
      {"required and missing: nothing changes, nothing hides", "", true, true, false, false, "Scene",
       "Key not found: \"id_x\"\n\n", kAllOn},
      {"required and empty counts as missing", "<string id=\"id_x\"></string>", true, false, false, false, "Scene",
       "Key not found: \"id_x\"\n\n", kAllOn},
      {"not required, missing, hidden: shows the key", "", false, true, false, false, "id_x", "", kAllOff},
      {"a text equal to its key counts as missing", "<string id=\"id_x\">id_x</string>", false, true, false, false,
       "id_x", "", kAllOff},
      {"not required and empty: shows the empty text", "<string id=\"id_x\">  </string>", false, false, false, false,
       "", "", kAllOn},
      {"found with hideIfEmpty enables what the scene disabled", "<string id=\"id_x\">Hello</string>", true, true,
       false, true, "Hello", "", kAllOn},
      {"capitalized", "<string id=\"id_x\">Minutes</string>", true, false, true, false, "MINUTES", "", kAllOn},
      {"capitalized beyond ASCII", "<string id=\"id_x\">straße à l'œuvre, минуты, ελλάς</string>", true, false, true,
       false, "STRASSE À L'ŒUVRE, МИНУТЫ, ΕΛΛΆΣ", "", kAllOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiHarness h(c.body);
    Label label(h, "id_x");
    label.localizer->required = c.required;
    label.localizer->hideIfEmpty = c.hideIfEmpty;
    label.localizer->capitalizeText = c.capitalize;
    // Only the two images are switched off, before the load. The row expects kAllOn afterwards, so
    // a found text has to enable graphics actively and not just leave them alone.
    if (c.sceneDisablesIcon) {
      label.icon->SetEnabled(false);
      label.hiddenIcon->SetEnabled(false);
    }
    h.Load();
    EXPECT_EQ(label.text->text(), c.text);
    EXPECT_EQ(label.graphicsOn(), c.graphics);
    if (c.report.empty()) {
      // The message after << is built only when the check fails, which means there is at least one
      // report, so index 0 exists.
      EXPECT_TRUE(h.reports().empty()) << h.reports()[0].message;
      EXPECT_EQ(h.events, 1);
    } else {
      // ASSERT and not EXPECT, because the next line indexes the first report and must not run on
      // an empty list.
      ASSERT_EQ(h.reports().size(), 1u);
      EXPECT_EQ(h.reports()[0].message, c.report);
      // A required key that is not found also keeps onLoadComplete from being raised, while a
      // clean load raises it once.
      EXPECT_EQ(h.events, 0);
    }
  }
}

TEST(UILocalizerTest, HiddenGraphicsComeBackAfterALoadThatHasTheKey) {
  UiHarness h("");
  Label label(h, "id_x");
  label.localizer->required = false;
  label.localizer->hideIfEmpty = true;
  h.Load();
  ASSERT_EQ(label.graphicsOn(), kAllOff);
  EXPECT_EQ(label.text->text(), "id_x");

  // A second load into the same manager, given the XML directly. No frame runs before the checks,
  // so the refresh has to happen inside ParseXML.
  EXPECT_TRUE(h.manager->ParseXML(LanguageFile("<string id=\"id_x\">Back</string>")));
  EXPECT_EQ(label.graphicsOn(), kAllOn);
  EXPECT_EQ(label.text->text(), "Back");
}

TEST(UILocalizerTest, AlternateFontOnlyWhenTheFileSaysExactlyTrue) {
  struct Case {
    const char* flag;  // text of id_use_alternate_font, null: no such entry
    bool withFont;
    bool switches;
  };
  // Each row but the last breaks one condition: no entry, a capital T, or no font assigned. Only
  // "true" together with a font may switch.
  for (Case c :
       {Case{nullptr, true, false}, Case{"True", true, false}, Case{"true", false, false}, Case{"true", true, true}}) {
    SCOPED_TRACE(std::string(c.flag ? c.flag : "(absent)") + (c.withFont ? " with a font" : " without a font"));
    std::string body = "<string id=\"id_x\">Hello</string>";
    if (c.flag) body += std::string("<string id=\"id_use_alternate_font\">") + c.flag + "</string>";
    UiHarness h(body);
    Label label(h, "id_x");
    label.text->SetFontSize(30);
    const Font& alternate = h.engine->System<FontLibrary>().alternate();
    if (c.withFont) label.localizer->alternateFont = &alternate;
    h.Load();
    // A null font is what the text reports when none was set, so the rows that do not switch prove
    // the localizer left font and size 30 alone.
    EXPECT_EQ(label.text->font(), c.switches ? &alternate : nullptr);
    EXPECT_EQ(label.text->fontSize(), c.switches ? UILocalizer::kAlternateFontSize : 30);
    if (!c.switches) continue;
    // Applied again on every update, whatever changed the element since.
    label.text->SetFont(nullptr);
    label.text->SetFontSize(30);
    EXPECT_EQ(label.localizer->UpdateLocalization(), "");
    EXPECT_EQ(label.text->font(), &alternate);
    EXPECT_EQ(label.text->fontSize(), UILocalizer::kAlternateFontSize);
  }
}

// The localizer's object has an image but no Text. The missing key still hides the image, and
// UpdateLocalization returns an empty string instead of failing.
TEST(UILocalizerTest, WithoutATextOnlyVisibilityChanges) {
  UiHarness h("");
  SceneObject& o = h.Element("Bare");
  auto& image = o.AddComponent<Image>();
  auto& l = o.AddComponent<UILocalizer>();
  l.key = "id_x";
  l.required = false;
  l.hideIfEmpty = true;
  h.Load();
  EXPECT_FALSE(image.enabled());
  EXPECT_EQ(l.UpdateLocalization(), "");
}

// --- FitWidth ----------------------------------------------------------------------------------

// A text under the canvas at `fontSize`, to measure what an element would need for `s`.
float Measure(UiHarness& h, int fontSize, const std::string& s) {
  // Gives each probe its own name. Probes stay in the scene, but beside the column and not below
  // it. Otherwise the long probe from the first case would still be measured in the last one,
  // where "child" must win.
  static int n = 0;
  SceneObject& o = h.Element("Probe" + std::to_string(n++));
  auto& t = o.AddComponent<Text>();
  t.SetFontSize(fontSize);
  t.SetText(s);
  return t.preferredWidth();
}

TEST(FitWidthTest, MeasuresEveryEntryInEveryActiveTextAndRestoresThem) {
  UiHarness h(
      "<string id=\"id_short\">Short</string>"
      "<string id=\"id_min\">minutes</string>"
      "<string id=\"id_long\">A noticeably longer translation</string>"
      "<string id=\"\">the empty id's text, longest of all of them by far</string>");
  SceneObject& column = h.Element("Column");
  auto& layout = column.AddComponent<LayoutElement>();
  auto& fit = column.AddComponent<FitWidth>();
  // The same string is narrower at size 20 than in the child at 40, so the child decides the
  // result. The inactive text at 90 would beat both if it were counted.
  auto& own = column.AddComponent<Text>();
  own.SetFontSize(20);
  own.SetText("own");
  auto& child = h.Element("Child", &column).AddComponent<Text>();
  child.SetFontSize(40);
  child.SetText("child");
  SceneObject& off = h.Element("Off", &column);
  off.SetActive(false);
  auto& inactive = off.AddComponent<Text>();
  inactive.SetFontSize(90);
  inactive.SetText("inactive");

  struct Case {
    const char* name;
    // An entry is either an id or a prefix, a space and an id. With this table "10 id_min" is
    // measured as "10 minutes", the prefix kept in front of the looked-up text.
    std::vector<std::string> keys;
    std::string widestText;  // what the 40-unit child needs most room for
  };
  const Case cases[] = {
      {"ids and a prefixed id", {"id_short", "10 id_min", "x id_long"}, "x A noticeably longer translation"},
      {"parts after the second are ignored",
       {"id_short", "x id_long id_min id_min id_min"},
       "x A noticeably longer translation"},
      {"an entry ending in a space looks up the empty id",
       {"id_short", "Pre "},
       "Pre the empty id's text, longest of all of them by far"},
      {"a missing id measures the id itself",
       {"id_short", "id_missing_but_rather_long_identifier"},
       "id_missing_but_rather_long_identifier"},
      {"no entries: the texts as they stand, inactive ones left out", {}, "child"},
  };
  h.Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fit.keyLookUp = c.keys;
    // The same component serves all cases, so each pass must start its maximum afresh. The last
    // case shows it: "child" is narrower than the results before it, and a maximum carried over
    // would fail.
    fit.DoLayout();
    const float expected = Measure(h, 40, c.widestText);
    // Guards the comparisons below, which would also hold if no font were measured and both widths
    // came out as 0.
    EXPECT_GT(expected, 0);
    EXPECT_FLOAT_EQ(fit.widest(), expected);
    EXPECT_FLOAT_EQ(layout.preferredWidth, expected);
    // Measuring puts the candidate strings into the texts themselves, so these checks make sure
    // the earlier content is put back.
    EXPECT_EQ(own.text(), "own");
    EXPECT_EQ(child.text(), "child");
    EXPECT_EQ(inactive.text(), "inactive");
  }
}

TEST(FitWidthTest, RunsAtStartAndAgainAfterALoad) {
  // The loaded text is far wider than "id_a", so the width tells which of the two passes ran last.
  UiHarness h("<string id=\"id_a\">Loaded and a good deal wider</string>");
  SceneObject& column = h.Element("Column");
  auto& layout = column.AddComponent<LayoutElement>();
  auto& fit = column.AddComponent<FitWidth>();
  fit.keyLookUp = {"id_a"};
  auto& text = column.AddComponent<Text>();
  text.SetFontSize(30);
  h.engine->ActivateScene();
  h.engine->Frame(kFrame);
  // The start pass ran on the empty table (measuring the id), the load's pass on the file's text.
  EXPECT_FLOAT_EQ(layout.preferredWidth, Measure(h, 30, "Loaded and a good deal wider"));
  EXPECT_EQ(text.text(), "");
}

// --- SetHeight ---------------------------------------------------------------------------------

struct Panel {
  // The last child sits 300 units below its anchor by default. The height of 50 is a start value
  // that no expected result equals, so an unchanged panel is easy to recognise. Tests assign
  // lastChild themselves.
  explicit Panel(UiHarness& h, Vec2 lastChildAt = {0, -300}) {
    SceneObject& panel = h.Element("Panel");
    rect = panel.GetComponent<RectTransform>();
    rect->sizeDelta = {640, 50};
    height = &panel.AddComponent<SetHeight>();
    last = h.Element("Last", &panel).GetComponent<RectTransform>();
    last->SetAnchoredPosition(lastChildAt);
  }
  RectTransform* rect;
  RectTransform* last;
  SetHeight* height;
};

TEST(SetHeightTest, ComputesInTheFifthLateFrameAfterALoad) {
  UiHarness h("");
  Panel p(h);
  p.height->lastChild = p.last;
  h.Load();  // the parse calls DoLayout in this frame; its late frame is the first
  // Each round checks first and then runs a frame. At frame 2 one late frame has passed, at frame
  // 5 four have, and the Frame call that ends that round is the fifth, which computes the height.
  for (int frame = 2; frame <= 5; ++frame) {
    EXPECT_EQ(p.rect->sizeDelta, (Vec2{640, 50})) << "computed before the fifth late frame";
    EXPECT_TRUE(p.height->enabled());
    h.engine->Frame(kFrame);
  }
  // 300 canvas units from the panel's pivot down to the last child, plus the default 100.
  EXPECT_EQ(p.rect->sizeDelta.x, 640);
  EXPECT_NEAR(p.rect->sizeDelta.y, 400, 1e-3f);
  // Once the height is set, the component switches itself off and its count returns to 0.
  EXPECT_FALSE(p.height->enabled());
  EXPECT_EQ(p.height->count(), 0);
}

TEST(SetHeightTest, ASecondDoLayoutRestartsTheCount) {
  UiHarness h("");
  Panel p(h);
  p.height->lastChild = p.last;
  p.height->spaceAfter = 20;
  h.Load();
  h.engine->Frame(kFrame);
  h.engine->Frame(kFrame);
  // Three late frames have passed by now, one in Load and two after it. If the count went on from
  // there, the height would change at i = 2; restarted, it stays 50 for four frames and becomes
  // 300 + 20 = 320 in the fifth.
  p.height->DoLayout();
  for (int i = 1; i < 5; ++i) {
    h.engine->Frame(kFrame);
    EXPECT_EQ(p.rect->sizeDelta.y, 50) << "late frame " << i << " after the restart";
  }
  h.engine->Frame(kFrame);
  EXPECT_NEAR(p.rect->sizeDelta.y, 320, 1e-3f);
}

TEST(SetHeightTest, ALastChildAtHeightZeroChangesNothingAndStaysEnabled) {
  UiHarness h("");
  Panel p(h);
  // Not on a canvas: its world height is exactly what it is given.
  SceneObject& loose = h.engine->scene()->CreateObject("Loose");
  auto& looseRect = loose.AddComponent<RectTransform>();
  // The sideways offset of 25 shows that only the height matters: a child away from the origin but
  // at height 0 still counts as having none.
  loose.transform().localPosition = {25, 0, 0};
  p.height->lastChild = &looseRect;
  h.Load();
  // Eleven late frames in total with the one in Load, well past the fifth, so an unchanged panel
  // cannot just mean that the wait is still running.
  for (int i = 0; i < 10; ++i) h.engine->Frame(kFrame);
  EXPECT_EQ(p.rect->sizeDelta, (Vec2{640, 50}));
  EXPECT_TRUE(p.height->enabled());
}

// --- inspector ---------------------------------------------------------------------------------

TEST(LocalizedUiInspect, EveryComponentListsItsDocumentedMembers) {
  UiHarness h("");
  SceneObject& o = h.Element("All");
  o.AddComponent<Text>();
  struct Case {
    Component* component;
    std::vector<const char*> names;
  };
  // The components are added while the table is built, to the object that already has a Text, and
  // before Load, so they are inspected after taking part in a load.
  const Case cases[] = {
      {&o.AddComponent<UILocalizer>(), {"required", "hideIfEmpty", "key", "alternateFont", "capitalizeText"}},
      {&o.AddComponent<FitWidth>(), {"keyLookUp", "widest"}},
      {&o.AddComponent<SetHeight>(), {"lastChild", "spaceAfter", "count"}},
  };
  h.Load();
  for (const Case& c : cases) {
    // A new reader for each component, so a name listed by one cannot satisfy the check for
    // another.
    Inspector reader = Inspector::Reader(h.engine->scene());
    c.component->Inspect(reader);
    for (const char* name : c.names)
      EXPECT_TRUE(reader.out().contains(name)) << c.component->ClassName() << "." << name;
  }

  auto* localizer = o.GetComponent<UILocalizer>();
  // The same Inspect method also writes: given a member name and a value as text, it sets that
  // member. Here the font's name has to resolve to the very Font object the library returns as its
  // alternate.
  Inspector writer = Inspector::Writer(h.engine->scene(), "alternateFont", "Noto Sans CJK SC");
  localizer->Inspect(writer);
  EXPECT_EQ(localizer->alternateFont, &h.engine->System<FontLibrary>().alternate());
}

}  // namespace
}  // namespace lull
