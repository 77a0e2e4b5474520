// HttpGet: name lookup, a non-blocking connect, the request, and reading the response (with a
// Content-Length, chunked, or until the server closes), all under one deadline.
#include "platform/services/http_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  Socket& operator=(Socket&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// Waits for `events` on `fd` in short slices, so that a stop request is seen soon. Returns false
// on the deadline, a stop, or an error (with the reason in `error`).
bool WaitFor(int fd, short events, SteadyClock::time_point deadline, const HttpOptions& o,
             std::string* error) {
  for (;;) {
    if (o.stop && o.stop->load()) {
      *error = "stopped";
      return false;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) {
      *error = "timed out";
      return false;
    }
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = std::strerror(errno);
      return false;
    }
    if (n > 0) return true;
  }
}

// The body of a chunked response, or nothing while it is incomplete. Malformed data sets `error`.
std::optional<std::string> DecodeChunked(std::string_view data, bool* malformed) {
  std::string out;
  for (;;) {
    const std::size_t eol = data.find("\r\n");
    if (eol == std::string_view::npos) return std::nullopt;
    std::string_view sizeText = data.substr(0, eol);
    sizeText = sizeText.substr(0, sizeText.find(';'));
    sizeText = Trim(sizeText);
    std::size_t size = 0;
    if (sizeText.empty()) {
      *malformed = true;
      return std::nullopt;
    }
    for (char c : sizeText) {
      int v = 0;
      if (c >= '0' && c <= '9') {
        v = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
      } else {
        *malformed = true;
        return std::nullopt;
      }
      if (size > (std::size_t{1} << 40)) {
        *malformed = true;
        return std::nullopt;
      }
      size = size * 16 + static_cast<std::size_t>(v);
    }
    data.remove_prefix(eol + 2);
    if (size == 0) return out;  // trailers, if any, are not needed
    if (data.size() < size + 2) return std::nullopt;
    out.append(data.substr(0, size));
    data.remove_prefix(size + 2);
  }
}

}  // namespace

bool IsHttpUrl(std::string_view text) {
  return Lower(text.substr(0, 7)) == "http://";
}

bool ParseHttpUrl(std::string_view url, HttpUrl* out, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = std::string("not a usable http:// URL (") + why + "): " + std::string(url);
    return false;
  };
  if (!IsHttpUrl(url)) return fail("the scheme must be http");
  std::string_view rest = url.substr(7);
  rest = rest.substr(0, rest.find('#'));
  const std::size_t slash = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, slash);
  HttpUrl u;
  if (slash != std::string_view::npos) {
    u.path = std::string(rest.substr(slash));
    if (u.path.front() == '?') u.path.insert(u.path.begin(), '/');
  }
  if (authority.find('@') != std::string_view::npos) return fail("user names are not supported");
  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return fail("unclosed [");
    u.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return fail("text after the address");
      portText = after.substr(1);
    }
  } else {
    const std::size_t colon = authority.rfind(':');
    u.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
  }
  if (u.host.empty()) return fail("no host");
  if (!portText.empty()) {
    if (portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(),
                     [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(std::string(portText)) > 65535 || std::stoi(std::string(portText)) == 0) {
      return fail("bad port");
    }
    u.port = std::string(portText);
  }
  for (char c : u.path) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
      return fail("spaces or control characters");
  }
  *out = std::move(u);
  return true;
}

HttpResponse HttpGet(std::string_view url, const HttpOptions& options) {
  HttpResponse r;
  HttpUrl u;
  if (!ParseHttpUrl(url, &u, &r.error)) return r;
  const auto deadline = SteadyClock::now() +
                        std::chrono::duration_cast<SteadyClock::duration>(
                            std::chrono::duration<double>(std::max(0.0, options.timeoutSeconds)));
  const std::string where = u.host + ":" + u.port;

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int rc = ::getaddrinfo(u.host.c_str(), u.port.c_str(), &hints, &found); rc != 0) {
    r.error = "cannot find " + u.host + ": " + ::gai_strerror(rc);
    return r;
  }
  Socket sock;
  std::string connectError = "no address";
  for (addrinfo* a = found; a; a = a->ai_next) {
    Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
    if (s.get() < 0) {
      connectError = std::strerror(errno);
      continue;
    }
    if (::connect(s.get(), a->ai_addr, a->ai_addrlen) != 0) {
      if (errno != EINPROGRESS) {
        connectError = std::strerror(errno);
        continue;
      }
      if (!WaitFor(s.get(), POLLOUT, deadline, options, &connectError)) {
        if (connectError == "timed out" || connectError == "stopped") break;
        continue;
      }
      int soError = 0;
      socklen_t len = sizeof soError;
      ::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &soError, &len);
      if (soError != 0) {
        connectError = std::strerror(soError);
        continue;
      }
    }
    sock = std::move(s);
    break;
  }
  ::freeaddrinfo(found);
  if (sock.get() < 0) {
    r.error = "cannot connect to " + where + ": " + connectError;
    return r;
  }

  const std::string hostHeader =
      (u.host.find(':') != std::string::npos ? "[" + u.host + "]" : u.host) +
      (u.port == "80" ? "" : ":" + u.port);
  const std::string request = "GET " + u.path + " HTTP/1.1\r\nHost: " + hostHeader +
                              "\r\nAccept: application/json\r\nConnection: close\r\n"
                              "User-Agent: tarnhold-cases\r\n\r\n";
  std::size_t sent = 0;
  while (sent < request.size()) {
    if (!WaitFor(sock.get(), POLLOUT, deadline, options, &r.error)) {
      r.error = "sending to " + where + ": " + r.error;
      return r;
    }
    const ssize_t n =
        ::send(sock.get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      r.error = "sending to " + where + ": " + std::strerror(errno);
      return r;
    }
    sent += static_cast<std::size_t>(n);
  }

  std::string data;
  std::size_t headerEnd = std::string::npos;
  std::optional<std::size_t> contentLength;
  bool chunked = false;
  bool closed = false;
  char buffer[8192];
  for (;;) {
    if (headerEnd == std::string::npos) {
      headerEnd = data.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        std::string_view head(data.data(), headerEnd);
        const std::size_t firstEol = head.find("\r\n");
        std::string_view statusLine = head.substr(0, firstEol);
        if (statusLine.substr(0, 5) != "HTTP/" || statusLine.find(' ') == std::string_view::npos) {
          r.error = "not an HTTP response from " + where;
          return r;
        }
        std::string_view code = statusLine.substr(statusLine.find(' ') + 1, 3);
        r.status = std::atoi(std::string(code).c_str());
        std::string_view lines =
            firstEol == std::string_view::npos ? std::string_view{} : head.substr(firstEol + 2);
        while (!lines.empty()) {
          const std::size_t eol = lines.find("\r\n");
          std::string_view line = lines.substr(0, eol);
          lines = eol == std::string_view::npos ? std::string_view{} : lines.substr(eol + 2);
          const std::size_t colon = line.find(':');
          if (colon == std::string_view::npos) continue;
          const std::string name = Lower(Trim(line.substr(0, colon)));
          const std::string value = Lower(Trim(line.substr(colon + 1)));
          if (name == "content-length") {
            char* end = nullptr;
            const unsigned long long v = std::strtoull(value.c_str(), &end, 10);
            if (end && *end == '\0' && !value.empty()) contentLength = static_cast<std::size_t>(v);
          } else if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) {
            chunked = true;
          }
        }
        if (contentLength && *contentLength > options.maxBodyBytes) {
          r.error = "the document from " + where + " is too large";
          return r;
        }
      }
    }
    if (headerEnd != std::string::npos) {
      std::string_view body(data.data() + headerEnd + 4, data.size() - headerEnd - 4);
      if (chunked) {
        bool malformed = false;
        if (std::optional<std::string> decoded = DecodeChunked(body, &malformed)) {
          r.body = std::move(*decoded);
          break;
        }
        if (malformed) {
          r.error = "a malformed chunked response from " + where;
          return r;
        }
      } else if (contentLength && body.size() >= *contentLength) {
        r.body = std::string(body.substr(0, *contentLength));
        break;
      } else if (!contentLength && closed) {
        r.body = std::string(body);
        break;
      }
      if (body.size() > options.maxBodyBytes + 64 * 1024) {
        r.error = "the document from " + where + " is too large";
        return r;
      }
    }
    if (closed) {
      r.error = "the connection to " + where + " closed before the response was complete";
      return r;
    }
    if (!WaitFor(sock.get(), POLLIN, deadline, options, &r.error)) {
      r.error = "waiting for " + where + ": " + r.error;
      return r;
    }
    const ssize_t n = ::recv(sock.get(), buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      r.error = "reading from " + where + ": " + std::strerror(errno);
      return r;
    }
    if (n == 0) {
      closed = true;
    } else {
      data.append(buffer, static_cast<std::size_t>(n));
    }
    if (headerEnd == std::string::npos && data.size() > 64 * 1024) {
      r.error = "the response headers from " + where + " are too large";
      return r;
    }
  }
  if (r.status != 200) {
    r.error = "the server at " + where + " answered " + std::to_string(r.status);
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace engine
