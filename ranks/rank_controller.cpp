// The rank screen: the track, the current rank, the opened-containers count and the rewards.
//
// [SECTION] Showing and hiding   [SECTION] The track   [SECTION] Rewards
#include "ranks/rank_controller.h"

#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/template_registry.h"
#include "platform/prefs/prefs_store.h"
#include "ranks/rank_progress.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace {

// What the rank-reward dialog names as the prize.
namespace Texts {
const LayoutKit::Words GIFT{"GIFT", "ПОДАРОК", "ПОДАРУНОК"};
const LayoutKit::Words GOLD{"GOLD", "ЗОЛОТО", "ЗОЛОТО"};
const LayoutKit::Words RANDOM_CASE{"RANDOM CASE", "СЛУЧАЙНЫЙ КЕЙС", "ВИПАДКОВИЙ КЕЙС"};
const LayoutKit::Words NO_RANK{"No rank", "Без звания", "Без звання"};
}  // namespace Texts

// A null reference is skipped here and in the two setters below, so a screen laid out without one
// of these parts still runs the rest of its steps.
void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void SetPicture(const engine::Ref<engine::Image>& image, const engine::PictureRef& picture) {
  if (image) image->sprite = picture;
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

// Fills the first "{0}" of `pattern` with `value`.
std::string Format(std::string pattern, const std::string& value) {
  // A pattern without the marker comes back unchanged, and a second marker would stay in the text
  // as it is. The 3 is the length of "{0}".
  const std::size_t at = pattern.find("{0}");
  if (at != std::string::npos) pattern.replace(at, 3, value);
  return pattern;
}

}  // namespace

// [SECTION] Showing and hiding -------------------------------------------------------------------

void RankController::OnEnable() {
  if (_content && _startPos == engine::Vec2(0.0f, 0.0f)) {
    const engine::Vec3 p = _content->transform().localPosition();
    _startPos = {p.x, p.y};
  }
  // The three steps don't depend on each other's success: without a rank list the track and the
  // reward check both return early, yet the opened-cases count is still written.
  Init();
  InitCountText();
  CheckReward();
}

void RankController::OnDisable() {
  for (const engine::Ref<Fragment>& fragment : _fragments) {
    // Init builds a new set of segments at each showing, so the old objects have to go here or
    // they would pile up under the content.
    if (fragment) engine::Object::Destroy(&fragment->gameObject());
  }
  _fragments.clear();
}

// [SECTION] The track ----------------------------------------------------------------------------

void RankController::Init() {
  // This drops the references but destroys no objects; OnDisable does that.
  _fragments.clear();
  if (!_rankDatabase) {
    engine::LogError("ranks: the rank screen has no rank list");
    return;
  }
  const std::vector<Rank>& ranks = _rankDatabase->ranks;
  const int points = Storage::Points();
  // A count of reached ranks doubles as the index of the next one. With 3 reached, ranks 0 to 2
  // are passed, rank 3 is being worked towards, and the stored index is 2.
  const int reached = RankProgress::ReachedCount(*_rankDatabase, points);
  // The index of the highest reached rank is what rank missions measure; with no rank reached
  // the stored index is left as it was.
  if (reached > 0) {
    if (engine::PrefsStore* prefs = engine::Ctx().prefs) {
      prefs->setInt(PrefKeys::RANK_CURRENT, reached - 1);
    }
  }
  engine::LogInfo("ranks: " + std::to_string(points) + " points, " + std::to_string(ranks.size()) +
                  " ranks, " + std::to_string(reached) + " reached");
  // Until a rank is reached the name says so, in the language of this showing.
  if (reached == 0) SetText(_rankName, LayoutKit::InLanguage(Texts::NO_RANK));

  const engine::Template* segment = engine::LoadTemplate(FRAGMENT_TEMPLATE);
  const int count = static_cast<int>(ranks.size());
  for (int i = 0; i < count; ++i) {
    engine::Object* object = engine::Instantiate(segment, _content.get());
    Fragment* fragment = object ? object->GetComponent<Fragment>() : nullptr;
    if (!fragment) {
      // An object without the Fragment component is removed at once, as it would otherwise stay
      // under the content untracked by _fragments. The segments built before it remain.
      if (object) engine::Object::Destroy(object);
      engine::LogError("ranks: no track segment could be made");
      return;
    }
    object->name = std::to_string(i);
    const Rank& rank = ranks[static_cast<std::size_t>(i)];
    const Rank* prev = i > 0 ? &ranks[static_cast<std::size_t>(i - 1)] : nullptr;
    // This has to run before the other Init calls on the segment: it stores the rank that
    // InitCurrentFragment needs, and it hides the points and progress texts that
    // InitCurrentFragment then shows.
    fragment->Init(rank, prev);
    if (i == 0) fragment->InitFirstFragment();
    // No index matches once all ranks are reached; the last-segment branch below then sets the
    // header and the scroll position. At index 0 there is no previous rank, so the header keeps
    // its "No rank" text.
    if (i == reached) {
      fragment->InitCurrentFragment();
      MoveContentTo(i);
      if (prev) ShowCurrentRank(*prev);
    }
    // The arrow goes to the highest reached rank: with 3 reached, that is index 2.
    if (RankProgress::IsReached(rank, points)) fragment->InitPassedFragment(reached == i + 1);
    if (i == count - 1) {
      // This comes last because it overrides the steps above: it swaps the default line for the
      // last one and hides the arrow, even if the passed step has just shown it.
      fragment->InitLastFragment();
      if (reached == count) {
        ShowCurrentRank(rank);
        MoveContentTo(i);
      }
    }
    _fragments.emplace_back(fragment);
  }
}

void RankController::ShowCurrentRank(const Rank& rank) {
  SetPicture(_grad, rank.gradSprite);
  SetPicture(_rankBg, rank.sprite);
  SetPicture(_rankSprite, rank.sprite);
  SetText(_rankName, rank.rankName);
}

void RankController::MoveContentTo(int index) {
  if (!_content) return;
  engine::Transform& t = _content->transform();
  const float y = t.localPosition().y;
  // The offset is taken from the start position, not the present one, so repeated calls don't add
  // up. Index 3 puts the content 900 units left of the start.
  t.SetLocalPosition({_startPos.x - FRAGMENT_WIDTH * static_cast<float>(index), y, 0.0f});
}

void RankController::InitCountText() {
  const std::string count = std::to_string(Storage::CountOfOpenCases());
  switch (LanguageContoller::CurrentLanguage()) {
    case SystemLanguage::Ukrainian:
      SetText(_casesCount,
              Format("<alpha=#60>Відкрито всього кейсів        <alpha=#FF>{0}", count));
      break;
    case SystemLanguage::Russian:
      SetText(_casesCount, Format("<alpha=#60>Открыто всего кейсов        <alpha=#FF>{0}", count));
      break;
    // English also serves each language without a case of its own.
    default:
      SetText(_casesCount, Format("<alpha=#60>Total cases opened         <alpha=#FF>{0}", count));
      break;
  }
}

// [SECTION] Rewards ------------------------------------------------------------------------------

void RankController::CheckReward() {
  if (!_rankDatabase) return;
  if (const Rank* rank = RankProgress::FirstPendingReward(*_rankDatabase, Storage::Points())) {
    InitPrize(*rank);
  }
}

void RankController::TakeReward() {
  // The Take button hides the panel before calling this. By then InitPrize has marked the previous
  // reward as given, so the delayed check moves on to the next waiting rank.
  StartCoroutine(CheckRewardAfter(NEXT_REWARD_DELAY));
}

engine::Routine RankController::CheckRewardAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  CheckReward();
}

void RankController::InitPrize(const Rank& rank) {
  // The mark comes first: from here on the reward counts as taken.
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) {
    // The key is built from the rank's name, so renaming a rank detaches it from the mark already
    // stored for it.
    prefs->setInt(PrefKeys::RankRewardGiven(rank.rankName), 1);
  }
  SetText(_rangName, rank.rankName);
  SetPicture(_rangRewardImage, rank.sprite);

  // The badge treats the reward field as an amount. For a weapon that field is a catalogue id, so
  // the weapon branch switches the badge off; id 57 would otherwise read as "x57".
  bool countBadge = true;
  switch (rank.type) {
    case RewardRankType::Gift:
      SetPicture(_prizeImage, _gift);
      SetText(_rewardText, LayoutKit::InLanguage(Texts::GIFT));
      // Gifts are added as separate items, one per unit of the reward, while gold below is
      // credited as a single sum.
      for (int i = 0; i < rank.reward; ++i) Storage::AddItem(ItemType::Gift, "");
      break;
    case RewardRankType::Gold:
      SetPicture(_prizeImage, _gold);
      SetText(_rewardText, LayoutKit::InLanguage(Texts::GOLD));
      Storage::AddMoney(static_cast<float>(rank.reward));
      break;
    case RewardRankType::RandomCase: {
      SetPicture(_prizeImage, _randomCase);
      SetText(_rewardText, LayoutKit::InLanguage(Texts::RANDOM_CASE));
      // Any case of the catalogue, battle-pass cases included.
      const std::vector<Case>& cases = DataBaseHandler::CaseDatabase().cases;
      engine::Random* random = engine::Ctx().random;
      if (cases.empty() || !random) {
        engine::LogError("ranks: no case to give for \"" + rank.rankName + "\"");
        break;
      }
      for (int i = 0; i < rank.reward; ++i) {
        // Each case is drawn independently, so one reward can hold the same case twice. The index
        // relies on Range leaving out its upper bound: with 5 cases the pick must be 0 to 4.
        const int pick = random->Range(0, static_cast<int>(cases.size()));
        Storage::AddItem(ItemType::Case, cases[static_cast<std::size_t>(pick)].caseId);
      }
      break;
    }
    case RewardRankType::Weapon: {
      countBadge = false;
      const Weapon* weapon =
          Catalogue::FindWeaponById(DataBaseHandler::WeaponDatabase().weapons, rank.reward);
      if (!weapon) {
        engine::LogError("ranks: \"" + rank.rankName + "\" rewards weapon " +
                         std::to_string(rank.reward) + ", which the catalogue does not have");
        break;
      }
      // The rank preview picture is preferred, with the weapon's ordinary sprite as the fallback,
      // the same choice Fragment::Init makes for the track.
      SetPicture(_prizeImage,
                 weapon->rankPreviewSprite ? weapon->rankPreviewSprite : weapon->sprite);
      SetText(_rewardText, weapon->weaponName);
      Storage::AddItem(ItemType::Weapon, Catalogue::ItemIdText(weapon->id));
      break;
    }
  }

  // A single item gets no badge; a reward of 2 shows "x2".
  if (!countBadge || rank.reward < 2) {
    SetShown(_countPanel, false);
  } else {
    SetShown(_countPanel, true);
    SetText(_count, Format("<size=28>x</size>{0}", std::to_string(rank.reward)));
  }
  // The panel opens after its texts and pictures are set, and also when a branch above stopped
  // early with a logged error.
  SetShown(_prizePanel, true);
}
