// The start-up waves: the static initialisers and the building of the screen layout.
#include "app/startup.h"

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "screen/screen_layout.h"
#include "shell/language_contoller.h"
#include "shell/settings.h"
#include "state/storage.h"

namespace app {

void RunInitialisers() {
  engine::LogInfo("start-up wave 1: static initialisers");
  // None depends on another.
  BattlePassCore::Init();
  DataBaseHandler::Init();
  // An unreadable stored document is left untouched with the choice pending (see
  // RunStorageRecoveryIfNeeded); nothing of the player's is written here then.
  Storage::Init();
  LanguageContoller::Init();
  Settings::Init();
}

void BuildLayout(engine::Engine& engine) {
  screen::BuildScreen(engine);
}

void RunLayoutWave(engine::Engine& engine, const LayoutBuilder& build) {
  engine::LogInfo("start-up wave 2: building the layout");
  engine::BuildScope scope(engine.scene());
  if (build) {
    build(engine);
  } else {
    BuildLayout(engine);
  }
}

}  // namespace app
