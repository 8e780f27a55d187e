#include "localization/localization_manager.h"

#include <algorithm>
#include <utility>

#include "localization/localization_layout.h"
#include "localization/shipped_languages.h"
#include "localization/ui_localizer.h"
#include "platform/text/utf8.h"
#include "platform/net/http_service.h"
#include "platform/net/image_decode.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/services/settings_store.h"
#include "platform/text/xml_document.h"
#include "platform/ui/raw_image.h"

namespace lull {

namespace {

constexpr std::string_view kTrue = "true";

std::string TooLargeRefusal(uint64_t bytes) {
  return "Language file refused: " + std::to_string(bytes) + " bytes, more than the " +
         std::to_string(LocalizationManager::kMaxFileBytes) + " a language file may hold";
}

struct LanguageRow {
  SystemLanguage device;
  const char* file;
};

// Chinese without a script reads the traditional file but keeps its own language value.
constexpr LanguageRow kLanguageTable[] = {
    {SystemLanguage::Chinese, "chinese_traditional.xml"},
    {SystemLanguage::ChineseTraditional, "chinese_traditional.xml"},
    {SystemLanguage::Danish, "danish.xml"},
    {SystemLanguage::French, "french.xml"},
    {SystemLanguage::German, "german.xml"},
    {SystemLanguage::Italian, "italian.xml"},
    {SystemLanguage::Japanese, "japanese.xml"},
    {SystemLanguage::Russian, "russian.xml"},
    {SystemLanguage::Spanish, "spanish.xml"},
    {SystemLanguage::Swedish, "swedish.xml"},
    {SystemLanguage::ChineseSimplified, "chinese_simplified.xml"},
    {SystemLanguage::English, "english.xml"},
};

// Why a parsed document is refused as a language file, or empty. Checked after parsing because
// the parser itself walks any depth without recursion; the walk here stops at the first refusal.
std::string Refusal(const XmlDocument& document) {
  int depth = 1;
  for (XmlNode n = document.FirstChild(); n;) {
    if (n.Kind() == XmlNodeKind::Doctype) {
      // A language file has no use for a DTD, and its entity declarations are how expansion
      // attacks start; the reader expands none, but a file carrying one is not a language file.
      return "Language file refused: it holds a document type declaration";
    }
    if (depth > LocalizationManager::kMaxDepth) {
      return "Language file refused: elements nest deeper than " + std::to_string(LocalizationManager::kMaxDepth) +
             " levels";
    }
    if (XmlNode child = n.FirstChild()) {
      n = child;
      ++depth;
      continue;
    }
    while (depth > 0 && !n.NextSibling()) {
      n = n.Parent();
      --depth;
    }
    if (depth == 0) break;
    n = n.NextSibling();
  }
  return {};
}

}  // namespace

LocalizationManager::LocalizationManager() : alive_(std::make_shared<LocalizationManager*>(this)) {}

LocalizationManager::~LocalizationManager() { *alive_ = nullptr; }

std::string_view LocalizationManager::TextOf(Engine& engine, std::string_view id) {
  if (LocalizationManager* loc = Of(engine)) return loc->GetString(id);
  return id;
}

LocalizationManager* LocalizationManager::Of(Engine& engine) {
  SingletonRegistry& singletons = engine.singletons();
  if (LocalizationManager* registered = singletons.Get<LocalizationManager>()) return registered;
  // None registered (none has loaded yet, or the registered one has gone): the loaded scene's
  // manager, kept for the next lookup.
  Scene* scene = engine.scene();
  LocalizationManager* found = scene ? scene->FindComponent<LocalizationManager>(true) : nullptr;
  if (found) singletons.Register(*found);
  return found;
}

LocalizationManager* LocalizationManager::Instance() {
  Engine* engine = Engine::Current();
  return engine ? Of(*engine) : nullptr;
}

LocalizationManager::LanguageChoice LocalizationManager::FileForLanguage(SystemLanguage deviceLanguage) {
  for (const LanguageRow& row : kLanguageTable)
    if (row.device == deviceLanguage) return {row.file, deviceLanguage};
  return {"english.xml", SystemLanguage::English};
}

void LocalizationManager::OnLoad() {
  engine().singletons().Register(*this);

  SystemLanguage l = engine().device().systemLanguage;
  // A stored choice of a shipped language wins; anything else in its place is ignored.
  if (auto stored = SystemLanguageFromString(engine().settings().GetString(keyLanguage)); stored && IsShipped(*stored))
    l = *stored;
  LanguageChoice choice = FileForLanguage(l);
  language_ = choice.language;
  configFile = choice.file;
  LoadFromCache();
}

void LocalizationManager::SwitchLanguage(SystemLanguage l) {
  LanguageChoice choice = FileForLanguage(l);
  if (choice.language == language_ && configFile == choice.file) return;
  language_ = choice.language;
  configFile = choice.file;
  LoadFromCache();
}

void LocalizationManager::OnTeardown() { Unregister(); }

void LocalizationManager::Unregister() {
  engine().singletons().Unregister(*this);
  *alive_ = nullptr;
  alive_ = std::make_shared<LocalizationManager*>(this);  // a fresh token for calls after teardown
  if (HttpService* http = engine().FindSystem<HttpService>())
    for (const PendingPicture& p : pendingPictures_)
      if (p.request) http->client().Cancel(p.request);
  pendingPictures_.clear();
  // Elements that outlive this manager must not keep pointing at its textures.
  for (ShownPicture& s : shownPictures_)
    if (Exists(s.target, {}) && s.target->texture == s.texture.get()) s.target->texture = nullptr;
  shownPictures_.clear();
}

void LocalizationManager::LoadFromCache() { LoadAsync(engine().files().root() + "/" + configFile); }

void LocalizationManager::LoadAsync(std::string path) {
  std::weak_ptr<LocalizationManager*> alive = alive_;
  engine().files().ReadAsync(
      configFile,
      [alive, path = std::move(path)](const AssetFiles::Result& r) {
        auto token = alive.lock();
        LocalizationManager* self = token ? *token : nullptr;
        if (!self) return;
        if (r.ok) {
          self->ParseXML(r.bytes);
          return;
        }
        if (r.tooLarge) {
          self->OnDownloadError(TooLargeRefusal(r.size));
          return;
        }
        std::string message = "Couldn't open " + path;
        // The crash reporter also writes the developer log.
        self->engine().crashReporter().NotifyError(message);
      },
      kMaxFileBytes);
}

bool LocalizationManager::ParseXML(std::string_view xmlData) {
  if (xmlData.size() > kMaxFileBytes) {
    OnDownloadError(TooLargeRefusal(xmlData.size()));
    return false;
  }
  XmlDocument document;
  if (!document.Parse(xmlData)) {
    OnDownloadError(document.ErrorDescription());
    return false;
  }
  if (std::string refusal = Refusal(document); !refusal.empty()) {
    OnDownloadError(refusal);
    return false;
  }

  errors_.clear();
  strings.clear();
  hasTable_ = true;
  for (XmlNode top = document.FirstChild(); top; top = top.NextSibling())
    if (XmlNode first = top.FirstChild()) ParseXMLNode(first);

  RefreshInterface();

  if (errors_.empty()) {
    onLoadComplete.Invoke();
    return true;
  }
  OnDownloadError(errors_);
  return false;
}

void LocalizationManager::RefreshInterface() {
  Scene& scene = object().scene();
  std::vector<UILocalizer*> localizers;
  scene.FindComponents(localizers, true);
  for (UILocalizer* l : localizers) AddError(l->UpdateLocalization());
  std::vector<LocalizationLayout*> layouts;
  scene.FindComponents(layouts, true);
  for (LocalizationLayout* l : layouts) l->DoLayout();
}

void LocalizationManager::ParseXMLNode(XmlNode node) {
  for (; node; node = node.NextSibling()) {
    std::string_view name = node.Name();
    if (node.Kind() == XmlNodeKind::Element && name == "string") {
      AddString(std::string(GetAttribute(node, "id")), NormalizeXML(node.TextContent()));
    } else if (node.Kind() == XmlNodeKind::Comment) {
      continue;
    } else {
      std::string error = "UNKNOWN TAG: \n\t id = \"";
      error += name;
      error += "\" \n\t content = \"";
      node.AppendTextContent(error);
      error += "\"";
      AddError(error);
    }
  }
}

std::string_view LocalizationManager::GetAttribute(const XmlNode& node, std::string_view attrib) {
  return node.Attribute(attrib);
}

void LocalizationManager::AddError(std::string_view error) {
  if (error.empty()) return;
  errors_ += error;
  errors_ += "\n\n";
}

std::string LocalizationManager::NormalizeXML(std::string_view source) {
  std::string result;
  result.reserve(source.size());
  size_t begin = 0;
  while (true) {
    size_t end = source.find('\n', begin);
    std::string_view line = source.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    if (!result.empty()) result += '\n';
    result += utf8::TrimWhiteSpace(line);
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  std::string_view trimmed = utf8::TrimWhiteSpace(result);
  if (trimmed.size() == result.size()) return result;
  return std::string(trimmed);
}

const std::string& LocalizationManager::GetString(std::string_view id) {
  for (const LocalizedString& s : strings)
    if (s.id == id) return s.text;
  auto it = misses_.find(id);
  if (it == misses_.end()) it = misses_.emplace(std::string(id), false).first;
  // Before any table exists every id misses, and the parse refreshes what those lookups showed:
  // that is no miss worth a line. Once there is a table, each missing id is reported the first
  // time only, since callers that show it every frame would otherwise flood the log.
  if (!it->second && (hasTable_ || !strings.empty())) {
    it->second = true;
    std::string message = "Didn't find id \"";
    message += id;
    message += '"';
    engine().log().Write(message);
  }
  return it->first;
}

bool LocalizationManager::GetBool(std::string_view id) { return GetString(id) == kTrue; }

void LocalizationManager::AddString(std::string id, std::string text) {
  strings.push_back({std::move(id), std::move(text)});
  hasTable_ = true;
}

void LocalizationManager::Clear() {
  strings = {};
  hasTable_ = true;  // an empty table, but a table: lookups now miss for real
}

void LocalizationManager::OnDownloadError(std::string_view error, bool /*isError*/) {
  engine().crashReporter().NotifyError(error);  // also writes the developer log
}

// --- pictures ---------------------------------------------------------------------------------

void LocalizationManager::LoadRawImage(RawImage* t, std::string v) { LoadRawImageCo(t, std::move(v)); }

void LocalizationManager::LoadRawImageCo(RawImage* t, std::string v) {
  const uint64_t ticket = nextTicket_++;
  pendingPictures_.push_back({ticket, t, t ? t->object().Path() : std::string(), 0});
  std::weak_ptr<LocalizationManager*> alive = alive_;

  if (v.find("http://") != std::string::npos) {
    HttpRequestId id = engine().System<HttpService>().client().GetPicture(v, [alive, ticket](PictureResponse r) {
      auto token = alive.lock();
      if (LocalizationManager* self = token ? *token : nullptr) {
        if (!r.http.ok) self->FinishPicture(ticket, false, r.http.error, nullptr);
        else if (!r.hasImage)
          self->FinishPicture(ticket, false, r.decodeError, nullptr);
        else
          self->FinishPicture(ticket, true, {}, &r.image);
      }
    });
    // The callback never runs synchronously, so the entry is still there.
    for (PendingPicture& p : pendingPictures_)
      if (p.ticket == ticket) p.request = id;
    return;
  }

  // Everything else (a bare name, and https addresses too) names a file of the shipped folder;
  // the folder refuses absolute paths and paths that climb out of it.
  std::string shown = engine().files().root() + "/" + v;
  engine().files().ReadAsync(v, [alive, ticket, shown](const AssetFiles::Result& r) {
    auto token = alive.lock();
    LocalizationManager* self = token ? *token : nullptr;
    if (!self) return;
    if (!r.ok) {
      self->FinishPicture(ticket, false, "Couldn't open " + shown, nullptr);
      return;
    }
    DecodedImage image;
    std::string error;
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(r.bytes.data()), r.bytes.size());
    if (DecodeImage(bytes, image, &error)) self->FinishPicture(ticket, true, {}, &image);
    else
      self->FinishPicture(ticket, false, shown + ": " + error, nullptr);
  });
}

void LocalizationManager::FinishPicture(uint64_t ticket, bool ok, const std::string& error, const DecodedImage* image) {
  auto it = std::find_if(pendingPictures_.begin(), pendingPictures_.end(),
                         [&](const PendingPicture& p) { return p.ticket == ticket; });
  if (it == pendingPictures_.end()) return;
  PendingPicture pending = std::move(*it);
  pendingPictures_.erase(it);

  if (!ok) {
    // A request that succeeded but held no picture is reported too: the element silently keeping
    // its old texture would hide a broken address.
    OnDownloadError(error);
    return;
  }
  // Textures made for elements that are gone have nobody left to show them.
  std::erase_if(shownPictures_, [&](const ShownPicture& s) { return !Exists(s.target, {}); });
  if (!Exists(pending.target, pending.targetPath)) return;

  ShownPicture* shown = nullptr;
  for (ShownPicture& s : shownPictures_)
    if (s.target == pending.target) shown = &s;
  if (!shown) shown = &shownPictures_.emplace_back(ShownPicture{pending.target, std::make_unique<Texture>(1, 1)});
  if (!shown->texture->LoadRGBA(image->width, image->height, image->rgba)) {
    OnDownloadError("Picture of " + std::to_string(image->width) + " x " + std::to_string(image->height) +
                    " pixels cannot be shown");
    return;
  }
  pending.target->texture = shown->texture.get();
}

// An element counts as existing while it is a live component of this manager's scene (and, when a
// path is given, still sits at that path: an element destroyed and replaced at the same address by
// an unrelated one is not taken for it).
bool LocalizationManager::Exists(const RawImage* t, const std::string& path) const {
  if (!t) return false;
  std::vector<RawImage*> all;
  object().scene().FindComponents(all, true);
  if (std::find(all.begin(), all.end(), t) == all.end()) return false;
  return path.empty() || t->object().Path() == path;
}

// --- inspector --------------------------------------------------------------------------------

void LocalizationManager::Inspect(Inspector& in) {
  in.Field("configFile", configFile);
  in.Field("strings", strings);
  in.EnumField("editorLanguage", editorLanguage, SystemLanguageNames());
  in.Property("language", std::string(ToString(language_)));
  in.Property("onLoadCompleteListeners", onLoadComplete.listenerCount());
  in.Handler("Clear", [this](const nlohmann::json&) { Clear(); });
  in.Handler("AddString",
             [this](const nlohmann::json& a) { AddString(a.at(0).get<std::string>(), a.at(1).get<std::string>()); });
  in.Handler("ParseXML", [this](const nlohmann::json& a) { ParseXML(a.at(0).get<std::string>()); });
}

}  // namespace lull
