// The start-up waves: the static initialisers and the building of the screen layout.
#include "app/startup.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/engine.h"

namespace app {

void RunInitialisers() {
  engine::LogInfo("start-up wave 1: static initialisers");
  // The five initialisers join this list as their subsystems arrive, in this order (none depends
  // on another): BattlePassCore::Init, DataBaseHandler::Init, Storage::Init,
  // LanguageContoller::Init, Settings::Init.
}

void BuildLayout(engine::Engine& /*engine*/) {
  engine::Object* canvas = engine::Object::CreateUI(kScreenRootName);
  canvas->rectTransform()->Stretch();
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
