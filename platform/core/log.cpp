// The engine log's sinks: standard error, or the innermost LogCapture.
#include "platform/core/log.h"

#include <cstdio>

namespace engine {
namespace {
LogCapture* g_capture = nullptr;
bool g_verbose = false;
}  // namespace

void SetVerboseLog(bool on) {
  g_verbose = on;
}

// An installed capture takes lines of every level, so the verbose switch filters only what would
// go to standard error.
void Log(LogLevel level, std::string_view message) {
  if (g_capture) {
    g_capture->lines_.push_back({level, std::string(message)});
    return;
  }
  if (level == LogLevel::Info && !g_verbose) return;
  const char* tag = level == LogLevel::Error     ? "error"
                    : level == LogLevel::Warning ? "warning"
                                                 : "info";
  // A string_view need not end in a null, so the precision limits how many bytes are printed.
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

// Captures nest as a stack linked through previous_, so they must be destroyed in the reverse
// order of their construction.
LogCapture::LogCapture() : previous_(g_capture) {
  g_capture = this;
}
LogCapture::~LogCapture() {
  g_capture = previous_;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const Line& l : lines_) {
    if (l.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
