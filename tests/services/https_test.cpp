// The HTTP client over TLS against a server on this machine with a certificate of its own (made
// here with openssl): a certificate nobody vouches for is refused and nothing is read from it,
// while the same server is accepted once its certificate is the one trusted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/http_client.h"
#include "tests/common/run_command.h"

// Starts openssl's s_server as a child process and fetches one file from it twice with HttpGet.
// The first fetch uses the default trust and must fail on the certificate; the second names the
// server's own certificate as the CA file and must get the body. TlsServer owns the child: its
// constructor waits until the port accepts connections, and its destructor kills and reaps the
// process.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Probes by making a real TCP connection and dropping it at once. It is used both to find a port
// nobody holds and to learn when the server is up.
bool Listening(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// openssl's test server serving the files of `dir` over TLS with `cert` and `key`.
class TlsServer {
 public:
  TlsServer(const fs::path& dir, const fs::path& cert, const fs::path& key) {
    std::mt19937 random(std::random_device{}());
    // Tries up to 20 random ports, skipping those already in use. pid_ is set only once the server
    // accepts connections, so it also ends the loop and tells running() the outcome.
    for (int attempt = 0; attempt < 20 && pid_ < 0; ++attempt) {
      port_ = std::uniform_int_distribution<int>(20000, 60000)(random);
      if (Listening(port_)) continue;
      std::vector<std::string> args = {"openssl", "s_server",
                                       "-quiet",  "-WWW",
                                       "-accept", "127.0.0.1:" + std::to_string(port_),
                                       "-cert",   cert.string(),
                                       "-key",    key.string()};
      std::vector<char*> argv;
      // argv points into the strings of args, so args must stay unchanged until the spawn.
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t files;
      posix_spawn_file_actions_init(&files);
      // The server looks up requested files in its working directory. The child changes directory
      // first, so relative cert or key paths would be resolved from there too.
      posix_spawn_file_actions_addchdir_np(&files, dir.c_str());
      posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
      pid_t pid = -1;
      if (posix_spawnp(&pid, "openssl", &files, nullptr, argv.data(), environ) != 0) pid = -1;
      posix_spawn_file_actions_destroy(&files);
      // A failed spawn would fail on another port as well, so there is no retry.
      if (pid < 0) return;
      // Waits at most 100 × 20 ms, about 2 s. A child that is not up by then is killed and reaped
      // before the next port is tried.
      for (int i = 0; i < 100 && !Listening(port_); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (Listening(port_)) {
        pid_ = pid;
      } else {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    }
  }
  ~TlsServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool running() const { return pid_ > 0; }
  std::string url(const std::string& file) const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + file;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

TEST(HttpsClient, ACertificateNobodyVouchesForIsRefusedAndTheTrustedOneIsRead) {
  const fs::path dir = fs::temp_directory_path() / ("tc-https-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path cert = dir / "server.pem";
  const fs::path key = dir / "server.key";
  // The address goes into subjectAltName because the URL names the host by IP and the client
  // checks it against the certificate. -nodes leaves the key without a passphrase, so the server
  // can start unattended.
  const auto made = testing_support::RunCommand(
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
      "subjectAltName=IP:127.0.0.1 -keyout '" +
      key.string() + "' -out '" + cert.string() + "' 2>&1");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // server starts.
  std::ofstream(dir / "config.json") << R"({"promocodes":"{\"promocodes\":[]}"})";

  TlsServer server(dir, cert, key);
  ASSERT_TRUE(server.running()) << "openssl s_server did not start";

  engine::HttpOptions options;
  options.timeoutSeconds = 10;
  const engine::HttpResponse refused = engine::HttpGet(server.url("config.json"), options);
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.body.empty());
  EXPECT_NE(refused.error.find("certificate"), std::string::npos) << refused.error;

  // The certificate is self-signed, so it can serve as its own CA. Nothing else changes between
  // the two fetches.
  options.caFile = cert.string();
  const engine::HttpResponse trusted = engine::HttpGet(server.url("config.json"), options);
  EXPECT_TRUE(trusted.ok) << trusted.error;
  EXPECT_NE(trusted.body.find("promocodes"), std::string::npos) << trusted.body;

  fs::remove_all(dir);
}

}  // namespace
