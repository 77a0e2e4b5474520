// The one-pass reader of the customisation document.
#include "state/custom_storage.h"

#include "state/usual_json_reader.h"

namespace {

// The customisation document in the usual shape, its members looked for in the order the game
// writes them (those read already not again).
class UsualCustomStorageReader {
 public:
  explicit UsualCustomStorageReader(std::string_view text) : json_(text) {}

  // Fills custom as it reads, so a false result can leave it partly filled; ReadUsualCustomStorage
  // then drops it. AtEnd is asked only once the object has been read, so success also needs the
  // end of the text.
  bool Read(CustomStorage& custom) {
    SeenMembers seen;
    return json_.Object([&] {
      if (!json_.Name(seen, 1, "\"CustomDataItem\"")) return false;
      // The entry is appended first and filled in place, which keeps the order of the list; the
      // reference is used only until Data returns, before the next emplace_back could move the
      // entries.
      return json_.Array([&] { return Data(custom.CustomDataItem.emplace_back()); });
    }) && json_.AtEnd();
  }

 private:
  bool Data(CustomData& data) {
    // Each call has its own SeenMembers and each member its own bit (1, 2, 4, 8), so the same
    // names are accepted again in the next entry of the list.
    SeenMembers seen;
    return json_.Object([&] {
      if (json_.Name(seen, 1, "\"StorageId\"")) return json_.Whole(data.StorageId);
      if (json_.Name(seen, 2, "\"CustomName\"")) {
        std::string_view name;
        if (!json_.Text(name)) return false;
        data.CustomName.assign(name);
        return true;
      }
      if (json_.Name(seen, 4, "\"StatTrak\"")) return json_.Whole(data.StatTrak);
      if (json_.Name(seen, 8, "\"CustomElementData\"")) {
        return json_.Array([&] { return Element(data.CustomElementData.emplace_back()); });
      }
      // A name that matched nothing above refuses the whole text, not just this entry.
      return false;
    });
  }

  bool Element(CustomElementData& element) {
    SeenMembers seen;
    return json_.Object([&] {
      if (json_.Name(seen, 1, "\"itemId\"")) return json_.Whole(element.itemId);
      if (json_.Name(seen, 2, "\"position\"")) return Position(element.position);
      return false;
    });
  }

  bool Position(engine::Vec3& position) {
    SeenMembers seen;
    return json_.Object([&] {
      if (json_.Name(seen, 1, "\"x\"")) return json_.Float(position.x);
      if (json_.Name(seen, 2, "\"y\"")) return json_.Float(position.y);
      if (json_.Name(seen, 4, "\"z\"")) return json_.Float(position.z);
      return false;
    });
  }

  UsualJsonReader json_;
};

}  // namespace

std::optional<CustomStorage> ReadUsualCustomStorage(std::string_view text) {
  CustomStorage custom;
  if (!UsualCustomStorageReader(text).Read(custom)) return std::nullopt;
  return custom;
}
