// The engine every benchmark runs on: a fixed clock and seed, so that runs can be compared.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine.h"

namespace bench {

// `dataDir` keeps the preferences in SQLite there; empty keeps them in memory.
inline std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& dataDir = {}) {
  engine::EngineOptions o;
  o.dataDir = dataDir;
  o.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
  o.seed = 1;
  return std::make_unique<engine::Engine>(o);
}

}  // namespace bench
