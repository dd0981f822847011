/*
 * Sends one request body over HTTP with libcurl and reports the status code, or 0 with an error
 * text when no complete answer came. Make sets up libcurl once and hands out Post, which blocks
 * its thread until the transfer ends, times out or is cancelled. Builds without PETPEN_HAS_CURL
 * get an empty function instead.
 */
#include "game/services/CurlHttpPoster.h"

#ifdef PETPEN_HAS_CURL
#include <curl/curl.h>
#include <mutex>
#endif

namespace game {

#ifdef PETPEN_HAS_CURL
namespace {

// libcurl takes any other return value as a write error, and without a callback it would print the
// answer to stdout.
size_t DiscardBody(char* /*data*/, size_t size, size_t count, void* /*user*/) {
    return size * count;
}

// A nonzero return makes libcurl abort the transfer, so Post returns 0 and the batch stays queued.
int CancelProgress(void* user, curl_off_t /*dlTotal*/, curl_off_t /*dlNow*/, curl_off_t /*ulTotal*/,
                   curl_off_t /*ulNow*/) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

long Post(const std::string& url, const std::string& body, const std::atomic<bool>& cancel,
          std::string& error) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        error = "libcurl could not start";
        return 0;
    }
    char message[CURL_ERROR_SIZE] = {};
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-ndjson");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl does not copy the body, so it must live until the transfer ends. The explicit size
    // saves libcurl from measuring it as a C string.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // Keeps libcurl from using signals for timeouts, which does not suit a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    // The progress callback is called only with this switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CancelProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancel));
    long status = 0;
    const CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    } else {
        // The buffer has the more specific text when libcurl filled it; otherwise the general one
        // for the code is used.
        error = message[0] != '\0' ? message : curl_easy_strerror(result);
    }
    // The handle refers to this list during the transfer, so it is freed only afterwards.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return status;
}

} // namespace

bool CurlHttpPoster::Available() {
    return true;
}

AnalyticsUploader::HttpPoster CurlHttpPoster::Make() {
    // Once, before any worker runs: libcurl's global set-up is not thread-safe.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return Post;
}
#else
bool CurlHttpPoster::Available() {
    return false;
}

AnalyticsUploader::HttpPoster CurlHttpPoster::Make() {
    // Calling an empty std::function throws, so check Available first.
    return {};
}
#endif

} // namespace game
