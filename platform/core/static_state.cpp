// The registry of static holders.
#include "platform/core/static_state.h"

#include <string_view>

namespace engine {

namespace {

// Keeps one process-wide list of named functions, filled by registration and walked in insertion
// order when state is reset, leftovers are gathered or names are listed. The list holds plain
// function pointers, and either may be null, so each walk tests its pointer before calling.
struct Holder {
  std::string name;
  StaticState::ResetFn reset = nullptr;
  StaticState::LeftoverFn leftovers = nullptr;
};

// Built on first use, so registrations from any file's static initialisers find it.
std::vector<Holder>& Registry() {
  static std::vector<Holder> holders;
  return holders;
}

}  // namespace

bool StaticState::Register(const char* holder, ResetFn reset, LeftoverFn leftovers) {
  const std::string_view name = holder ? holder : "";
  for (Holder& h : Registry()) {
    // A repeated name swaps the functions in place, so the holder keeps its first position in the
    // reset order.
    if (h.name == name) {
      h.reset = reset;
      h.leftovers = leftovers;
      return true;
    }
  }
  Registry().push_back(Holder{std::string(name), reset, leftovers});
  return true;
}

void StaticState::ResetAll() {
  for (const Holder& h : Registry()) {
    if (h.reset) h.reset();
  }
}

std::vector<std::string> StaticState::Leftovers() {
  std::vector<std::string> out;
  for (const Holder& h : Registry()) {
    if (h.leftovers) h.leftovers(out);
  }
  return out;
}

std::vector<std::string> StaticState::Holders() {
  std::vector<std::string> out;
  out.reserve(Registry().size());
  for (const Holder& h : Registry()) out.push_back(h.name);
  return out;
}

}  // namespace engine
