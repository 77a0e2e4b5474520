// The storage recovery prompt: when Storage::Init found a stored document it cannot read, this
// panel tells the player (in their language) that the save is damaged and where an untouched copy
// was kept, and lets them choose between going on with a new game and quitting. It runs before
// the game screen is built; nothing is written until the choice is made, and quitting writes
// nothing at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "state/storage.h"

namespace engine {
class Engine;
class PrefsStore;
}  // namespace engine

enum class PromptLanguage { English, Russian, Ukrainian };

// The prompt's language: the stored "Language" ("Russian", "Ukrainian", anything else English), or
// when none is stored yet the system's (a locale name such as "ru_RU.UTF-8"; English unless it is
// Russian or Ukrainian).
PromptLanguage StorageRecoveryLanguage(const engine::PrefsStore* prefs,
                                       std::string_view systemLocale);
// The system's locale name from the environment (LC_ALL, LC_MESSAGES, LANG); empty when unset.
std::string SystemLocaleName();

struct StorageRecoveryTexts {
  std::string title;
  std::string message;
  std::string goOn;  // the button that starts a new game (or goes on without the customisations)
  std::string quit;
  std::string restore;  // the button that puts the latest backup in place
};

// The prompt's texts for the documents Init kept; `newGame` as Storage::RecoveryStartsNewGame.
StorageRecoveryTexts MakeStorageRecoveryTexts(PromptLanguage language, bool newGame,
                                              const std::vector<StorageRecoveryDocument>& docs);

class StorageRecoveryPrompt : public engine::Component {
 public:
  enum class Choice { None, NewGame, Quit, Restore };

  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _message;
  engine::Ref<engine::Button> _newGameButton;
  engine::Ref<engine::Text> _newGameLabel;
  engine::Ref<engine::Button> _quitButton;
  engine::Ref<engine::Text> _quitLabel;
  engine::Ref<engine::Button> _restoreButton;  // shown only when there is a backup
  engine::Ref<engine::Text> _restoreLabel;
  std::string systemLocale;  // read from the environment when the builder makes the prompt

  void Awake() override;
  void OnEnable() override;

  Choice choice() const { return _choice; }

  TC_COMPONENT(StorageRecoveryPrompt)

 private:
  void NewGame();
  void Quit();
  void Restore();

  Choice _choice = Choice::None;
};

// Builds the prompt as a root object of its own, over the whole canvas ("StorageRecovery", with
// "Card/Title", "Card/Message", "Card/RestoreButton/Label", "Card/NewGameButton/Label",
// "Card/QuitButton/Label").
StorageRecoveryPrompt* BuildStorageRecoveryPrompt();

// Called by the program's start-up after the static initialisers and before the game screen is
// built. When Storage::Init left a choice pending, shows the prompt and calls `runFrame` — which
// runs one frame of the program (input, engine frame, drawing) and answers false once the run is
// to end (the window closed) — until the player has chosen. Returns true when the game is to go on
// (no choice was needed, or the player chose a new game, already saved); false when the player
// quit or the run ended first, in which case nothing has been written and the program should exit.
// When the player restores the latest backup, `reread` runs everything that reads the preferences
// at start-up again (Storage::Init included); the prompt comes back if that save cannot be read
// either.
bool RunStorageRecoveryIfNeeded(engine::Engine& engine, const std::function<bool()>& runFrame,
                                const std::function<void()>& reread = {});

// The same wait, a frame at a time, for a loop the program does not own (the browser's): Begin
// shows the prompt when a choice is pending (nothing otherwise); the caller runs frames while
// Pending() holds, then calls Finish, which removes the prompt and, after a restore, rereads the
// save and shows the prompt again when that one cannot be read either (AskedAgain: keep waiting).
class StorageRecoveryWait {
 public:
  enum class Outcome { GoOn, Stop, AskedAgain };

  // True when a prompt was shown and the caller has to wait for the choice.
  bool Begin(engine::Engine& engine, std::function<void()> reread = {});
  bool Pending() const;
  Outcome Finish();

 private:
  bool Show();

  engine::Engine* engine_ = nullptr;
  std::function<void()> reread_;
  engine::Ref<StorageRecoveryPrompt> prompt_;
  engine::Object* root_ = nullptr;
};
