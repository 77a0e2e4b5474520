// Sign-in on the first frame and the leaderboard button.
#include "shell/play_services.h"

#include "platform/core/context.h"
#include "platform/services/analytics.h"
#include "platform/services/game_services.h"
#include "platform/services/services.h"
#include "platform/services/system_services.h"
#include "shell/language_contoller.h"
#include "shell/nickname_module.h"
#include "shell/sound_contoller.h"

void PlayServicesAuthenticate::Start() {
  engine::Services* services = engine::Ctx().services;
  if (!services) return;
  engine::GameServices& client = services->gameServices();
  client.Activate();
  // Whatever the outcome, the client stays the active one; a failure is not reported.
  client.Authenticate([](engine::SignInStatus) {
    if (engine::Services* s = engine::Ctx().services) s->gameServices().Activate();
  });
}

void ShowLeaderBoard::Awake() {
  if (_button) {
    // The listener can outlive this component, so it holds a Ref and checks it at each press.
    _button->onClick.AddListener([self = engine::Ref<ShowLeaderBoard>(this)] {
      if (self) self->Click();
    });
  }
}

void ShowLeaderBoard::OnEnable() {
  engine::Services* services = engine::Ctx().services;
  // Switches off the whole object this component sits on, so whatever lies under it disappears
  // too.
  if (services && services->system().Platform() == engine::RuntimePlatform::IPhone) {
    gameObject().SetActive(false);
  }
}

// The event is logged before the screen opens. The player's row is set just before
// ShowLeaderboardUI, so it carries the current name, picture and language; without an avatar
// controller the picture is empty.
void ShowLeaderBoard::Click() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
  engine::Services* services = engine::Ctx().services;
  if (!services) return;
  services->analytics().LogEvent("OpenLeaderBoard");
  engine::GameServices& client = services->gameServices();
  client.SetLocalPlayer(
      {NicknameModule::NickName(),
       _avatarController ? _avatarController->CurrentSprite() : engine::PictureRef{},
       static_cast<engine::SystemLanguage>(LanguageContoller::CurrentLanguage())});
  client.ShowLeaderboardUI();
}
