// 2D trigger areas: a strip of cells sliding past a centre marker reports each entry once, again
// only after the cell has left, and nothing for pairs without a trigger.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/object.h"
#include "platform/ui/collider_2d.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

class EntryLog : public Component {
 public:
  std::map<std::string, int>* log = nullptr;
  void OnTriggerEnter2D(Collider2D& other) override {
    ++(*log)[gameObject().name + "<" + other.gameObject().name];
  }
  TC_COMPONENT(EntryLog)
};

class Triggers : public testing_support::UIFixture {};

TEST_F(Triggers, EachCellEntersTheMarkerOncePerPass) {
  std::map<std::string, int> log;
  Object* marker = Box("Marker", nullptr, 535, 900, 10, 200);
  marker->AddComponent<Collider2D>()->isTrigger = true;
  marker->AddComponent<EntryLog>()->log = &log;
  Object* strip = Box("Strip", nullptr, 600, 900, 1000, 200);
  for (int i = 0; i < 5; ++i) {
    Object* cell =
        Box("Cell" + std::to_string(i), strip, static_cast<float>(i) * 200.0f, 0, 180, 200);
    cell->AddComponent<Collider2D>();  // cells touch one another: no trigger, no report
    cell->AddComponent<EntryLog>()->log = &log;
  }
  // Slide the strip left past the marker in 40-unit steps.
  for (int step = 0; step < 30; ++step) {
    strip->rectTransform()->anchoredPosition.x -= 40;
    Frame();
  }
  for (int i = 0; i < 5; ++i) {
    const std::string cell = "Cell" + std::to_string(i);
    EXPECT_EQ(log["Marker<" + cell], 1) << cell;
    EXPECT_EQ(log[cell + "<Marker"], 1) << cell;
  }
  EXPECT_EQ(log.size(), 10u);
  // Back again: every cell enters once more.
  for (int step = 0; step < 30; ++step) {
    strip->rectTransform()->anchoredPosition.x += 40;
    Frame();
  }
  EXPECT_EQ(log["Marker<Cell2"], 2);
}

TEST_F(Triggers, StayingInsideOrSwitchingOffReportsNothingNew) {
  std::map<std::string, int> log;
  Object* marker = Box("Marker", nullptr, 500, 500, 100, 100);
  auto* trigger = marker->AddComponent<Collider2D>();
  trigger->isTrigger = true;
  marker->AddComponent<EntryLog>()->log = &log;
  Object* cell = Box("Cell", nullptr, 450, 450, 100, 100);
  cell->AddComponent<Collider2D>();
  Frame(5);
  EXPECT_EQ(log["Marker<Cell"], 1);
  // A hidden collider leaves; shown again while overlapping it enters again.
  cell->SetActive(false);
  Frame();
  cell->SetActive(true);
  Frame();
  EXPECT_EQ(log["Marker<Cell"], 2);
  // A switched-off trigger reports nothing.
  trigger->SetEnabled(false);
  cell->rectTransform()->anchoredPosition = {2000, 2000};
  Frame();
  cell->rectTransform()->anchoredPosition = {450, 450};
  Frame();
  EXPECT_EQ(log["Marker<Cell"], 2);
  // An explicit box around the object's position, moved by its offset.
  trigger->SetEnabled(true);
  auto* box = cell->GetComponent<Collider2D>();
  box->useRectSize = false;
  box->size = {10, 10};  // around (450, 450): clear of the marker
  Frame();
  EXPECT_EQ(log["Marker<Cell"], 2);
  box->offset = {100, 100};
  Frame();
  EXPECT_EQ(log["Marker<Cell"], 3);
}

}  // namespace
