// The URL rules shared by every client: parsing, the loopback test and which URLs may be fetched;
// and HttpGet through the platform's client.
#include "platform/services/http_client.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Decides what counts as a fetchable URL, using text alone and no name lookup. CheckFetchUrl is
// the gate: it has ParseHttpUrl split the URL, then lets plain http through only if IsLoopbackHost
// accepts the host. HttpGet leaves that check to the client it creates.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

bool IsHttpUrl(std::string_view text) {
  // substr shortens itself to the text, so short or empty input simply fails to match.
  return Lower(text.substr(0, 7)) == "http://" || Lower(text.substr(0, 8)) == "https://";
}

// Fills `out` only on success; on failure it stays as it was, and the reason goes to `error` if
// one is given.
bool ParseHttpUrl(std::string_view url, HttpUrl* out, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = std::string("not a usable URL (") + why + "): " + std::string(url);
    return false;
  };
  if (!IsHttpUrl(url)) return fail("the scheme must be http or https");
  HttpUrl u;
  u.https = Lower(url.substr(0, 8)) == "https://";
  if (u.https) u.port = "443";
  std::string_view rest = url.substr(u.https ? 8 : 7);
  // The fragment is never sent to a server. It goes first, so a '/' or '?' inside it can't be
  // taken for the start of the path.
  rest = rest.substr(0, rest.find('#'));
  const std::size_t slash = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, slash);
  if (slash != std::string_view::npos) {
    u.path = std::string(rest.substr(slash));
    if (u.path.front() == '?') u.path.insert(u.path.begin(), '/');
  }
  if (authority.find('@') != std::string_view::npos) return fail("user names are not supported");
  std::string_view portText;
  // Brackets keep the colons of an IPv6 address apart from the port's: "[::1]:8080" gives host
  // "::1" and port "8080".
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
    // The order matters: at most five digits, and nothing but digits, means stoi can neither throw
    // nor overflow. "65536" and "0" are refused, while an empty port, as in "host:", keeps the
    // scheme's default.
    if (portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(),
                     [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(std::string(portText)) > 65535 || std::stoi(std::string(portText)) == 0) {
      return fail("bad port");
    }
    u.port = std::string(portText);
  }
  for (char c : u.path) {
    // A space or line break would break up the request line. The cast keeps UTF-8 bytes from
    // counting as negative and so as control characters.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
      return fail("spaces or control characters");
  }
  *out = std::move(u);
  return true;
}

bool IsLoopbackHost(std::string_view host) {
  const std::string h = Lower(host);
  if (h == "localhost") return true;
  unsigned char v4[4];
  if (::inet_pton(AF_INET, h.c_str(), v4) == 1) return v4[0] == 127;
  unsigned char v6[16];
  if (::inet_pton(AF_INET6, h.c_str(), v6) == 1) {
    // Fifteen zero bytes and a final 1 are ::1, however it was spelled.
    return std::all_of(v6, v6 + 15, [](unsigned char b) { return b == 0; }) && v6[15] == 1;
  }
  return false;
}

bool CheckFetchUrl(std::string_view url, std::string* error) {
  HttpUrl u;
  if (!ParseHttpUrl(url, &u, error)) return false;
  if (!u.https && !IsLoopbackHost(u.host)) {
    // Whatever arrives in the clear can be changed on the way, and the configuration can grant
    // rewards: plain http is for a server on this machine only.
    if (error) *error = "plain http is only used for this machine (use https): " + std::string(url);
    return false;
  }
  return true;
}

HttpResponse HttpGet(std::string_view url, const HttpOptions& options) {
  return MakeHttpClient()->Get(url, options);
}

}  // namespace engine
