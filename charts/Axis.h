// Axes a paper can use: tick values in steps of 1, 2 or 5 times a power of
// ten, as many as fit without their labels touching, and labels with the
// reader's own thousands and decimal separators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lexaret {

// How numbers are written on the axes (UTF-8); the window gives the user's.
struct TNumberStyle {
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
};

// The ticks of an axis over [low, high]: at most `maxTicks` values of one
// nice step, each inside the range, and the step's count of decimals. An
// axis of `whole` numbers (tokens, counts) takes steps of 1 at the least.
struct TTicks {
  std::vector<double> values;
  int decimals = 0;
};
TTicks NiceTicks(double low, double high, int maxTicks, bool whole = false);

// 10^k and the decade of x (k with 10^k <= x < 10^(k+1)) by multiplications
// and one division, each correctly rounded, not the C library's log10 and
// pow: a figure's ticks are the same on every system.
double PowerOfTen(int k);
int DecadeOf(double x);

// `value` with `decimals` decimals and its whole part grouped by threes.
std::string TickLabel(double value, int decimals, const TNumberStyle& style);

// About how wide a label is drawn at the charts' font size, in pixels.
double TextWidth(const std::string& utf8);
// `utf8` as it fits in `width` pixels: whole, or cut at a character and
// ended with "..." (nothing at all where not even that fits).
std::string ElideText(const std::string& utf8, double width);

// `utf8` in lines of at most `width` pixels, broken at spaces (a word
// longer than a line cut as ElideText cuts it).
std::vector<std::string> WrapText(const std::string& utf8, double width);

// The ticks of an axis `length` pixels long whose labels, `horizontal`ly
// side by side or stacked, never touch one another.
// At least three when the axis can hold them and the range has them (a whole
// axis over two whole numbers has two).
TTicks FittingTicks(double low, double high, double length, bool horizontal, const TNumberStyle& style,
                    bool whole = false);
// As many as fit, as few as one: FittingTicks before its least of three.
TTicks FittingTicksAsMany(double low, double high, double length, bool horizontal, const TNumberStyle& style,
                          bool whole = false);

}  // namespace lexaret
