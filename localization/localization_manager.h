// The string table: on scene load it picks the language file for the device language, reads it
// from the shipped folder, replaces the table, refreshes every UILocalizer and LocalizationLayout
// and raises onLoadComplete. Every text the user sees is looked up here by its string id.
//
// Public surface: LocalizationManager (Instance, language, configFile, strings, editorLanguage,
// onLoadComplete, GetString, GetBool, ParseXML, NormalizeXML, AddString, Clear, OnDownloadError,
// LoadRawImage, FileForLanguage, kMaxFileBytes, kMaxDepth).
#pragma once

#include <cstdint>
#include <memory>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "localization/localized_string.h"
#include "platform/net/http_client.h"
#include "platform/scene/component.h"
#include "platform/scene/device.h"
#include "platform/ui/ui_event.h"

namespace lull {

class Engine;
class RawImage;
class Texture;
class XmlNode;
struct DecodedImage;

class LocalizationManager : public Component {
  LULL_COMPONENT(LocalizationManager)
 public:
  // A language file larger than this is refused unread; the shipped ones are about 5 KB.
  static constexpr size_t kMaxFileBytes = 1024 * 1024;
  // Nodes nested deeper than this (the root element is level 1) refuse the file: a table needs 3
  // or 4 levels, and a deeper document is broken or hostile.
  static constexpr int kMaxDepth = 32;

  LocalizationManager();
  ~LocalizationManager() override;

  // The manager registered with `engine` (at load). With none registered (or the registered one
  // torn down) it searches the engine's loaded scene, registers what it finds and returns it; null
  // when there is no scene or it holds no manager. Components call Of(engine()).
  static LocalizationManager* Of(Engine& engine);
  // Of() for the current engine (Engine::Current()); null while none is current.
  static LocalizationManager* Instance();
  // The text of `id` in the engine's string table; the id itself where the scene has no table (as
  // a missing entry reads). Valid as GetString's reference is, or as long as `id` where no table.
  static std::string_view TextOf(Engine& engine, std::string_view id);

  // File name of the language file in use; replaced at load.
  std::string configFile;
  // The table in file order. A scene may pre-fill it; the first successful parse replaces it.
  std::vector<LocalizedString> strings;
  // Carried for the scene's editor; no behaviour reads it.
  SystemLanguage editorLanguage = SystemLanguage::Unknown;
  // Raised after a load that gathered no errors.
  Event<> onLoadComplete;

  // Settings-store key of the language the user chose (its name, e.g. "German"); without one the
  // device language decides.
  static constexpr std::string_view keyLanguage = "language";

  // The language chosen at load (or by the last SwitchLanguage).
  SystemLanguage language() const { return language_; }
  // Loads the file of another language now (texts and fonts follow when it has been read, a later
  // frame); a language without a file loads English.
  void SwitchLanguage(SystemLanguage l);

  // The text of the first entry with this id. A miss returns the id itself and logs
  // "Didn't find id \"<id>\"" the first time that id misses a table (a lookup before any table
  // exists, loaded, pre-filled or built with AddString/Clear, logs nothing). The reference stays valid until the table
  // next changes (a hit) or for the manager's lifetime (a miss). A hit allocates nothing.
  const std::string& GetString(std::string_view id);
  // True exactly when GetString(id) is "true".
  bool GetBool(std::string_view id);

  // Replaces the table from the text of a language file and refreshes the localized interface.
  // A document that does not parse (or is refused: too large, a DTD, nested too deep) leaves
  // table, errors and interface as they were. True when the load gathered no errors.
  bool ParseXML(std::string_view xmlData);
  // Trims white space from both ends of every line and of the whole text; lines stay split by
  // one line feed each. White space: ASCII space, tab, CR, LF, VT, FF, U+0085, U+00A0, U+1680,
  // U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000. U+2060 WORD JOINER is not white
  // space: the files put it before a space that must survive ("&#x2060; cm").
  static std::string NormalizeXML(std::string_view source);

  // Appends an entry, without looking for an existing one.
  void AddString(std::string id, std::string text);
  void Clear();
  // Reports `error` to the crash reporter, then writes it to the log. `isError` is not read.
  void OnDownloadError(std::string_view error, bool isError = true);

  // Loads a PNG or JPEG into `t`: an address containing "http://" is downloaded as it stands,
  // anything else (https addresses too) is read from the shipped folder. Completes in a later frame;
  // a failure is reported through OnDownloadError and `t` keeps its texture. The texture is owned by
  // this manager and reused for the next picture loaded into the same element.
  void LoadRawImage(RawImage* t, std::string v);

  // The language file and resulting language for a device language.
  struct LanguageChoice {
    const char* file;
    SystemLanguage language;
  };
  static LanguageChoice FileForLanguage(SystemLanguage deviceLanguage);

  void OnLoad() override;
  void OnTeardown() override;
  void Inspect(Inspector& in) override;

 private:
  // A picture request in flight, and the element it is for (found again by pointer and path
  // when it completes, so an element destroyed meanwhile is never touched).
  struct PendingPicture {
    uint64_t ticket;
    RawImage* target;
    std::string targetPath;
    HttpRequestId request;  // 0 for a read from the shipped folder
  };
  // A texture this manager made, and the element it was made for.
  struct ShownPicture {
    RawImage* target;
    std::unique_ptr<Texture> texture;
  };

  void LoadFromCache();
  void LoadAsync(std::string path);
  void AddError(std::string_view error);
  static std::string_view GetAttribute(const XmlNode& node, std::string_view attrib);
  void ParseXMLNode(XmlNode node);
  void RefreshInterface();

  void LoadRawImageCo(RawImage* t, std::string v);
  void FinishPicture(uint64_t ticket, bool ok, const std::string& error, const DecodedImage* image);
  bool Exists(const RawImage* t, const std::string& path) const;
  void Unregister();

  SystemLanguage language_ = SystemLanguage::English;
  std::string errors_;
  // Ids that missed, so a miss can return a reference that outlives the call, each with whether
  // its miss has been reported.
  std::map<std::string, bool, std::less<>> misses_;
  // A table has been loaded or built (Clear and AddString count): from then on misses are real.
  bool hasTable_ = false;
  // Completions of reads and downloads check it: a routine outliving its manager does nothing.
  std::shared_ptr<LocalizationManager*> alive_;
  std::vector<PendingPicture> pendingPictures_;
  std::vector<ShownPicture> shownPictures_;
  uint64_t nextTicket_ = 1;
};

}  // namespace lull
