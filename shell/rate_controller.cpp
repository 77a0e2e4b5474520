// The rating prompt and its stars.
#include "shell/rate_controller.h"

#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/services.h"
#include "platform/services/system_services.h"
#include "shell/sound_contoller.h"
#include "state/pref_keys.h"

engine::Ref<RateСontroller> RateСontroller::instance;

namespace {

void ClickEffect() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
}

void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

namespace {
void RateLeftovers(std::vector<std::string>& out) {
  engine::StaticState::CheckInstance(out, "RateСontroller::instance", RateСontroller::instance);
}
// Registration happens during static initialization, so Reset and the leftover check are known to
// StaticState without a call from the shell.
const bool kRateRegistered =
    engine::StaticState::Register("RateСontroller", &RateСontroller::Reset, &RateLeftovers);
}  // namespace

void RateСontroller::Reset() {
  instance.reset();
}

void RateСontroller::Awake() {
  instance = this;
}

void RateСontroller::OnDestroy() {
  // A newer prompt may have taken over `instance` in its Awake; the old one must not clear it.
  if (instance.get() == this) instance.reset();
}

void RateСontroller::ShowReview() {
  // No star chosen yet.
  if (_rateButton) _rateButton->SetInteractable(false);
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs) return;
  // Once a rating is stored the prompt stays hidden and requests are no longer counted.
  if (prefs->has(PrefKeys::RATE)) {
    SetShown(_ratePanel, false);
    return;
  }
  // This request is included in the count: the first two give 1 and 2, which are below 3 and show
  // the prompt; the third gives 3 and hides it.
  const int n = prefs->getInt(PrefKeys::RATE_COUNT, 0) + 1;
  prefs->setInt(PrefKeys::RATE_COUNT, n);
  SetShown(_ratePanel, n < SHOWN_REQUESTS_BELOW);
}

void RateСontroller::Click(int id) {
  ClickEffect();
  for (std::size_t i = 0; i < _stars.size(); ++i) {
    if (engine::Image* star = _stars[i].get()) {
      // Id 2 lights stars 0 to 2 and clears 3 and 4, so a lower second choice takes stars back.
      star->overrideSprite = static_cast<int>(i) <= id ? _activeSprite : _inActiveSprite;
    }
  }
  if (_rateButton) _rateButton->SetInteractable(true);
}

void RateСontroller::Rate() {
  ClickEffect();
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  // Stored before the stars are counted, so a low rating ends the prompts too.
  if (prefs) prefs->setInt(PrefKeys::RATE, 1);
  int active = 0;
  for (const engine::Ref<engine::Image>& star : _stars) {
    // With no active picture set, a star that was never chosen could match it, hence the empty
    // check.
    if (star && !_activeSprite.empty() && star->overrideSprite == _activeSprite) ++active;
  }
  SetShown(_ratePanel, false);
  // Four stars or fewer stop here; five go on to the store.
  if (active <= STORE_STARS_ABOVE) return;
  engine::Services* services = engine::Ctx().services;
  if (!services || _gameUrl.empty()) {
    engine::LogWarning("rating: no store page to open");
    return;
  }
  services->system().OpenURL(_gameUrl);
}

// ---- StarController ---------------------------------------------------------------------------

void StarController::Awake() {
  if (_button) {
    _button->onClick.AddListener([self = engine::Ref<StarController>(this)] {
      if (self) self->Click();
    });
  }
}

void StarController::Click() {
  if (_rateController) _rateController->Click(_id);
}
