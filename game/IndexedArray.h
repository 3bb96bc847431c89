// A fixed array indexed from Lo to Hi, as the game's records and tables are
// numbered (players 1..4, rack slots 1..7, letter codes 0x80..0x9F). An index
// outside the range throws instead of touching a neighbour's memory.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

template <class T, int Lo, int Hi>
struct IndexedArray {
  static_assert(Hi >= Lo);
  static constexpr int Low = Lo;
  static constexpr int High = Hi;
  static constexpr std::size_t Count = static_cast<std::size_t>(Hi - Lo + 1);

  std::array<T, Count> items{};

  static constexpr bool InRange(int i) { return i >= Lo && i <= Hi; }

  constexpr T& operator[](int i) {
    if (!InRange(i)) throw std::out_of_range("index out of range");
    return items[static_cast<std::size_t>(i - Lo)];
  }
  constexpr const T& operator[](int i) const {
    if (!InRange(i)) throw std::out_of_range("index out of range");
    return items[static_cast<std::size_t>(i - Lo)];
  }

  constexpr auto begin() { return items.begin(); }
  constexpr auto end() { return items.end(); }
  constexpr auto begin() const { return items.begin(); }
  constexpr auto end() const { return items.end(); }
  void Fill(const T& v) { items.fill(v); }
  friend bool operator==(const IndexedArray&, const IndexedArray&) = default;
};
