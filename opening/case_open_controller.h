// CaseOpenController: the opening screen. It receives one container to open — a case, a box, a
// gift or a set of ten fragments — with the inventory entries that pay for it. The open button
// spends those entries, counts the opening everywhere it is counted, fills the strip cells with
// fresh draws and slides the strip for a random time; the cell that comes to rest nearest the
// centre marker is the prize. The player may skip the slide (the strip jumps to where it would
// have stopped). The prize is stored at the stop, its cell is highlighted for a moment (a tap cuts
// it short), then the win panel presents it. Before the first spin the cells show the
// container's items as a preview row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/item_type.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/storage_main.h"

class CaseItem;
class PreviewController;
struct Gift;
struct Weapon;

class CaseOpenController : public engine::Component {
 public:
  // ---- layout references and settings
  bool _InitOnAwake = false;               // prepare title, button text and preview whenever shown
  float _minTime = 5.0f;                   // shortest spin, seconds
  float _maxTime = 10.0f;                  // longest spin, seconds
  engine::Ref<engine::Object> _casePanel;  // the strip container: it moves, the cells below it
  engine::Ref<engine::Object> _center;     // the fixed centre marker
  engine::Ref<engine::Text> _collectionName;
  engine::Ref<engine::Image> _collectionLogo;
  engine::Ref<PreviewController> _previewController;
  engine::Ref<engine::Button> _openCaseButton;  // runs OpenCase; its child label is the button text
  engine::Ref<engine::Button> _exitButton;      // leaves the screen
  engine::Ref<engine::Button> _skipButton;      // shown during a spin: ends it at once
  engine::Ref<engine::Button> _highlightTap;    // over the screen while the prize is highlighted
  float _highlightSeconds = 0.9f;               // how long the prize cell is highlighted

  // ---- state
  std::vector<engine::Ref<CaseItem>> _caseItems;                 // the cells, in hierarchy order
  std::vector<engine::Ref<engine::Object>> _caseItemsTransform;  // their objects, same order
  engine::Vec2 _prevPos{0.0f, 0.0f};   // strip position at the start of the first spin
  engine::Vec2 _startPos{0.0f, 0.0f};  // strip position when the screen was first shown
  std::string _caseId;                 // what is opened; empty for a gift
  std::vector<int> _storageIds;        // the entries this opening spends
  bool _isOpening = false;             // from the start of a spin until its prize is stored
  SimulatorType _simulatorType = SimulatorType::Gift;
  int _countBox = 0;          // lifetime openings, mirrored from "Count"
  float _totalEarned = 0.0f;  // lifetime winnings, mirrored from "TotalEarned"

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Called by the panel controller before the screen is shown.
  void SetNextCase(SimulatorType type, std::string_view caseId, const std::vector<int>& storageIds);
  // The open button: starts one opening.
  void OpenCase();
  // The end of the spin: stores the prize of the cell nearest the centre marker, highlights that
  // cell, then presents the prize.
  void CompleteOpen();
  // The skip control: the running spin ends at once where it would have ended.
  void Skip();
  // A tap during the highlight: the prize is presented at once.
  void SkipHighlight();
  // True from the stop until the win panel presents the prize.
  bool isHighlighting() const { return _highlighting; }
  // The object nearest the centre marker (squared 3D distance of world positions); ties go to the
  // earlier object. Null for an empty list or without a marker.
  engine::Object* GetClosestEnemy(const std::vector<engine::Ref<engine::Object>>& items) const;
  // The cell that would be nearest the centre marker with every cell moved `dx` along x: the
  // prize of a slide that travels `dx`.
  const CaseItem* CellNearestCentreAfter(float dx) const;

  // The running spin (empty when none).
  const engine::Tween& spinTween() const { return _spin; }
  // The duration drawn for the last spin, seconds.
  float lastSpinDuration() const { return _lastDuration; }

  TC_COMPONENT(CaseOpenController)

 private:
  void Init();
  void FillStrip();
  // The cells show the container's items, without drawing anything and holding nothing.
  void ShowPreviewRow();
  // Whether the entries this opening would spend are its price and all still in the inventory.
  bool EntriesToSpendExist() const;
  void SetSpinControls(bool spinning);
  // Ends the highlight and shows the win panel for the stored prize.
  void Present();
  // Starts decoding the pictures the win panel would show for any cell of the filled strip.
  void PrefetchPrizePictures();
  void ResetStrip(engine::Vec2& recorded);
  // Puts the entries spent by the running opening back into the inventory.
  void GiveBackSpentEntries();

  engine::Tween _spin;
  float _lastDuration = 0.0f;
  // What the running opening spent, to give it back should the strip hold no prize.
  std::vector<StorageItem> _spentItems;
  // The prize between the stop and the win panel (catalogue records, which outlive the screen).
  bool _highlighting = false;
  double _highlightUntil = 0.0;  // game time at which the win panel comes
  engine::Ref<CaseItem> _highlightCell;
  const Weapon* _pendingWeapon = nullptr;
  const Gift* _pendingGift = nullptr;
};
