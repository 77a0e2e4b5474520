// Finding the label a player sees by its text (text:STRING#N in scripts), and the UI dump.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_dump.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

// Looks up labels by the text a player sees and dumps the UI tree as JSON, on small trees built
// through the fixture. Lookups count from 1 and compare the whole text with its tags stripped,
// skipping labels that are hidden, disabled, clipped or off the canvas. The dump keeps hidden
// objects and flags them instead.
class FindText : public testing_support::UIFixture {
 protected:
  Object* Label(const std::string& name, Object* parent, float x, float y, const std::string& s) {
    Object* o = Box(name, parent, x, y, 200, 60);
    o->AddComponent<Text>()->text = s;
    return o;
  }
};

TEST_F(FindText, NthVisibleLabelInDrawingOrder) {
  Object* first = Label("First", nullptr, 0, 0, "Open");
  Object* hiddenPanel = Box("Hidden", nullptr, 0, 0, 500, 500);
  Label("InHidden", hiddenPanel, 0, 0, "Open");
  hiddenPanel->SetActive(false);
  // Only the Text component is off here; the object itself stays active.
  Label("Disabled", nullptr, 0, 0, "Open")->GetComponent<Text>()->SetEnabled(false);
  Object* view = Box("View", nullptr, 0, 200, 300, 100);
  view->AddComponent<RectMask2D>();
  // An offset of 400 puts it wholly outside the 100-tall masked view.
  Label("ScrolledAway", view, 0, 400, "Open");
  Label("OffCanvas", nullptr, 3000, 0, "Open");
  Object* second = Label("Tagged", nullptr, 0, 700, "<color=white>Open</color>");
  Object* third = Label("InView", view, 10, 10, "Open");
  // Drawn after "Tagged", so a prefix match would return it as the fourth hit instead of null.
  Label("Other", nullptr, 0, 900, "Opening");

  // Drawing order: the view's children come where the view is in the tree, before "Tagged".
  EXPECT_EQ(ui().FindVisibleText("Open"), first);
  EXPECT_EQ(ui().FindVisibleText("Open", 2), third);
  EXPECT_EQ(ui().FindVisibleText("Open", 3), second);
  EXPECT_EQ(ui().FindVisibleText("Open", 4), nullptr);
  EXPECT_EQ(ui().FindVisibleText("Open", 0), nullptr);
  EXPECT_EQ(ui().FindVisibleText("Missing"), nullptr);
  // InHidden is drawn between First and View, so it becomes hit 2 and pushes "Tagged" from 3 to 4.
  hiddenPanel->SetActive(true);
  EXPECT_EQ(ui().FindVisibleText("Open", 2)->name, "InHidden");
  EXPECT_EQ(ui().FindVisibleText("Open", 4), second);
}

TEST_F(FindText, DumpListsEveryObjectWithWhatAPlayerSees) {
  Object* panel = Panel("Shop", nullptr, 0, 0, 500, 400);
  Object* buy = Panel("Buy", panel, 10, 10, 200, 120);
  buy->AddComponent<Button>()->SetInteractable(false);
  Label("Caption", buy, 0, 0, "<color=#FFE5BD>150 G</color>");
  Box("Closed", panel, 0, 0, 10, 10)->SetActive(false);
  Frame();

  const RecordJson dump = DumpTree(eng.scene());
  ASSERT_TRUE(dump.is_array());
  ASSERT_EQ(dump.size(), 5u);  // Canvas, Shop, Buy, Caption, Closed
  // Entries are a flat array with parents before their children, so these indexes depend on
  // creation order.
  const RecordJson& b = dump[2];
  EXPECT_EQ(b["path"], "Canvas/Shop/Buy");
  EXPECT_EQ(b["visible"], true);
  EXPECT_EQ(b["interactable"], false);
  EXPECT_EQ(b["components"], RecordJson::parse(R"(["Image","Button"])"));
  EXPECT_EQ(b["rect"]["x"], 10.0f);
  EXPECT_EQ(b["rect"]["w"], 200.0f);
  const RecordJson& caption = dump[3];
  EXPECT_EQ(caption["text"], "<color=#FFE5BD>150 G</color>");
  EXPECT_EQ(caption["plainText"], "150 G");
  // Without a Button the key is absent, not false.
  EXPECT_FALSE(caption.contains("interactable"));
  EXPECT_EQ(dump[4]["visible"], false);
  EXPECT_EQ(dump[4]["active"], false);
}

}  // namespace
