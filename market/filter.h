// Filter: one narrowing of the marketplace list — by rarity, collection, item category or a piece
// of a weapon's name. Filters are compared by identity wherever the market asks for one: two
// filters with equal fields are two filters, so every holder shares the very same object.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

enum class FilterType { Rarity = 0, Collection = 1, Name = 2, Category = 3 };

struct Filter {
  std::string name;  // rarity: chanceName; collection: collectionName; category; typed text
  FilterType type = FilterType::Rarity;
};

// A filter as the market holds it: shared, and compared by the object it points at.
using FilterPtr = std::shared_ptr<Filter>;

inline FilterPtr MakeFilter(std::string name, FilterType type) {
  return std::make_shared<Filter>(Filter{std::move(name), type});
}

// The category names, in the order their choices are offered.
inline constexpr std::string_view CATEGORY_WEAPON = "Weapon";
inline constexpr std::string_view CATEGORY_KNIFE = "Knife";
inline constexpr std::string_view CATEGORY_CHARM = "Charm";
inline constexpr std::string_view CATEGORY_STICKER = "Sticker";
inline constexpr std::string_view CATEGORY_STAT_TRACK = "StatTrack";
inline constexpr std::array<std::string_view, 5> CATEGORY_NAMES = {
    CATEGORY_WEAPON, CATEGORY_KNIFE, CATEGORY_CHARM, CATEGORY_STICKER, CATEGORY_STAT_TRACK};

// What a filter's chip or choice reads in the current language: a rarity's and a category's
// name translated (the filter keeps the catalogue's name), anything else as it is.
std::string DisplayName(FilterType type, std::string_view name);
