// Timing one frame and writing its line.
#include "app/frame_log.h"

#include <time.h>

#include <cstdio>

namespace app {

// Measures one frame in CPU and wall time and writes it as one tab-separated line. BeginFrame,
// EndWait and BeginPresent store the starting marks, in that order, and EndFrame subtracts them
// from the clocks. The CPU clock belongs to the calling thread, so all four must run on the same
// one.
double FrameLog::ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool FrameLog::Open(const std::filesystem::path& file, std::string* error) {
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    if (error) *error = "cannot write the frame log " + file.string();
    return false;
  }
  out_ << "frame\tcpu_ms\twall_ms\tdrawn\tglyphs\tuploads\tscreen\tscript_line\tpresent_cpu_ms\n";
  return true;
}

void FrameLog::BeginPresent() {
  cpuPresent_ = ThreadCpuSeconds();
}

void FrameLog::BeginFrame() {
  cpuStart_ = ThreadCpuSeconds();
  // Until BeginPresent moves it, presenting counts from the frame's start, so a frame without that
  // call does not use an earlier frame's mark.
  cpuPresent_ = cpuStart_;
  wallStart_ = std::chrono::steady_clock::now();
}

void FrameLog::EndWait() {
  wallStart_ = std::chrono::steady_clock::now();
}

void FrameLog::EndFrame(long long frame, const engine::PresentedFrame& presented,
                        const std::string& screen, int scriptLine) {
  if (!out_) return;
  const double end = ThreadCpuSeconds();
  // Marks of 2.000 and 2.004 s and an end of 2.010 s give 10 ms of CPU, 6 of them presenting.
  const double cpu = (end - cpuStart_) * 1000.0;
  const double presentCpu = (end - cpuPresent_) * 1000.0;
  const double wall =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart_)
          .count();
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%lld\t%.3f\t%.3f\t%d\t%lld\t%lld\t", frame, cpu, wall,
                presented.drawn ? 1 : 0, static_cast<long long>(presented.glyphsRasterised),
                static_cast<long long>(presented.textureUploads));
  char present[32];
  std::snprintf(present, sizeof present, "\t%.3f\n", presentCpu);
  out_ << numbers << (screen.empty() ? std::string("-") : screen) << '\t' << scriptLine << present;
}

void FrameLog::Flush() {
  if (out_) out_.flush();
}

}  // namespace app
