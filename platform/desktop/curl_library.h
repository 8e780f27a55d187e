#pragma once
// libcurl, opened the first time a transfer needs it instead of by the loader at start-up:
// with the TLS, Kerberos and LDAP libraries it brings it is about thirty shared objects, which a
// run that never reaches the network (most runs) would map and relocate for nothing.
// Public surface: CurlLibrary (its entry points, Get, loadError).
#include <curl/curl.h>

#include <string>

namespace lull {

struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_url) url;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_free) free;

  // The library, opened once for the process and kept open; null when it or one of the entry points
  // above is missing (loadError() then says which). Safe to call from any thread.
  static const CurlLibrary* Get();
  static std::string loadError();
};

}  // namespace lull
