// The nickname dialog and the nickname label.
#include "shell/nickname_module.h"

#include "platform/core/context.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs_store.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "state/pref_keys.h"

engine::Event<const std::string&> NicknameModule::onNickNameChanged;

namespace {
// Reports handlers still attached to the static event, which outlives the components that
// subscribe to it.
void NicknameLeftovers(std::vector<std::string>& out) {
  engine::StaticState::CountSubscribers(out, "NicknameModule::onNickNameChanged",
                                        NicknameModule::onNickNameChanged);
}
// The constant exists for its initialiser, which registers Reset and the leftover check while the
// program's statics are set up.
const bool kRegistered =
    engine::StaticState::Register("NicknameModule", &NicknameModule::Reset, &NicknameLeftovers);
}  // namespace

void NicknameModule::Reset() {
  onNickNameChanged.Clear();
}

std::string NicknameModule::NickName() {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  // An empty result has two meanings, no stored name or an empty stored one; Open asks has() where
  // the difference matters.
  return prefs ? prefs->getString(PrefKeys::NICKNAME, "") : std::string();
}

// ---- NicknameModule ---------------------------------------------------------------------------

void NicknameModule::OnEnable() {
  // Added on each enable and removed on each disable, so showing the dialog repeatedly does not
  // stack handlers and run Ok twice for one press.
  if (_agreeButton) _agreeButton->onClick.AddListener([this] { Ok(); });
  if (_cancelButton) _cancelButton->onClick.AddListener([this] { Cancel(); });
}

void NicknameModule::OnDisable() {
  // Clears the whole list, not one id, so listeners that other code put on these two buttons go as
  // well.
  if (_agreeButton) _agreeButton->onClick.RemoveAllListeners();
  if (_cancelButton) _cancelButton->onClick.RemoveAllListeners();
}

void NicknameModule::OpenModule() {
  Open(true);
}

void NicknameModule::OpenModuleWithoutCancel() {
  Open(false);
}

void NicknameModule::Open(bool cancellable) {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  // Without a stored key the field keeps its text. With a key holding "", as the first-run
  // sequence leaves it, the field is emptied.
  if (_inputField && prefs && prefs->has(PrefKeys::NICKNAME)) _inputField->SetText(NickName());
  // Set on every opening, because the previous one may have left the button in the opposite state.
  if (_cancelButton) _cancelButton->SetInteractable(cancellable);
  if (_modulePanel) _modulePanel->SetActive(true);
}

void NicknameModule::Cancel() {
  if (_modulePanel) _modulePanel->SetActive(false);
}

void NicknameModule::Ok() {
  if (!_inputField) return;
  // A copy: hiding the dialog below may end the edit and touch the field.
  const std::string text = _inputField->text();
  // An empty name leaves the dialog open and raises nothing.
  if (text.empty()) return;
  // Stored as typed: spaces are a name like any other, and the field holds the only length limit.
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) prefs->setString(PrefKeys::NICKNAME, text);
  // Raised after the store is written, so a subscriber that calls NickName() reads the new name.
  if (onNickNameChanged.HasSubscribers()) onNickNameChanged.Raise(text);
  if (_modulePanel) _modulePanel->SetActive(false);
}

// ---- NicknameText -----------------------------------------------------------------------------

void NicknameText::Awake() {
  if (_button) {
    // This class does not remove the listener, so it holds a Ref and checks it before the call
    // instead of relying on a bare `this`.
    _button->onClick.AddListener([self = engine::Ref<NicknameText>(this)] {
      if (self) self->Click();
    });
  }
}

void NicknameText::OnEnable() {
  // Catches up with a name confirmed while the label was disabled and unsubscribed.
  SetNick(NicknameModule::NickName());
  _subscription = NicknameModule::onNickNameChanged.Subscribe(
      [this](const std::string& n) { SetNick(n); }, this);
}

void NicknameText::OnDisable() {
  NicknameModule::onNickNameChanged.Unsubscribe(_subscription);
  _subscription = 0;
}

void NicknameText::SetNick(const std::string& nick) {
  if (_nick) _nick->text = nick;
  if (_hint) _hint->SetActive(nick.empty());
}

void NicknameText::Click() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
  // False means cancelling is not switched off: the controller then calls OpenModule, which runs
  // Open(true).
  if (PanelController* panels = PanelController::instance.get()) panels->OpenNickNameModule(false);
}
