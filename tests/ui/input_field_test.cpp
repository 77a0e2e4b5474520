// Text input on a real tree: a tap focuses it, typed text is limited by characters (not bytes),
// Backspace and Return work, a tap elsewhere ends the edit.
#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

class InputFieldTest : public testing_support::UIFixture {
 protected:
  InputFieldTest() {
    Object* o = Panel("Code", nullptr, 100, 100, 600, 120);
    field = o->AddComponent<InputField>();
    label = Box("Text", o, 0, 0, 600, 120)->AddComponent<Text>();
    hint = Box("Placeholder", o, 0, 0, 600, 120)->AddComponent<Text>();
    hint->text = "Enter code";
    field->textComponent = label;
    field->placeholder = hint;
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onSubmit.AddListener([this](const std::string& s) { submits.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
  }
  // The engine (in the base) outlives the logs: a field hidden at teardown ends its edit.
  ~InputFieldTest() override {
    field->onValueChanged.RemoveAllListeners();
    field->onSubmit.RemoveAllListeners();
    field->onEndEdit.RemoveAllListeners();
  }
  void Type(const std::string& s) {
    input().TypeText(s);
    Frame();
  }
  void Key(const char* k) {
    input().PressKey(k);
    Frame();
  }

  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> changes, submits, ends;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndCountsCharacters) {
  Type("ignored");
  EXPECT_EQ(field->text(), "");
  Tap({200, 150});
  ASSERT_TRUE(field->isFocused());
  field->characterLimit = 6;
  Type("Привет, мир");  // 12-byte word in Cyrillic: six characters fit
  EXPECT_EQ(field->text(), "Привет");
  EXPECT_EQ(label->text, "Привет");
  EXPECT_FALSE(hint->enabled());
  Type("!");
  EXPECT_EQ(field->text(), "Привет");
  Key("Backspace");
  EXPECT_EQ(field->text(), "Приве");
  Type("\tт\n");  // control characters are dropped
  EXPECT_EQ(field->text(), "Привет");
  EXPECT_EQ(changes, (std::vector<std::string>{"Привет", "Приве", "Привет"}));
  for (int i = 0; i < 7; ++i) input().PressKey("Backspace");
  Frame();
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(hint->enabled());
}

TEST_F(InputFieldTest, ReturnSubmitsAndEndsTheEdit) {
  Tap({200, 150});
  Type("PROMO<b>");
  EXPECT_EQ(label->text, "PROMO<b>");
  EXPECT_FALSE(label->richText);  // typed '<' is not a tag
  Key("Return");
  EXPECT_EQ(submits, (std::vector<std::string>{"PROMO<b>"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"PROMO<b>"}));
  EXPECT_FALSE(field->isFocused());
  Type("x");
  EXPECT_EQ(field->text(), "PROMO<b>");
}

TEST_F(InputFieldTest, TapElsewhereEndsTheEditAndSetTextRespectsTheLimit) {
  Tap({200, 150});
  Type("abc");
  Tap({900, 900});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));
  EXPECT_TRUE(submits.empty());
  field->characterLimit = 2;
  field->SetText("ёжик");
  EXPECT_EQ(field->text(), "ёж");
  field->SetInteractable(false);
  Tap({200, 150});
  EXPECT_FALSE(field->isFocused());
}

}  // namespace
