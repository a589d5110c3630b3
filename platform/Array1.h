// Fixed-size array indexed from 1, the shape of the library's record fields.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace vormi {

/// A fixed array with indices 1 to N. `operator[]` is bounds-checked by assert;
/// `data()`, `begin()` and `end()` give the elements in order. Value-initialised
/// (`Array1<uint8_t, 10> a{};`) it holds zeros. Trivially copyable when T is.
template <class T, std::size_t N>
struct Array1 {
  T Items[N];

  static constexpr std::size_t Low = 1;
  static constexpr std::size_t High = N;

  constexpr T& operator[](std::ptrdiff_t Index) {
    assert(Index >= 1 && static_cast<std::size_t>(Index) <= N);
    return Items[Index - 1];
  }
  constexpr const T& operator[](std::ptrdiff_t Index) const {
    assert(Index >= 1 && static_cast<std::size_t>(Index) <= N);
    return Items[Index - 1];
  }

  static constexpr std::size_t size() { return N; }
  constexpr T* data() { return Items; }
  constexpr const T* data() const { return Items; }
  constexpr T* begin() { return Items; }
  constexpr T* end() { return Items + N; }
  constexpr const T* begin() const { return Items; }
  constexpr const T* end() const { return Items + N; }

  /// Sets every element to `Value`.
  constexpr void Fill(const T& Value) {
    for (auto& item : Items)
      item = Value;
  }

  friend constexpr bool operator==(const Array1&, const Array1&) = default;
};

} // namespace vormi
