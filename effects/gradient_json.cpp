/*
 * Converts gradients between their key lists and JSON. Writing builds a fresh object from the mode
 * and both key lists. Reading parses everything into local arrays and a local mode first and
 * touches the gradient only in its last two statements, so an exception thrown while parsing
 * leaves it as it was.
 */
#include "effects/gradient_json.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/render/gradient.h"
#include "platform/scene/inspector.h"

namespace lull {

void to_json(nlohmann::json& j, const Gradient& g) {
  j = nlohmann::json::object();
  j["mode"] = g.mode == GradientMode::Fixed ? "Fixed" : "Blend";
  nlohmann::json colors = nlohmann::json::array(), alphas = nlohmann::json::array();
  for (const GradientColorKey& k : g.colorKeys()) {
    nlohmann::json c;
    to_json(c, Color{k.color.r, k.color.g, k.color.b, 1});
    c.erase(3);  // keys carry no alpha
    colors.push_back({{"color", c}, {"time", ReportFloat(k.time)}});
  }
  for (const GradientAlphaKey& k : g.alphaKeys())
    alphas.push_back({{"alpha", ReportFloat(k.alpha)}, {"time", ReportFloat(k.time)}});
  j["colorKeys"] = std::move(colors);
  j["alphaKeys"] = std::move(alphas);
}

void from_json(const nlohmann::json& j, Gradient& g) {
  if (!j.is_object()) throw std::invalid_argument("expects an object with colorKeys and alphaKeys");
  GradientColorKey colors[Gradient::kMaxKeys];
  GradientAlphaKey alphas[Gradient::kMaxKeys];
  // The size check here keeps the loops below inside the fixed arrays. The returned reference
  // points into j, so nothing is copied.
  auto list = [&](const char* name) -> const nlohmann::json& {
    auto it = j.find(name);
    if (it == j.end() || !it->is_array() || it->empty() || it->size() > Gradient::kMaxKeys)
      throw std::invalid_argument(std::string(name) + " must list 1 to 8 keys");
    return *it;
  };
  const nlohmann::json& cj = list("colorKeys");
  const nlohmann::json& aj = list("alphaKeys");
  // A key without "color" or "time" makes at() throw the JSON library's own exception, not
  // std::invalid_argument.
  for (size_t i = 0; i < cj.size(); ++i) {
    from_json(cj[i].at("color"), colors[i].color);
    colors[i].time = cj[i].at("time").get<float>();
  }
  for (size_t i = 0; i < aj.size(); ++i) {
    alphas[i].alpha = aj[i].at("alpha").get<float>();
    alphas[i].time = aj[i].at("time").get<float>();
  }
  // Starts from the current mode, so input without "mode" keeps it.
  GradientMode mode = g.mode;
  if (auto it = j.find("mode"); it != j.end()) {
    if (*it == "Blend") mode = GradientMode::Blend;
    else if (*it == "Fixed")
      mode = GradientMode::Fixed;
    else
      throw std::invalid_argument("mode must be \"Blend\" or \"Fixed\"");
  }
  // The spans cover just the entries filled above, not the whole arrays.
  g.SetKeys(std::span(colors, cj.size()), std::span(alphas, aj.size()));
  g.mode = mode;
}

}  // namespace lull
