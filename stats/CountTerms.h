// Integer terms of a type's count in the window (the HD-D and evenness
// sums), tabled below TWindow::kTabledTerms as counts first reach them; a
// count that climbs past the table asks for c and c - 1 at each token, so
// the last two computed are kept.
#pragma once

#include <cstdint>
#include <vector>

namespace lexaret {

class TCountTerms {
 public:
  // `parameter`: the term's third argument (HD-D's sample).
  using TTerm = unsigned __int128 (*)(std::uint32_t lag, std::uint32_t count, std::uint32_t parameter);
  TCountTerms(TTerm term, std::uint32_t lag, std::uint32_t parameter, std::uint32_t tabled)
      : term_(term), lag_(lag), parameter_(parameter), tabled_(tabled) {
    table_.push_back(0);  // a count of 0 adds nothing
  }
  unsigned __int128 Of(std::uint32_t c) { return c < table_.size() ? table_[c] : Untabled(c); }
  // The table filled up to `last` (below `tabled`), for a caller that reads
  // it directly: valid until the next Of.
  const unsigned __int128* TableTo(std::uint32_t last) {
    Untabled(last);
    return table_.data();
  }

 private:
  unsigned __int128 Untabled(std::uint32_t c) {
    if (c < tabled_) {
      while (table_.size() <= c) table_.push_back(term_(lag_, static_cast<std::uint32_t>(table_.size()), parameter_));
      return table_[c];
    }
    TRecent& recent = recent_[c & 1];
    if (recent.count != c) recent = {c, term_(lag_, c, parameter_)};
    return recent.term;
  }

  TTerm term_;
  std::uint32_t lag_, parameter_, tabled_;
  std::vector<unsigned __int128> table_;
  struct TRecent {
    std::uint32_t count = 0;
    unsigned __int128 term = 0;
  };
  TRecent recent_[2];
};

}  // namespace lexaret
