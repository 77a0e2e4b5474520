// HttpClient: fetches one document by GET — the remote configuration. HTTPS with the system's
// certificate checks for any host; plain http:// only to a loopback address (local test servers),
// because anything fetched in the clear can be changed on the way. It blocks, so callers run it on
// a worker thread; it gives up cleanly at the time limit, past the size limit, or when asked to
// stop, and follows no redirects unless told to.
//
// The desktop client is built on libcurl. The web build supplies its own client (the browser's
// fetch) through MakeHttpClient under __EMSCRIPTEN__; everything above this interface is shared.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct HttpUrl {
  std::string host;
  std::string port = "80";
  std::string path = "/";
  bool https = false;
};

// Splits "http[s]://host[:port][/path]". False for any other scheme or a malformed URL.
bool ParseHttpUrl(std::string_view url, HttpUrl* out, std::string* error = nullptr);
// Whether the text names a network source (http:// or https://) rather than a file.
bool IsHttpUrl(std::string_view text);
// "localhost", 127.0.0.0/8 and ::1.
bool IsLoopbackHost(std::string_view host);
// Whether the URL may be fetched: well formed, and https unless the host is a loopback address.
bool CheckFetchUrl(std::string_view url, std::string* error = nullptr);

struct HttpResponse {
  bool ok = false;  // a complete response with status 200
  int status = 0;   // 0 when no status line arrived
  std::string body;
  std::string error;
};

struct HttpOptions {
  double timeoutSeconds = 5.0;              // for the whole exchange, connecting included
  std::size_t maxBodyBytes = 4u << 20;      // a larger body is an error
  int maxRedirects = 0;                     // redirects followed (each target checked again)
  const std::atomic<bool>* stop = nullptr;  // set from another thread to give up at once
  // Certificate authorities to trust instead of the system's (tests with their own server).
  std::string caFile;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Never throws; every failure is an HttpResponse with ok false and the reason in error.
  virtual HttpResponse Get(std::string_view url, const HttpOptions& options) = 0;
};

// The client of this platform.
std::unique_ptr<HttpClient> MakeHttpClient();

// One GET through the platform's client.
HttpResponse HttpGet(std::string_view url, const HttpOptions& options = {});

}  // namespace engine
