// HttpGet: a plain HTTP/1.1 GET over a socket, enough for a configuration document on a local or
// intranet server — no TLS, no redirects. It blocks, so callers run it on a worker thread; it gives
// up cleanly at the time limit or when asked to stop.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct HttpUrl {
  std::string host;
  std::string port = "80";
  std::string path = "/";
};

// Splits "http://host[:port][/path]". False for any other scheme or a malformed URL.
bool ParseHttpUrl(std::string_view url, HttpUrl* out, std::string* error = nullptr);
bool IsHttpUrl(std::string_view text);

struct HttpResponse {
  bool ok = false;  // a complete response with status 200
  int status = 0;   // 0 when no status line arrived
  std::string body;
  std::string error;
};

struct HttpOptions {
  double timeoutSeconds = 5.0;              // for the whole exchange, connecting included
  std::size_t maxBodyBytes = 4u << 20;      // a larger body is an error
  const std::atomic<bool>* stop = nullptr;  // set from another thread to give up at once
};

HttpResponse HttpGet(std::string_view url, const HttpOptions& options = {});

}  // namespace engine
