// The automation script reader: any text is either a script whose every command is in bounds, or
// refused with a message naming a line.
#include <string>

#include "app/script_driver.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto script = app::ParseScript(fuzz::Text(data, size), "fuzz.txt", &error);
  if (!script) {
    TC_FUZZ_CHECK(error.find("line ") != std::string::npos);
    return 0;
  }
  for (const app::ScriptCommand& c : script->commands) {
    TC_FUZZ_CHECK(c.line >= 1);
    if (c.kind == app::ScriptCommand::Kind::Wait) {
      TC_FUZZ_CHECK(c.seconds >= 0 && c.seconds <= app::kMaxWaitSeconds);
    }
    if (c.target.kind == app::ScriptTarget::Kind::Text) TC_FUZZ_CHECK(c.target.nth >= 1);
  }
  return 0;
}
