// Month and day names of the calendar routines, English and French, with the
// counts they return. The counts are numbers of characters: the French names
// are UTF-8, so "Février", "Août" and "Décembre" hold one byte more than
// their count. "Thurday" is the name this library has always returned.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zencalib::names {

// clang-format off
struct Name {
  std::string_view text;  // as stored, without the padding to the field width
  std::int32_t count;     // characters
};

inline constexpr std::array<Name, 12> en_months{{
    {"January", 7}, {"February", 8}, {"March", 5}, {"April", 5}, {"May", 3}, {"June", 4},
    {"July", 4}, {"August", 6}, {"September", 9}, {"October", 7}, {"November", 8},
    {"December", 8},
}};

// Monday first.
inline constexpr std::array<Name, 7> en_days{{
    {"Monday", 6}, {"Tuesday", 7}, {"Wednesday", 9}, {"Thurday", 7}, {"Friday", 6},
    {"Saturday", 8}, {"Sunday", 6},
}};

inline constexpr std::array<Name, 12> fr_months{{
    {"Janvier", 7}, {"Février", 7}, {"Mars", 4}, {"Avril", 5}, {"Mai", 3}, {"Juin", 4},
    {"Juillet", 7}, {"Août", 4}, {"Septembre", 9}, {"Octobre", 7}, {"Novembre", 8},
    {"Décembre", 8},
}};

// Monday first.
inline constexpr std::array<Name, 7> fr_days{{
    {"Lundi", 5}, {"Mardi", 5}, {"Mercredi", 8}, {"Jeudi", 5}, {"Vendredi", 8}, {"Samedi", 6},
    {"Dimanche", 8},
}};

// clang-format on

}  // namespace zencalib::names
