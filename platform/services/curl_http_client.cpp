// The desktop HttpClient on libcurl: TLS with peer and host verification, only the http and https
// protocols, no redirects unless asked (and then https only), the whole exchange under one
// deadline, the body capped while it arrives, and a stop flag checked as the transfer runs.
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/services/http_client.h"

namespace engine {
namespace {

// Runs one blocking GET through libcurl and turns whatever happens into an HttpResponse. Get
// checks the URL, sets up an easy handle and performs the transfer; meanwhile libcurl calls back
// into OnData for body bytes and OnProgress for the stop flag. All three share a Transfer on Get's
// stack, where the callbacks note why they ended the exchange. Get reads those notes before
// libcurl's own result code, because the code alone can't tell the reasons apart.
struct Transfer {
  std::string body;
  std::size_t maxBodyBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* stop = nullptr;
  bool stopped = false;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // The inner min keeps the unsigned subtraction from wrapping, so the right side is the room
  // left. With a limit of 10 and 8 bytes held, 2 more fit and a chunk of 3 is refused whole.
  if (n > t->maxBodyBytes - std::min(t->maxBodyBytes, t->body.size())) {
    t->tooLarge = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->stop && t->stop->load()) {
    t->stopped = true;
    // Any non-zero return makes libcurl abort the transfer.
    return 1;
  }
  return 0;
}

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient() {
    static std::once_flag once;
    // HttpGet makes a new client for each call, possibly on several threads, while libcurl's
    // global set-up should run once per process.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  HttpResponse Get(std::string_view url, const HttpOptions& options) override {
    HttpResponse r;
    if (!CheckFetchUrl(url, &r.error)) return r;
    CURL* curl = curl_easy_init();
    if (!curl) {
      r.error = "the HTTP library could not start";
      return r;
    }
    Transfer t;
    t.maxBodyBytes = options.maxBodyBytes;
    t.stop = options.stop;
    // A string_view need not end in a zero byte, and libcurl wants a C string.
    const std::string target(url);
    // libcurl reads a timeout of 0 as no limit, so the clamp turns zero and negative values into 1
    // ms. The default 5.0 becomes 5000, and an hour is the most.
    const long timeoutMs =
        static_cast<long>(std::clamp(options.timeoutSeconds, 0.001, 3600.0) * 1000.0);
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which don't work well on worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    if (options.maxRedirects > 0) {
      curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
      curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    } else {
      curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    }
    // Refuses a body whose announced length is too large before it is downloaded; OnData covers
    // lengths that are not announced. The 2^40 cap keeps the value within the signed curl_off_t. A
    // limit of 0 switches this option off, but OnData still refuses the first byte.
    curl_easy_setopt(
        curl, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<std::size_t>(options.maxBodyBytes, std::size_t{1} << 40)));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default, and without them OnProgress and the stop flag would never
    // be looked at.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "tarnhold-cases");

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // Must come before the cleanup, which frees the handle. The status can be set even when the
    // transfer failed later, for instance in the middle of the body.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    r.status = static_cast<int>(status);

    if (t.stopped) {
      r.error = "stopped";
    } else if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
      r.error = "the response is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else if (rc != CURLE_OK) {
      r.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(rc));
    } else if (status != 200) {
      r.error = "the server answered with status " + std::to_string(status);
    } else {
      r.ok = true;
      r.body = std::move(t.body);
    }
    return r;
  }
};

}  // namespace

std::unique_ptr<HttpClient> MakeHttpClient() {
  return std::make_unique<CurlHttpClient>();
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
