// A choice among the members of an enum (bit k for member k), a type of
// its own for each enum: a set of the measures along the window cannot be
// asked about a measure of a text's order, nor mixed with a set of those.
#pragma once

#include <cstdint>

namespace lexaret {

template <class E>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  static constexpr TEnumSet Of(E member) { return TEnumSet(std::uint32_t{1} << static_cast<int>(member)); }
  // The first `count` members: all of an enum of `count`.
  static constexpr TEnumSet First(int count) { return TEnumSet((std::uint32_t{1} << count) - 1); }
  // From the bits themselves, as a benchmark's argument gives them.
  static constexpr TEnumSet FromBits(std::uint32_t bits) { return TEnumSet(bits); }
  constexpr std::uint32_t Bits() const { return bits_; }

  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool Has(E member) const { return (bits_ >> static_cast<int>(member)) & 1; }
  constexpr TEnumSet operator|(TEnumSet other) const { return TEnumSet(bits_ | other.bits_); }
  constexpr TEnumSet operator&(TEnumSet other) const { return TEnumSet(bits_ & other.bits_); }
  constexpr TEnumSet Without(TEnumSet other) const { return TEnumSet(bits_ & ~other.bits_); }
  constexpr TEnumSet& operator|=(TEnumSet other) {
    bits_ |= other.bits_;
    return *this;
  }
  constexpr bool operator==(const TEnumSet&) const = default;

 private:
  constexpr explicit TEnumSet(std::uint32_t bits) : bits_(bits) {}
  std::uint32_t bits_ = 0;
};

template <class E>
constexpr bool Has(TEnumSet<E> set, E member) {
  return set.Has(member);
}

}  // namespace lexaret
