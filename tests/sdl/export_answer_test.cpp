// The export on the desktop, as a user does it twice: the real device services write into the
// documents folder without replacing a file, and the answer names the folder and the file in a
// short sentence ("Saved in Documents as lull-diary-2027-01-04.json", then "…-2.json"), whole on
// its lines, while the buttons below it stay where the finger expects them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/scenes/scene_list.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/sdl/desktop_device_services.h"
#include "platform/services/diary_entry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "tests/testing/scratch_dir.h"
#include "tests/testing/shipped_languages.h"
#include "ui/diary_view.h"

namespace lull {
namespace {

constexpr const char* kDiary = "Canvas/Scroll View/Content/Stats Page/Diary";
constexpr const char* kClear = "Canvas/Scroll View/Content/Stats Page/Clear Button";

TEST(ExportAnswer, TwoExportsSayWhereEachFileWentInAShortWholeSentence) {
  const char* before = std::getenv("XDG_DOCUMENTS_DIR");
  const std::string saved = before ? before : "";
  for (SystemLanguage language : testing::kShippedLanguages) {
    SCOPED_TRACE(ToString(language));
    const testing::ScratchDir scratch("export-answer");
    const std::filesystem::path documents = scratch.path() / "Documents";
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);

    EngineServices services;
    services.assetsRoot = std::getenv("LULL_ASSETS_DIR") ? std::getenv("LULL_ASSETS_DIR") : "assets";
    services.deviceServices = std::make_unique<DesktopDeviceServices>();
    Engine e(std::move(services));
    e.log().echoToStderr = false;
    e.System<AudioMixer>().SetMode(AudioMixer::Mode::None);
    e.device().screenWidth = 1080;
    e.device().screenHeight = 2520;  // 9:21, the narrowest line
    e.device().systemLanguage = language;
    e.time().SetUtcStart(1799064000);  // 2027-01-04 12:00 UTC
    e.time().SetLocalOffset(0);
    DiaryEntry d;
    d.startMs = static_cast<int64_t>(1799064000 - 3600) * 1000;
    d.seconds = 300;
    d.endMs = d.startMs + 301000;
    d.difficulty = "id_difficulty_medium";
    ASSERT_TRUE(e.settings().AddDiaryEntry(d));
    e.SetSceneList(ProgramScenes());
    e.LoadSceneNow(e.SceneIndex("exercise"));
    for (int i = 0; i < 60; ++i) e.Frame(1.f / 60);

    DiaryView& view = *e.scene()->Find(kDiary)->GetComponent<DiaryView>();
    const RectTransform& clear = *e.scene()->Find(kClear)->GetComponent<RectTransform>();
    const Rect clearBefore = clear.screenRect();
    for (const char* file : {"lull-diary-2027-01-04.json", "lull-diary-2027-01-04-2.json"}) {
      SCOPED_TRACE(file);
      view.OnExportTapped();
      for (int i = 0; i < 5; ++i) e.Frame(1.f / 60);
      EXPECT_TRUE(std::filesystem::is_regular_file(documents / file));
      const Text& answer = *view.exportStatus;
      if (language == SystemLanguage::English) {
        EXPECT_EQ(answer.text(), std::string("Saved in Documents as ") + file);
      }
      EXPECT_NE(answer.text().find("Documents"), std::string::npos) << answer.text();
      EXPECT_EQ(answer.text().find(documents.string()), std::string::npos) << "no whole path: " << answer.text();
      // Broken only between words: the file name is whole on one line, and the answer fits its place.
      const TextLayout& layout = answer.Layout(answer.rectTransform()->rect().width);
      bool whole = false;
      for (const TextLine& line : layout.lines)
        whole = whole ||
                answer.text().substr(static_cast<size_t>(line.begin), static_cast<size_t>(line.length)).find(file) !=
                    std::string::npos;
      EXPECT_TRUE(whole) << "the file name is split across lines: " << answer.text();
      EXPECT_LE(layout.height, answer.rectTransform()->rect().height + 0.5f) << answer.text();
      EXPECT_FLOAT_EQ(clear.screenRect().y, clearBefore.y) << "the button below did not move";
    }
  }
  if (before) setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_DOCUMENTS_DIR");
}

}  // namespace
}  // namespace lull
