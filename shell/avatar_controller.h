// The player's avatar. AvatarController holds the authored avatar pictures and the chosen one
// ("Avatar", stored at once; an index beyond the pictures falls back to the first).
// AvatarViewController is the chooser: a large preview and one AvatarButton per picture, made
// from the template "GameItems/avatar" each time it is shown. AvatarImage shows the current avatar
// wherever the profile appears; it reads the choice when shown (there is no change event).
#pragma once

#include <vector>

#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/prefs/record_json.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

// The avatar pictures, in order, as the layout data names them (Layout/Avatars.json).
struct AvatarPictures {
  std::vector<engine::PictureRef> _sprites;
};
RECORD_JSON(AvatarPictures, _sprites)
inline constexpr const char* AVATAR_PICTURES_DATA = "Layout/Avatars";
inline constexpr const char* AVATAR_BUTTON_TEMPLATE = "GameItems/avatar";

class AvatarController : public engine::Component {
 public:
  std::vector<engine::PictureRef> _sprites;  // authored, in order

  const std::vector<engine::PictureRef>& sprites() const { return _sprites; }
  // The chosen picture; the first when the stored index has no picture, empty without pictures.
  engine::PictureRef CurrentSprite() const;
  void SetNewAvatar(int id);

  // The pictures of Layout/Avatars.json; none (with a log line) when it cannot be read.
  static std::vector<engine::PictureRef> LoadPictures();

  TC_COMPONENT(AvatarController)
};

class AvatarButton : public engine::Component {
 public:
  int _id = 0;
  engine::Ref<engine::Image> _mainImage;  // the chooser's large preview
  engine::Ref<AvatarController> _avatarController;
  engine::Ref<engine::Image> _image;    // its own picture
  engine::Ref<engine::Button> _button;  // set by the template; pressed to choose

  void Awake() override;

  void Init(int id, const engine::Ref<engine::Image>& mainImage,
            const engine::Ref<AvatarController>& avatarController,
            const engine::PictureRef& sprite);
  void Click();

  TC_COMPONENT(AvatarButton)
};

class AvatarViewController : public engine::Component {
 public:
  engine::Ref<AvatarController> _avatarController;
  engine::Ref<engine::Image> _mainImage;  // large preview
  engine::Ref<engine::Object> _content;   // container of the choice buttons
  std::vector<engine::Ref<AvatarButton>> _buttons;

  void OnEnable() override;
  void OnDisable() override;

  TC_COMPONENT(AvatarViewController)
};

class AvatarImage : public engine::Component {
 public:
  engine::Ref<AvatarController> _avatarController;
  engine::Ref<engine::Image> _image;

  void OnEnable() override;

  TC_COMPONENT(AvatarImage)
};
