// What the FTP client's module (quen_curl.so) gives: the transfer library's
// own functions, so that it (and its TLS, directory and compression
// libraries) is mapped only once something is published.
#pragma once

#include <cstddef>
#include <curl/curl.h>

namespace quen {

struct CurlFunctions {
    std::size_t size; // sizeof(CurlFunctions) as the module was built
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_url) url;
    decltype(&curl_url_cleanup) urlCleanup;
    decltype(&curl_url_set) urlSet;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
};

inline constexpr const char* kCurlModule = "quen_curl";
inline constexpr const char* kCurlFactory = "quen_curl_functions";

} // namespace quen
