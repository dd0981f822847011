#pragma once
// CurlHttpPoster — the analytics upload's HTTP POST through libcurl (desktop builds). TLS peers
// are verified as libcurl does by default; redirects are not followed.
#include "game/services/AnalyticsUploader.h"

namespace game {

class CurlHttpPoster {
public:
    CurlHttpPoster() = delete;
    // Whether this build can upload at all (the browser build has no libcurl).
    static bool Available();
    // A poster for AnalyticsUploader; nothing when unavailable.
    static AnalyticsUploader::HttpPoster Make();
};

} // namespace game
