// The avatar pictures, the chooser with its buttons, and the avatar shown elsewhere.
#include "shell/avatar_controller.h"

#include <string>

#include "platform/assets/asset_store.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/template_registry.h"
#include "platform/prefs/prefs_store.h"
#include "shell/sound_contoller.h"
#include "state/pref_keys.h"

namespace {

// Without a sound controller the press goes on silently.
void ClickEffect() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
}

}  // namespace

// ---- AvatarController -------------------------------------------------------------------------

engine::PictureRef AvatarController::CurrentSprite() const {
  // This guard also keeps the front() call at the end valid.
  if (_sprites.empty()) return {};
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  // With no store or nothing saved the index is 0, the first picture.
  const int i = prefs ? prefs->getInt(PrefKeys::AVATAR, 0) : 0;
  // A negative index has no picture either.
  if (i >= 0 && static_cast<std::size_t>(i) < _sprites.size()) {
    return _sprites[static_cast<std::size_t>(i)];
  }
  // With five pictures, a stored 7 or -1 ends here. The stored number itself is left as it was.
  return _sprites.front();
}

// The id is not checked here; CurrentSprite tests the range each time it reads the choice back.
void AvatarController::SetNewAvatar(int id) {
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) prefs->setInt(PrefKeys::AVATAR, id);
}

std::vector<engine::PictureRef> AvatarController::LoadPictures() {
  const engine::AssetStore* assets = engine::Ctx().assets;
  if (!assets) return {};
  std::string error;
  std::optional<AvatarPictures> pictures =
      assets->LoadRecord<AvatarPictures>(AVATAR_PICTURES_DATA, &error);
  if (!pictures) {
    engine::LogWarning("profile: no avatar pictures (" + error + ")");
    return {};
  }
  return std::move(pictures->_sprites);
}

// ---- AvatarButton -----------------------------------------------------------------------------

void AvatarButton::Awake() {
  if (_button) {
    // The listener holds a Ref and tests it at press time, so it does not depend on a bare this
    // pointer staying valid.
    _button->onClick.AddListener([self = engine::Ref<AvatarButton>(this)] {
      if (self) self->Click();
    });
  }
}

// Supplies what Click needs. Until it has run, the preview and controller refs are empty and a
// press only plays the sound.
void AvatarButton::Init(int id, const engine::Ref<engine::Image>& mainImage,
                        const engine::Ref<AvatarController>& avatarController,
                        const engine::PictureRef& sprite) {
  _id = id;
  _mainImage = mainImage;
  _avatarController = avatarController;
  if (_image) _image->sprite = sprite;
}

void AvatarButton::Click() {
  ClickEffect();
  if (_avatarController) _avatarController->SetNewAvatar(_id);
  // The preview takes the button's own picture, so it changes at once without reading the stored
  // choice back.
  if (_mainImage && _image) _mainImage->sprite = _image->sprite;
}

// ---- AvatarViewController ---------------------------------------------------------------------

void AvatarViewController::OnEnable() {
  // Cleared before the early returns, so the list never carries over entries from an earlier
  // showing.
  _buttons.clear();
  if (!_avatarController) return;
  if (_mainImage) _mainImage->sprite = _avatarController->CurrentSprite();
  const std::vector<engine::PictureRef>& sprites = _avatarController->sprites();
  const engine::Template* button = engine::LoadTemplate(AVATAR_BUTTON_TEMPLATE);
  // The preview is already set by now, so a missing template or container costs only the choices.
  if (!button || !_content) return;
  for (std::size_t id = 0; id < sprites.size(); ++id) {
    engine::Object* copy = engine::Instantiate(button, _content.get());
    AvatarButton* choice = copy ? copy->GetComponent<AvatarButton>() : nullptr;
    // A skipped copy does not shift the numbering: if the one for picture 1 fails, the next button
    // still stores 2.
    if (!choice) continue;
    choice->Init(static_cast<int>(id), _mainImage, _avatarController, sprites[id]);
    _buttons.push_back(choice);
  }
}

void AvatarViewController::OnDisable() {
  for (const engine::Ref<AvatarButton>& b : _buttons) {
    // Destroys the whole button object, not just the component. OnEnable builds a full set each
    // time, so leftovers would pile up in the container.
    if (b) engine::Object::Destroy(&b->gameObject());
  }
  _buttons.clear();
}

// ---- AvatarImage ------------------------------------------------------------------------------

void AvatarImage::OnEnable() {
  if (_image && _avatarController) _image->sprite = _avatarController->CurrentSprite();
}
