// Whether a label shows all of its text on one line inside its rect, as laid out now (best fit
// included): the caption of a control that must not break.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/math.h"
#include "platform/ui/text.h"

namespace testing_support {

inline ::testing::AssertionResult FitsOneLine(const engine::Text& label) {
  const engine::Vec2 rect = label.gameObject().size();
  const engine::TextLayout layout = label.Layout(rect);
  if (layout.lineCount == 1 && !layout.truncated && layout.size.x <= rect.x + 0.01f &&
      layout.size.y <= rect.y + 0.01f) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "\"" << label.PlainText() << "\" takes " << layout.lineCount << " lines, "
         << layout.size.x << " x " << layout.size.y << " at size " << layout.fontSize << " in "
         << rect.x << " x " << rect.y;
}

}  // namespace testing_support
