// The records panel: the drop history (newest first, filtered by source and grade, on a pooled
// list), the luck statistics with their bar chart, and the collection book. The screen assembly
// builds it as the full-screen panel "RecordsPanel", reached from the profile.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/pooled_list.h"
#include "platform/ui/text.h"
#include "records/records_model.h"

namespace RecordsLayout {

enum class Tab { History = 0, Luck = 1, Book = 2 };

// The panel's behaviour: brings the model up to date each time the panel shows and fills the
// tab shown.
class RecordsPanel : public engine::Component {
 public:
  void OnEnable() override;

  void ShowTab(Tab tab);
  Tab tab() const { return _tab; }
  // The history's filters go round their choices: every source (grade) the history holds, then
  // all again.
  void NextSource();
  void NextGrade();
  // The statistics' container choice: all openings, then each container opened.
  void NextContainer();
  // The book's collection choice.
  void NextCollection();
  // A tap on the book's tile bound to `row`: the inspection view when the player owns the skin,
  // the market page when not.
  void OpenSkin(int row);

  Records::Model& model() { return _model; }
  const std::vector<Records::BookPage>& book() const { return _book; }
  int collection() const { return _collection; }

  // Layout references, set by the builder.
  engine::Ref<engine::Object> _views[3];
  engine::Ref<engine::Object> _marks[3];  // the selected tab's underline
  engine::Ref<engine::Text> _sourceLabel;
  engine::Ref<engine::Text> _gradeLabel;
  engine::Ref<engine::Text> _countLabel;
  engine::Ref<engine::PooledList> _history;
  engine::Ref<engine::Text> _containerLabel;
  std::vector<engine::Ref<engine::Text>> _summaryValues;  // one per summary row
  std::vector<engine::Ref<engine::Object>> _summaryRows;
  engine::Ref<engine::Text> _verdictTitle;
  engine::Ref<engine::Text> _verdictText;
  std::vector<engine::Ref<engine::Object>> _chartRows;
  engine::Ref<engine::Text> _collectionLabel;
  engine::Ref<engine::Text> _bookProgress;
  engine::Ref<engine::PooledList> _bookList;

  // Fill a tile of the history list and of the book for the entry at `row`.
  void BindRecordTile(engine::Object& tile, int row);
  void BindSkinTile(engine::Object& tile, int row);

  TC_COMPONENT(RecordsPanel)

 private:
  void FillHistory();
  void FillLuck();
  void FillBook();

  Records::Model _model;
  Tab _tab = Tab::History;
  int _container = -1;  // -1: all openings
  int _collection = 0;
  std::vector<Records::BookPage> _book;
};

// Builds the panel's content into `panel` (a full-screen panel with its title) and returns the
// panel's component.
RecordsPanel* BuildRecordsPanel(engine::Object* panel);

}  // namespace RecordsLayout
