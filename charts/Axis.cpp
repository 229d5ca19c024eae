#include "charts/Axis.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lexaret {
namespace {

constexpr double kCharWidth = 6.5;  // at 11 pixels, digits and most letters
constexpr double kLabelGap = 10;
constexpr double kLineHeight = 14;
// No axis needs more ticks; a search for a finer step stops before them.
constexpr double kMostTicks = 500;

// Whether the multiples first..last of `step` are each a value of their
// own: a step of a few units in the last place of the largest at least
// (past 2^53 a step of 1 does not move, and a loop over it never ends).
bool Distinct(double first, double last, double step) {
  const double largest = std::max(std::abs(first * step), std::abs(last * step));
  return std::isfinite(largest) && step >= 4 * (std::nextafter(largest, HUGE_VAL) - largest);
}

}  // namespace

double PowerOfTen(int k) {
  double power = 1;
  for (int i = 0; i < std::abs(k) && std::isfinite(power); ++i) power *= 10;
  return k >= 0 ? power : 1 / power;
}

int DecadeOf(double x) {
  if (!(x > 0) || !std::isfinite(x)) return 0;
  int k = 0;
  while (k < 308 && PowerOfTen(k + 1) <= x) ++k;
  while (k > -330 && PowerOfTen(k) > x) --k;
  return k;
}

TTicks NiceTicks(double low, double high, int maxTicks, bool whole) {
  TTicks ticks;
  maxTicks = std::max(maxTicks, 1);
  const double span = high - low;
  if (!(span > 0) || !std::isfinite(span) || !std::isfinite(low)) {
    if (std::isfinite(low) && (!whole || low == std::floor(low))) ticks.values.push_back(low);
    return ticks;
  }
  const double rough = span / maxTicks;
  double power = PowerOfTen(DecadeOf(rough));
  double step = power;
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= rough) break;
  }
  if (whole) step = std::max(step, 1.0);
  if (!(step > 0) || !std::isfinite(step)) return ticks;
  // Ticks as whole multiples of the step, so that 0.1 * 3 reads 0.3.
  const double first = std::ceil(low / step - 1e-9);
  const double last = std::floor(high / step + 1e-9);
  if (!Distinct(first, last, step)) {
    ticks.values.push_back(low);
    return ticks;
  }
  for (double k = first; k <= last && ticks.values.size() <= static_cast<std::size_t>(maxTicks); ++k) {
    ticks.values.push_back(k * step);
  }
  ticks.decimals = std::max(0, -DecadeOf(step * (1 + 1e-9)));
  return ticks;
}

std::string TickLabel(double value, int decimals, const TNumberStyle& style) {
  if (value == 0) value = 0;  // no "-0"
  char digits[400];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "?";
  const std::string text(digits, result.ptr);
  const std::size_t sign = text[0] == '-' ? 1 : 0;
  const std::size_t point = std::min(text.find('.'), text.size());
  std::string out = text.substr(0, sign);
  for (std::size_t k = sign; k < point; ++k) {
    if (k > sign && (point - k) % 3 == 0) out += style.groupSeparator;
    out += text[k];
  }
  if (point < text.size()) out += style.decimalSeparator + text.substr(point + 1);
  return out;
}

double TextWidth(const std::string& utf8) {
  std::size_t characters = 0;
  for (unsigned char c : utf8) characters += (c & 0xC0) != 0x80;  // not a continuation byte
  return static_cast<double>(characters) * kCharWidth;
}

std::string ElideText(const std::string& utf8, double width) {
  if (TextWidth(utf8) <= width) return utf8;
  const double room = width - TextWidth("...");
  if (room < 0) return {};
  std::size_t end = 0;
  double used = 0;
  for (std::size_t k = 0; k < utf8.size(); ++k) {
    const bool starts = (static_cast<unsigned char>(utf8[k]) & 0xC0) != 0x80;
    if (!starts) continue;
    if (used + kCharWidth > room) break;
    used += kCharWidth;
    // The character runs to the next start.
    end = k + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  }
  return utf8.substr(0, end) + "...";
}

std::vector<std::string> WrapText(const std::string& utf8, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at <= utf8.size()) {
    std::size_t space = utf8.find(' ', at);
    if (space == std::string::npos) space = utf8.size();
    const std::string word = utf8.substr(at, space - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (TextWidth(longer) <= width || line.empty()) {
      line = longer;
    } else {
      lines.push_back(line);
      line = word;
    }
    at = space + 1;
  }
  if (!line.empty()) lines.push_back(line);
  // A word longer than the line is cut, where nothing else would do.
  for (std::string& l : lines) l = ElideText(l, width);
  return lines;
}

namespace {

// The ticks of the largest nice step (1, 2 or 5 times a power of ten) that
// puts at least `least` ticks inside [low, high]; fewer only when no step
// does (a whole axis over too few whole numbers).
TTicks AtLeast(double low, double high, std::size_t least, bool whole) {
  TTicks best;
  const double span = high - low;
  if (!(span > 0) || !std::isfinite(span)) return NiceTicks(low, high, 1, whole);
  double power = PowerOfTen(DecadeOf(span) + (span > PowerOfTen(DecadeOf(span)) ? 1 : 0));
  for (int k = 0; k < 60; ++k) {
    for (const double factor : {5.0, 2.0, 1.0}) {
      const double step = factor * power / 10;
      if (whole && step < 1) return best;
      TTicks ticks;
      const double first = std::ceil(low / step - 1e-9), last = std::floor(high / step + 1e-9);
      // Finer steps only give more ticks, or ones the values cannot show.
      if (last >= first && (last - first >= kMostTicks || !Distinct(first, last, step))) return best;
      for (double i = first; i <= last; ++i) ticks.values.push_back(i * step);
      ticks.decimals = std::max(0, -DecadeOf(step * (1 + 1e-9)));
      best = ticks;
      if (ticks.values.size() >= least) return ticks;
    }
    power /= 10;
  }
  return best;
}

// Whether the labels of `ticks` fit along `length` pixels without touching.
bool LabelsFit(const TTicks& ticks, double low, double high, double length, bool horizontal,
               const TNumberStyle& style) {
  if (ticks.values.size() <= 1) return true;
  double widest = 0;
  for (double value : ticks.values) widest = std::max(widest, TextWidth(TickLabel(value, ticks.decimals, style)));
  const double room = length / static_cast<double>(ticks.values.size() - 1) *
                      ((ticks.values.back() - ticks.values.front()) / (high - low));
  return (horizontal ? widest + kLabelGap : kLineHeight) <= room;
}

// Three ticks or more of a nice step, at the halves between its multiples,
// whose labels fit; none where no step's do.
TTicks HalfwayThree(double low, double high, double length, bool horizontal, const TNumberStyle& style, bool whole) {
  const double span = high - low;
  if (!(span > 0) || !std::isfinite(span)) return {};
  double power = PowerOfTen(DecadeOf(span) + (span > PowerOfTen(DecadeOf(span)) ? 1 : 0));
  for (int k = 0; k < 60; ++k) {
    for (const double factor : {5.0, 2.0, 1.0}) {
      const double step = factor * power / 10;
      if (whole && step < 2) return {};
      const double first = std::ceil(low / step - 0.5 - 1e-9), last = std::floor(high / step - 0.5 + 1e-9);
      if (last - first >= kMostTicks) return {};
      if (last - first < 2) continue;
      // Steps the doubles cannot tell apart give no ticks.
      if (!Distinct(2 * first, 2 * last + 2, step / 2) || first + 1 == first) return {};
      TTicks ticks;
      for (double i = first; i <= last; ++i) ticks.values.push_back((i + 0.5) * step);
      ticks.decimals = std::max(0, -DecadeOf(step / 2 * (1 + 1e-9)));
      return LabelsFit(ticks, low, high, length, horizontal, style) ? ticks : TTicks{};
    }
    power /= 10;
  }
  return {};
}

}  // namespace


TTicks FittingTicks(double low, double high, double length, bool horizontal, const TNumberStyle& style,
                    bool whole) {
  TTicks ticks = FittingTicksAsMany(low, high, length, horizontal, style, whole);
  // A narrow range can miss every multiple of the coarse step: one tick
  // at least, of a finer one.
  if (ticks.values.empty()) {
    TTicks one = AtLeast(low, high, 1, whole);
    if (!one.values.empty()) one.values = {one.values[one.values.size() / 2]};
    if (!one.values.empty()) ticks = one;
  }
  // At least three labelled ticks where the axis can hold them: a finer
  // step than the one chosen for room when that one gave fewer; or, where
  // the step that gives three gives too many to fit (45 to 65 by 5 in a
  // low panel), the same step's ticks halfway between its multiples
  // (45, 55, 65 by 10).
  if (ticks.values.size() < 3) {
    const TTicks three = AtLeast(low, high, 3, whole);
    if (three.values.size() > ticks.values.size() && LabelsFit(three, low, high, length, horizontal, style)) {
      return three;
    }
    const TTicks halfway = HalfwayThree(low, high, length, horizontal, style, whole);
    if (halfway.values.size() >= 3) return halfway;
  }
  return ticks;
}

TTicks FittingTicksAsMany(double low, double high, double length, bool horizontal, const TNumberStyle& style,
                          bool whole) {
  // Fewer ticks until their labels fit, each with a gap on both sides.
  for (int wanted = std::max(1, static_cast<int>(length / (horizontal ? 60 : 28))); wanted >= 1; --wanted) {
    TTicks ticks = NiceTicks(low, high, wanted, whole);
    if (ticks.values.size() <= 1) return ticks;
    double widest = 0;
    for (double value : ticks.values) widest = std::max(widest, TextWidth(TickLabel(value, ticks.decimals, style)));
    const double room = length / static_cast<double>(ticks.values.size() - 1) *
                        ((ticks.values.back() - ticks.values.front()) / (high - low));
    if ((horizontal ? widest + kLabelGap : kLineHeight) <= room) return ticks;
  }
  // Not even two fit: the middle one alone.
  TTicks ticks = NiceTicks(low, high, 1, whole);
  if (ticks.values.size() > 1 && !LabelsFit(ticks, low, high, length, horizontal, style)) {
    ticks.values = {ticks.values[ticks.values.size() / 2]};
  }
  return ticks;
}

}  // namespace lexaret
