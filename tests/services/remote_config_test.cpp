// Remote configuration: fetch, activate and read values from a file or an http:// server; update
// notifications with the changed keys when the file changes while the game runs, an error when it
// becomes unreadable; where the source comes from when none is given.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/services/http_client.h"
#include "platform/services/local_remote_config.h"
#include "services_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Feeds LocalRemoteConfig from temporary files and from TinyServer, a small socket server on its
// own thread. Fetching and activating are separate steps: a fetched document is held back until
// activation makes it the one GetValue reads. Callbacks run from the frame loop, so the tests step
// frames with RunUntil or RunFor until a result arrives. The later tests cover HttpGet's limits,
// the URL rules and the choice of the source without the frame loop.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// A one-connection-at-a-time HTTP server on 127.0.0.1 and a free port, answering every request
// with `response` (raw bytes), or holding the connection open without a word when it is empty.
class TinyServer {
 public:
  // The socket is bound and listening before the constructor returns, so a client may connect at
  // once; up to the backlog, connections queue until Serve accepts them. The thread starts last
  // because it uses fd_.
  explicit TinyServer(std::string response) : response_(std::move(response)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back below.
    addr.sin_port = 0;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd_, 4) != 0) {
      std::abort();
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TinyServer() {
    // The flag is set before the shutdown wakes the blocked accept, which then fails and ends
    // Serve. Closing the descriptor alone need not wake a thread waiting in accept.
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    // Waits for a connection still being served. With an empty response that lasts until the
    // client closes, so the client has to let go before the server is destroyed.
    thread_.join();
  }
  std::string url(const std::string& path = "/config.json") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Returns a copy made under the lock, since the server thread may replace request_ on a later
  // connection.
  std::string lastRequest() {
    std::lock_guard<std::mutex> lock(mutex_);
    return request_;
  }

 private:
  // Handles a connection from accept to close before taking the next one. It reads the headers
  // only, which is enough for GET requests without a body.
  void Serve() {
    while (!stop_) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string req;
      char buf[2048];
      // Searches the whole text collected so far, because the blank line that ends the headers can
      // be split between two reads.
      while (req.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<std::size_t>(n));
      }
      {
        // Stored before the answer is sent, so a client that has its response can rely on
        // lastRequest() being up to date.
        std::lock_guard<std::mutex> lock(mutex_);
        request_ = req;
      }
      // recv returns 0 once the client closes, which ends the silent wait. For real answers,
      // MSG_NOSIGNAL matters when the client hangs up early, as it may with a body past its limit:
      // without it the send could end the test process with SIGPIPE.
      if (response_.empty()) {
        // Say nothing until the client gives up and closes.
        while (!stop_ && ::recv(c, buf, sizeof buf, 0) > 0) {
        }
      } else {
        ::send(c, response_.data(), response_.size(), MSG_NOSIGNAL);
      }
      ::close(c);
    }
  }

  std::string response_;
  int fd_ = -1;
  int port_ = 0;
  // Written by the destructor and read by the server thread, hence atomic.
  std::atomic<bool> stop_{false};
  // Guards request_ only. response_, fd_ and port_ are set before the thread starts and not
  // changed afterwards.
  std::mutex mutex_;
  std::string request_;
  std::thread thread_;
};

// The length is counted from the body in bytes, so "not json" is announced as 8.
std::string HttpOk(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

class RemoteConfigTest : public services_test::EngineFixture {
 protected:
  RemoteConfigTest() : loop(eng.scene()) {}

  // The timeout is in seconds. Tests that wait for a failure pass a short one so that they do not
  // take the full 5 s.
  std::unique_ptr<LocalRemoteConfig> Make(const std::string& source, double timeout = 5.0) {
    LocalRemoteConfig::Options o;
    o.source = source;
    o.timeoutSeconds = timeout;
    return std::make_unique<LocalRemoteConfig>(loop, o);
  }
  // Fetch with cache age 0, then activate, as the game does at start.
  FetchResult FetchAndActivate(LocalRemoteConfig& rc) {
    std::optional<FetchResult> fetched;
    rc.FetchAsync(0, [&](const FetchResult& r) { fetched = r; });
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. If the
    // fetch never completes, the default result is returned.
    EXPECT_TRUE(RunUntil([&] { return fetched.has_value(); }));
    bool activated = false;
    // Activates even after a failed fetch, which lets a test show that the earlier values survive
    // both steps.
    rc.ActivateAsync([&](bool) { activated = true; });
    EXPECT_TRUE(RunUntil([&] { return activated; }));
    return fetched.value_or(FetchResult{});
  }
  // Rewrites the file with a later modification time than any it had.
  void Rewrite(const std::string& text) {
    // The file must already exist, otherwise reading its time throws. Setting the time 5 s past
    // the old one makes the change visible even when both writes fall within the same timestamp
    // step.
    const auto before = fs::last_write_time(file);
    WriteFile(file, text);
    fs::last_write_time(file, before + std::chrono::seconds(5));
  }

  services_test::TempDir dir;
  // Initialised from dir, so it has to be declared after it.
  fs::path file = dir.path() / "remote.json";
  ServiceLoop loop;
};

TEST_F(RemoteConfigTest, FetchedValuesAreReadAfterActivationOnly) {
  WriteFile(file, R"({"promocodes":"{\"promocodes\":[]}","motd":"hello","limit":3})");
  auto rc = Make(file.string());
  std::optional<FetchResult> fetched;
  rc->FetchAsync(0, [&](const FetchResult& r) { fetched = r; });
  EXPECT_FALSE(fetched) << "completions arrive from the frame loop, not inside the call";
  Frames(1);
  ASSERT_TRUE(fetched.has_value()) << "a file is read on the next frame, whatever the threads do";
  EXPECT_TRUE(fetched->success) << fetched->error;
  // Fetched but not yet activated, so the value is not readable so far.
  EXPECT_EQ(rc->GetValue("motd"), "");

  std::optional<bool> activated;
  rc->ActivateAsync([&](bool a) { activated = a; });
  ASSERT_TRUE(RunUntil([&] { return activated.has_value(); }));
  EXPECT_TRUE(*activated);
  // The value is itself JSON kept in a string. Parsing the outer document removes one level of
  // escaping, and the inner text is returned as it is.
  EXPECT_EQ(rc->GetValue("promocodes"), R"({"promocodes":[]})");
  EXPECT_EQ(rc->GetValue("motd"), "hello");
  // The document has the number 3; values are handed out as text.
  EXPECT_EQ(rc->GetValue("limit"), "3");
  EXPECT_EQ(rc->GetValue("absent"), "");

  // Nothing new fetched: a second activation activates nothing.
  std::optional<bool> again;
  rc->ActivateAsync([&](bool a) { again = a; });
  ASSERT_TRUE(RunUntil([&] { return again.has_value(); }));
  EXPECT_FALSE(*again);
}

TEST_F(RemoteConfigTest, AFailedFetchKeepsTheValuesThatWereThere) {
  WriteFile(file, R"({"motd":"first"})");
  auto rc = Make(file.string());
  ASSERT_TRUE(FetchAndActivate(*rc).success);
  fs::remove(file);
  // The file is gone, so this fetch fails, and the error names the path. The activation that
  // follows has nothing new to apply.
  const FetchResult r = FetchAndActivate(*rc);
  EXPECT_FALSE(r.success);
  EXPECT_NE(r.error.find("remote.json"), std::string::npos) << r.error;
  EXPECT_EQ(rc->GetValue("motd"), "first");
}

TEST_F(RemoteConfigTest, ACachedFetchIsServedWhileYoungerThanTheMaximumAge) {
  WriteFile(file, R"({"motd":"first"})");
  auto rc = Make(file.string());
  ASSERT_TRUE(FetchAndActivate(*rc).success);
  WriteFile(file, R"({"motd":"second"})");
  std::optional<FetchResult> cached;
  // The last fetch is only moments old, well under 3600 s, so the new text on disk is not looked
  // at and the result is marked as cached.
  rc->FetchAsync(3600, [&](const FetchResult& r) { cached = r; });
  ASSERT_TRUE(RunUntil([&] { return cached.has_value(); }));
  EXPECT_TRUE(cached->fromCache);
  // Age zero always reads anew.
  ASSERT_TRUE(FetchAndActivate(*rc).success);
  EXPECT_EQ(rc->GetValue("motd"), "second");
}

TEST_F(RemoteConfigTest, AChangedFileIsAnnouncedWithTheChangedKeys) {
  WriteFile(file, R"({"a":"1","b":"2","c":"3"})");
  auto rc = Make(file.string());
  std::vector<ConfigUpdate> updates;
  // Subscribed before the first fetch, so the wait below also shows that the first document is not
  // announced as a change.
  const int id = rc->SubscribeUpdates([&](const ConfigUpdate& u) { updates.push_back(u); });
  ASSERT_TRUE(FetchAndActivate(*rc).success);
  // Long enough for the file to be checked at least once while nothing has changed.
  RunFor(2.5);
  EXPECT_TRUE(updates.empty()) << "an unchanged file announces nothing";

  Rewrite(R"({"a":"1","b":"20","d":"4"})");
  ASSERT_TRUE(RunUntil([&] { return !updates.empty(); }));
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_FALSE(updates[0].failed());
  // b changed from 2 to 20, c was removed and d was added; a kept its value and is left out.
  // Removed keys count as changed, and the list is in key order.
  EXPECT_EQ(updates[0].updatedKeys, (std::vector<std::string>{"b", "c", "d"}));
  // The new document is fetched; activating makes it the one read.
  EXPECT_EQ(rc->GetValue("b"), "2");
  bool activated = false;
  // Stores the reported flag and not just the arrival, so the wait succeeds only if something was
  // really activated.
  rc->ActivateAsync([&](bool a) { activated = a; });
  ASSERT_TRUE(RunUntil([&] { return activated; }));
  EXPECT_EQ(rc->GetValue("b"), "20");
  EXPECT_EQ(rc->GetValue("c"), "");

  // No longer listening: later changes are not announced.
  rc->UnsubscribeUpdates(id);
  // This would be announced as a change if the subscription were still there.
  Rewrite(R"({"a":"9"})");
  RunFor(2.5);
  EXPECT_EQ(updates.size(), 1u);
}

TEST_F(RemoteConfigTest, AnUnreadableDocumentIsAnnouncedAsAnErrorOnce) {
  WriteFile(file, R"({"a":"1"})");
  auto rc = Make(file.string());
  std::vector<ConfigUpdate> updates;
  rc->SubscribeUpdates([&](const ConfigUpdate& u) { updates.push_back(u); });
  ASSERT_TRUE(FetchAndActivate(*rc).success);

  // The document breaks off in the middle, so parsing fails. The watcher reports that once and
  // leaves the active values alone.
  Rewrite(R"({"a": "1", broken)");
  ASSERT_TRUE(RunUntil([&] { return !updates.empty(); }));
  EXPECT_TRUE(updates[0].failed());
  EXPECT_NE(updates[0].error.find("not valid JSON"), std::string::npos) << updates[0].error;
  RunFor(3);
  EXPECT_EQ(updates.size(), 1u) << "the same unreadable file is not announced every second";
  EXPECT_EQ(rc->GetValue("a"), "1");

  // Repaired with a new value: announced as an update again.
  Rewrite(R"({"a":"2"})");
  // The comparison is with the last good document, not the broken one: a went from 1 to 2, so it
  // is the one key listed.
  ASSERT_TRUE(RunUntil([&] { return updates.size() == 2; }));
  EXPECT_EQ(updates[1].updatedKeys, (std::vector<std::string>{"a"}));
}

TEST_F(RemoteConfigTest, DocumentsMustBeJsonObjects) {
  LocalRemoteConfig::Document doc;
  std::string error;
  // An array is valid JSON but has no keys to look up, so it is refused with an error that
  // mentions objects.
  EXPECT_FALSE(LocalRemoteConfig::ParseDocument("[1,2]", &doc, &error));
  EXPECT_NE(error.find("object"), std::string::npos);
  EXPECT_FALSE(LocalRemoteConfig::ParseDocument("", &doc, &error));
  ASSERT_TRUE(LocalRemoteConfig::ParseDocument(R"({"s":"x","n":null,"o":{"k":1}})", &doc, &error));
  // Strings lose their quotes, while other values keep their JSON text: null becomes "null" and a
  // nested object becomes compact JSON.
  EXPECT_EQ(doc["s"], "x");
  EXPECT_EQ(doc["n"], "null");
  EXPECT_EQ(doc["o"], R"({"k":1})");
}

TEST_F(RemoteConfigTest, FetchesOverHttpFromALocalServer) {
  TinyServer server(HttpOk(R"({"promocodes":"{\"promocodes\":[]}","motd":"from the server"})"));
  auto rc = Make(server.url("/config.json?v=2"));
  EXPECT_TRUE(rc->isHttp());
  const FetchResult r = FetchAndActivate(*rc);
  ASSERT_TRUE(r.success) << r.error;
  EXPECT_EQ(rc->GetValue("motd"), "from the server");
  const std::string request = server.lastRequest();
  // rfind with position 0 matches only at the very start, so this checks the request line, with
  // the query string still part of the path.
  EXPECT_EQ(request.rfind("GET /config.json?v=2 HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("Host: 127.0.0.1:"), std::string::npos);
}

TEST_F(RemoteConfigTest, ReadsChunkedHttpBodies) {
  // Chunk sizes are hexadecimal: 7 bytes for {"motd" and B, which is 11, for :"chunked"}. The
  // document is cut between key and value, so it parses only after the chunks are joined.
  TinyServer server(
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
      "7\r\n{\"motd\"\r\n"
      "B\r\n:\"chunked\"}\r\n"
      "0\r\n\r\n");
  auto rc = Make(server.url());
  ASSERT_TRUE(FetchAndActivate(*rc).success);
  EXPECT_EQ(rc->GetValue("motd"), "chunked");
}

TEST_F(RemoteConfigTest, HttpFailuresAreReportedAndKeepTheFrameLoopRunning) {
  struct Case {
    std::string response;
    std::string expected;
  };
  // Pairs a raw response with a part of the error it must cause. In the third case the header
  // promises 100 bytes but only 5 follow before the close. The empty response makes the server
  // stay silent until the 0.3 s timeout.
  const std::vector<Case> cases = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", "status 404"},
      {HttpOk("not json"), "not valid JSON"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"a\":", "transfer closed"},
      {"", "timed out"},
      // Redirects are not followed.
      {"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n",
       "status 302"},
  };
  for (const Case& c : cases) {
    TinyServer server(c.response);
    // Declared after the server and so destroyed before it, which releases any connection the
    // server is still holding open.
    auto rc = Make(server.url(), 0.3);
    std::optional<FetchResult> fetched;
    rc->FetchAsync(0, [&](const FetchResult& r) { fetched = r; });
    const long long before = eng.scene().time.frameCount;
    ASSERT_TRUE(RunUntil([&] { return fetched.has_value(); }));
    // More than one frame must pass before the result is there, which shows that the request does
    // not block the loop.
    EXPECT_GT(eng.scene().time.frameCount - before, 1) << "frames ran while waiting";
    EXPECT_FALSE(fetched->success);
    EXPECT_NE(fetched->error.find(c.expected), std::string::npos) << fetched->error;
  }
}

TEST_F(RemoteConfigTest, NothingListensOnAClosedPort) {
  int port = 0;
  {
    TinyServer closed("");
    port = std::stoi(closed.url().substr(17, 5));
  }
  // The server was destroyed at the end of the block, so its port is known but no longer listened
  // on.
  auto rc = Make("http://127.0.0.1:" + std::to_string(port) + "/", 1.0);
  const FetchResult r = FetchAndActivate(*rc);
  EXPECT_FALSE(r.success);
  // Leaves out the first letter so that both "Connect" and "connect" match.
  EXPECT_NE(r.error.find("onnect"), std::string::npos) << r.error;
}

TEST(HttpClient, BodiesPastTheLimitAreRefusedWhileTheyArrive) {
  // 5000 bytes are over the limit of 4096 used first and exactly at the one used second, so a body
  // equal to the limit must pass.
  const std::string body(5000, 'x');
  for (const bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "with a length");
    std::string response = "HTTP/1.1 200 OK\r\n";
    if (chunked) {
      // The limit applies to the decoded body. Sent this way the 5000 bytes take 6 bytes each on
      // the wire, about 30000 in all, and are still accepted with a limit of 5000.
      response += "Transfer-Encoding: chunked\r\n\r\n";
      // One byte a chunk: the shape that cost a decoder quadratic time.
      for (char c : body) response += std::string("1\r\n") + c + "\r\n";
      response += "0\r\n\r\n";
    } else {
      response += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
    // One server answers both fetches, one connection after the other, so it has to get over the
    // first client leaving early.
    TinyServer server(response);
    HttpOptions small;
    small.maxBodyBytes = 4096;
    const HttpResponse refused = HttpGet(server.url(), small);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("larger than 4096"), std::string::npos) << refused.error;
    HttpOptions enough;
    enough.maxBodyBytes = body.size();
    const HttpResponse whole = HttpGet(server.url(), enough);
    ASSERT_TRUE(whole.ok) << whole.error;
    EXPECT_EQ(whole.body, body);
  }
}

TEST(HttpClient, PlainHttpOnlyForThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://config.example.test/promo.json", true},
      {"http://127.0.0.1:8080/c.json", true},
      {"http://127.1.2.3/c.json", true},
      {"http://localhost/c.json", true},
      {"http://[::1]:9000/c.json", true},
      {"http://config.example.test/promo.json", false},
      {"http://10.0.0.1/c.json", false},
      {"http://[::2]/c.json", false},
      {"http://127.0.0.1.example.test/c.json", false},
      {"ftp://127.0.0.1/c.json", false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(CheckFetchUrl(c.url, &error), c.allowed) << c.url << " " << error;
  }
  // Refused before any connection is made.
  const HttpResponse r = HttpGet("http://config.example.test/promo.json");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("use https"), std::string::npos) << r.error;
}

TEST(HttpUrl, SplitsHostPortAndPath) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    const char* port;
    const char* path;
  };
  // The scheme may be in capitals and sets the default port, 80 or 443. Brackets around an IPv6
  // host are dropped, a fragment is cut off, and a missing path becomes "/", also in front of a
  // query: host?q gives "/?q". Refused are a missing host, a port above 65535, a user name before
  // the host and a space in the path.
  const Case cases[] = {
      {"http://example.test/a/b.json", true, "example.test", "80", "/a/b.json"},
      {"HTTP://127.0.0.1:8080", true, "127.0.0.1", "8080", "/"},
      {"http://[::1]:9000/x?y=1#frag", true, "::1", "9000", "/x?y=1"},
      {"http://host?q", true, "host", "80", "/?q"},
      {"https://example.test/", true, "example.test", "443", "/"},
      {"https://example.test:8443/p", true, "example.test", "8443", "/p"},
      {"http://:80/", false, "", "", ""},
      {"http://host:99999/", false, "", "", ""},
      {"http://user@host/", false, "", "", ""},
      {"http://host/a b", false, "", "", ""},
  };
  for (const Case& c : cases) {
    HttpUrl u;
    std::string error;
    ASSERT_EQ(ParseHttpUrl(c.url, &u, &error), c.ok) << c.url << " " << error;
    // For a refused URL only the return value is checked, not the fields of u.
    if (!c.ok) continue;
    EXPECT_EQ(u.host, c.host) << c.url;
    EXPECT_EQ(u.port, c.port) << c.url;
    EXPECT_EQ(u.path, c.path) << c.url;
  }
}

TEST(RemoteConfigSource, CommandLineThenSettingsThenTheShippedDocument) {
  services_test::TempDir assetDir;
  WriteFile(assetDir.path() / "remote_config.json", "{}");
  AssetStore assets(assetDir.path());
  ServiceSettings settings;
  EXPECT_EQ(Services::ResolveRemoteConfigSource("", settings, &assets),
            (assetDir.path() / "remote_config.json").string());
  // A relative path in the settings is resolved against the asset directory. The file does not
  // exist here, so the path is joined without checking for it.
  settings.remoteConfig = "other/config.json";
  EXPECT_EQ(Services::ResolveRemoteConfigSource("", settings, &assets),
            (assetDir.path() / "other/config.json").string());
  // A URL from the settings is passed through unchanged and not joined to the asset directory.
  settings.remoteConfig = "http://127.0.0.1:8000/c.json";
  EXPECT_EQ(Services::ResolveRemoteConfigSource("", settings, &assets), settings.remoteConfig);
  // The settings still hold the URL from above, so this shows that the first argument wins over
  // them.
  EXPECT_EQ(Services::ResolveRemoteConfigSource("/tmp/mine.json", settings, &assets),
            "/tmp/mine.json");
  // The directory does not exist, so there is no shipped document to fall back on.
  AssetStore empty(assetDir.path() / "missing");
  EXPECT_EQ(Services::ResolveRemoteConfigSource("", ServiceSettings{}, &empty), "");
}

using ShippedConfigTest = services_test::EngineFixture;

// Goes through the services as MakeServices sets them up, in the order of a real start: check
// dependencies, fetch, activate, read.
TEST_F(ShippedConfigTest, TheBuildsSettingsFetchTheShippedPromoCodes) {
  auto services = MakeServices();
  RemoteConfig& rc = services->remoteConfig();
  std::optional<DependencyStatus> deps;
  rc.CheckDependencies([&](DependencyStatus s) { deps = s; });
  ASSERT_TRUE(RunUntil([&] { return deps.has_value(); }));
  EXPECT_EQ(*deps, DependencyStatus::Available);
  bool done = false;
  rc.FetchAsync(0, [&](const FetchResult& r) {
    EXPECT_TRUE(r.success) << r.error;
    // Activation is requested from inside the fetch callback, so callbacks must be free to queue
    // further work. done is set by the inner one, which makes the wait below cover both steps.
    rc.ActivateAsync([&](bool) { done = true; });
  });
  ASSERT_TRUE(RunUntil([&] { return done; }));
  // Looks for the key with its quotes inside the value, since the value is a JSON text that has a
  // "promocodes" key of its own.
  EXPECT_NE(rc.GetValue("promocodes").find("\"promocodes\""), std::string::npos);
}

}  // namespace
}  // namespace engine
