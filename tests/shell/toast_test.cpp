// The toast: shown on the screen root over everything, one at a time, taking no taps, gone by
// itself after its time.
#include "shell/toast.h"

#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace {

class ToastTest : public testing_support::GameFixture {
 protected:
  ToastTest() {
    engine::BuildScope scope(eng.scene());
    AddCanvas();
    first = Placeholder("FirstPanel", true);
  }
  int ToastsOnCanvas() const {
    int n = 0;
    for (const engine::Object* child : canvas->children()) n += child->name == Toast::OBJECT_NAME;
    return n;
  }
  engine::Object* first = nullptr;
};

TEST_F(ToastTest, ShowsOnTheScreenRootOverEverythingAndGoesByItself) {
  Toast* toast = Toast::Show("+112 G");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(&toast->gameObject(), canvas->Find(Toast::OBJECT_NAME));
  EXPECT_EQ(toast->Message(), "+112 G");
  EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), &toast->gameObject());
  for (const engine::Graphic* g : toast->gameObject().GetComponentsInChildren<engine::Graphic>()) {
    EXPECT_FALSE(g->raycastTarget);  // the screen under it stays usable
  }

  // A panel made later, then a second toast: one toast, the new text, still on top.
  {
    engine::BuildScope scope(eng.scene());
    Placeholder("LaterPanel", true);
  }
  RunFor(Toast::SHOW_SECONDS / 2.0f);
  EXPECT_EQ(Toast::ShowOver(*first, "-480 G"), toast);
  EXPECT_EQ(ToastsOnCanvas(), 1);
  EXPECT_EQ(toast->Message(), "-480 G");
  EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), &toast->gameObject());
  // The second toast has its full time from when it was shown.
  RunFor(Toast::SHOW_SECONDS - 0.2f);
  EXPECT_TRUE(toast->gameObject().activeSelf());
  RunFor(0.4f);
  EXPECT_FALSE(toast->gameObject().activeSelf());
  EXPECT_EQ(toast->Message(), "");
}

TEST_F(ToastTest, NothingIsShownWithoutAScreen) {
  canvas->SetActive(false);
  EXPECT_EQ(Toast::Show("+5 G"), nullptr);
  EXPECT_EQ(ToastsOnCanvas(), 0);
}

}  // namespace
