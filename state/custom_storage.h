// CustomStorage, CustomData and CustomElementData: the customisation document, kept under
// "AdditionalStorage" as record JSON — for each inventory entry that carries stickers or charms,
// the elements applied to it, in the order they were applied, with their place on the model.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/prefs/record_json.h"

struct CustomElementData {
  int itemId = 0;                  // Weapon.id of the applied sticker or charm
  engine::Vec3 position{0, 0, 0};  // in the weapon model's local coordinates

  CustomElementData() = default;
  CustomElementData(int id, const engine::Vec3& at) : itemId(id), position(at) {}
  bool operator==(const CustomElementData&) const = default;
};

// Written as {"itemId": n, "position": {"x": .., "y": .., "z": ..}}; missing members keep their
// defaults and wrong types are errors, as for every record.
template <typename BasicJsonType>
inline void to_json(BasicJsonType& j, const CustomElementData& e) {
  j["itemId"] = e.itemId;
  BasicJsonType& p = j["position"];
  p["x"] = e.position.x;
  p["y"] = e.position.y;
  p["z"] = e.position.z;
}

template <typename BasicJsonType>
inline void from_json(const BasicJsonType& j, CustomElementData& e) {
  e.itemId = j.value("itemId", 0);
  auto p = j.find("position");
  if (p == j.end()) return;
  if (!p->is_object()) {
    throw nlohmann::detail::type_error::create(
        302, std::string("position must be an object, but is ") + p->type_name(), &*p);
  }
  e.position.x = p->value("x", 0.0f);
  e.position.y = p->value("y", 0.0f);
  e.position.z = p->value("z", 0.0f);
}

struct CustomData {
  int StorageId = 0;                                   // storageId of the customised entry
  std::string CustomName;                              // never set: stored empty
  int StatTrak = 0;                                    // never set: stored as 0
  std::vector<::CustomElementData> CustomElementData;  // applied elements, in order

  CustomData() = default;
  explicit CustomData(int storageId) : StorageId(storageId) {}
  bool operator==(const CustomData&) const = default;
};

RECORD_JSON(CustomData, StorageId, CustomName, StatTrak, CustomElementData)

struct CustomStorage {
  std::vector<CustomData> CustomDataItem;  // at most one per existing, customised entry

  bool operator==(const CustomStorage&) const = default;
};

RECORD_JSON(CustomStorage, CustomDataItem)

// Reads the text of the customisation document in one pass, straight into the records, when it
// has the shape every save of the game has: an object of "CustomDataItem", a list of objects of
// "StorageId", "CustomName", "StatTrak" and "CustomElementData", whose elements are objects of
// "itemId" and "position" with "x", "y" and "z" — each member at most once, in any order, missing
// ones keeping their defaults — with whole numbers that fit where whole numbers belong and names
// in printable ASCII without escapes. Anything else answers nothing, and the caller reads it with
// FromRecordJson, which gives the same record or says what is wrong.
std::optional<CustomStorage> ReadUsualCustomStorage(std::string_view text);
