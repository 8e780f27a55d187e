#include "platform/net/file_url.h"

#include <memory>

#include "platform/net/curl_library.h"

namespace lull {

std::string FileUrl(const std::string& path) {
  const CurlLibrary* curl = CurlLibrary::Get();
  if (path.empty() || path.front() != '/' || !curl) return {};
  const std::unique_ptr<CURLU, decltype(curl->url_cleanup)> url(curl->url(), curl->url_cleanup);
  if (!url || curl->url_set(url.get(), CURLUPART_SCHEME, "file", 0) != CURLUE_OK ||
      curl->url_set(url.get(), CURLUPART_PATH, path.c_str(), CURLU_URLENCODE) != CURLUE_OK)
    return {};
  char* text = nullptr;
  if (curl->url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || !text) return {};
  std::string out(text);
  curl->free(text);
  return out;
}

}  // namespace lull
