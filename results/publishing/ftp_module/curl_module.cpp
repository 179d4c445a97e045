// The FTP client's module: the transfer library's functions.
#include "results/publishing/ftp_module/curl_functions.h"

namespace {

// Filled by position, so the entries must keep the member order of CurlFunctions, read here row by
// row from left to right.
const quen::CurlFunctions kFunctions{sizeof(quen::CurlFunctions), &curl_global_init,   &curl_easy_init,
                                     &curl_easy_cleanup,          &curl_easy_setopt,   &curl_easy_perform,
                                     &curl_easy_getinfo,          &curl_easy_strerror, &curl_url,
                                     &curl_url_cleanup,           &curl_url_set,       &curl_slist_append,
                                     &curl_slist_free_all};

} // namespace

// The name must stay equal to kCurlFactory; C linkage keeps it unmangled.
extern "C" __attribute__((visibility("default"))) const void* quen_curl_functions() { return &kFunctions; }
