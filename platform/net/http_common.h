// What every HttpClient transport (libcurl on the desktop, the Fetch API in the browser) says the
// same way: which addresses are refused before any transfer, the text of a failed status, and the
// canned outcomes of the simulator and the tests.
//
// Public surface: HttpRefusalOf, HttpStatusText, HttpReasonPhrase, HttpCanned.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lull {

// Why a URL is refused before any transfer starts (empty, not http or https, a NUL byte), or empty
// when it may be requested.
std::string HttpRefusalOf(std::string_view url);
// The usual reason phrase of a failure status ("Not Found"), empty for one without.
std::string_view HttpReasonPhrase(long status);
// "404 Not Found": the status and its reason phrase, as a reply without a status line reads.
std::string HttpStatusText(long status);

// A canned outcome: a status and body, or (error non-empty) a transport failure.
struct HttpCanned {
  long status = 0;
  std::vector<uint8_t> body;
  std::string error;
};

}  // namespace lull
