// The frame log (--frame-log FILE): one line per frame with its number, the main thread's CPU time
// and the wall time the frame's work took, whether it was drawn, the glyphs rasterised and the
// uploads made while presenting it, the screen shown, the script line running, and how much of
// the CPU time went to presenting. The columns are
// separated by tabs and named in the first line, so any table tool reads the file; bench/ turns
// it into a table of the worst frames per screen.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend.h"

namespace app {

class FrameLog {
 public:
  // Opens (truncates) `file` and writes the header. False with a message when it cannot.
  bool Open(const std::filesystem::path& file, std::string* error);
  bool open() const { return out_.is_open(); }

  // Marks the start of a frame's work: before the backend's input pump.
  void BeginFrame();
  // Marks where the frame's waiting for the display or the next event ends: wall time is counted
  // from here, CPU time from BeginFrame (waiting costs no CPU).
  void EndWait();
  // Marks where the engine's frame ends and presenting (drawing) begins; the line also gives the
  // CPU time from here on, so a slow frame shows whether the game or the drawing made it slow.
  void BeginPresent();
  // Writes the frame's line. `screen` and `scriptLine` name what ran (empty: "-", 0: none).
  void EndFrame(long long frame, const engine::PresentedFrame& presented, const std::string& screen,
                int scriptLine);
  // Writes what was buffered; also done when the log is destroyed.
  void Flush();

  // The main thread's CPU time in seconds (CLOCK_THREAD_CPUTIME_ID).
  static double ThreadCpuSeconds();

 private:
  std::ofstream out_;
  double cpuStart_ = 0;
  double cpuPresent_ = 0;
  std::chrono::steady_clock::time_point wallStart_{};
};

}  // namespace app
