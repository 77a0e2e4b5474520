// What a server may answer: the input is sent as the whole response (status line, headers, body)
// by a server on this machine to the game's own HTTP client, which must end every exchange with
// a verdict inside its limits; a body that is accepted is then read as the configuration
// document. The input's first line is also tried as a configuration URL.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <thread>

#include "fuzz/fuzz_support.h"
#include "platform/services/http_client.h"
#include "platform/services/local_remote_config.h"

namespace {

constexpr std::size_t kMaxBody = 4096;

// Answers each connection with the current response, then closes it.
class Server {
 public:
  Server() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
      std::perror("fuzz server");
      std::abort();
    }
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/remote_config.json";
    std::thread([this] { Serve(); }).detach();
  }
  const std::string& url() const { return url_; }
  void SetResponse(std::string_view r) {
    std::lock_guard<std::mutex> lock(mutex_);
    response_.assign(r);
  }

 private:
  void Serve() {
    for (;;) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      // The request ends with an empty line; its content does not matter here.
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t got = ::recv(c, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      std::string response;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        response = response_;
      }
      std::size_t sent = 0;
      while (sent < response.size()) {
        const ssize_t put = ::send(c, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
      }
      ::shutdown(c, SHUT_RDWR);
      ::close(c);
    }
  }

  int fd_ = -1;
  std::string url_;
  std::mutex mutex_;
  std::string response_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog quiet;
  const std::string_view text = fuzz::Text(data, size);

  const std::string_view firstLine = text.substr(0, text.find('\n'));
  engine::HttpUrl url;
  if (engine::CheckFetchUrl(firstLine)) {
    TC_FUZZ_CHECK(engine::ParseHttpUrl(firstLine, &url));
    TC_FUZZ_CHECK(url.https || engine::IsLoopbackHost(url.host));
    TC_FUZZ_CHECK(!url.host.empty() && !url.path.empty() && url.path.front() == '/');
  }

  static Server server;
  server.SetResponse(text);
  engine::HttpOptions options;
  options.timeoutSeconds = 2.0;
  options.maxBodyBytes = kMaxBody;
  const engine::HttpResponse r = engine::HttpGet(server.url(), options);
  if (!r.ok) {
    TC_FUZZ_CHECK(!r.error.empty());
    TC_FUZZ_CHECK(r.body.empty());
    return 0;
  }
  TC_FUZZ_CHECK(r.status == 200);
  TC_FUZZ_CHECK(r.body.size() <= kMaxBody);
  engine::LocalRemoteConfig::Document document;
  std::string error;
  if (!engine::LocalRemoteConfig::ParseDocument(r.body, &document, &error)) {
    TC_FUZZ_CHECK(!error.empty());
  }
  return 0;
}
