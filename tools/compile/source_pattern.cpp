/*
 * Expands patterns by recursive descent and splits text at separators outside brackets.
 * Alternatives collects the choices between bars and calls Sequence for each; Sequence calls
 * Alternatives again for every bracket it meets. They share one cursor and one error slot, and a
 * set error ends all their loops. Inside a sequence the phrases built so far are multiplied by
 * each new choice, with the limit checked before the product is built.
 */
#include "tools/compile/source_pattern.h"

namespace ondri {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

class Expander {
 public:
  Expander(std::string_view text, const WordLists& lists, std::size_t limit)
      : text_(text), lists_(lists), limit_(limit) {}

  Expansion Run() {
    Expansion out;
    out.phrases = Alternatives(/*closer=*/'\0');
    // At the top level Sequence stops at a stray closing bracket without consuming it, so text
    // left over here means exactly that.
    if (error_.empty() && pos_ < text_.size()) {
      Fail("a closing bracket without its opening one", "syntax");
    }
    if (!error_.empty()) {
      out.phrases.clear();
      out.error = error_;
      out.error_rule = rule_;
      out.error_column = column_;
    }
    return out;
  }

 private:
  // Only the first fault is kept, so outer calls cannot overwrite it while unwinding. The column
  // comes from pos_, which callers must set to the offending character first.
  void Fail(std::string_view message, std::string_view rule) {
    if (!error_.empty()) return;
    error_ = message;
    rule_ = rule;
    column_ = pos_ + 1;
  }

  // Product of what has been built so far with one more choice.
  std::vector<std::string> Join(const std::vector<std::string>& left,
                                const std::vector<std::string>& right) {
    // Checked before anything is allocated: 100 phrases times 50 choices is refused at a limit of
    // 4000. An empty right side gives an empty product and no error.
    if (left.size() * right.size() > limit_) {
      Fail("the pattern expands to more phrases than the limit allows",
           "expansion-limit");
      return {};
    }
    std::vector<std::string> out;
    out.reserve(left.size() * right.size());
    for (const auto& l : left) {
      for (const auto& r : right) out.push_back(l + r);
    }
    return out;
  }

  std::vector<std::string> Alternatives(char closer) {
    std::vector<std::string> all;
    while (error_.empty()) {
      auto one = Sequence(closer);
      if (closer == '\0' && !one.empty()) {
        // Whole alternatives lose the spaces around their "|".
        for (auto& phrase : one) phrase = std::string(Trim(phrase));
      }
      // Sums are limited as well as products, since many small alternatives can also add up past
      // the limit.
      if (all.size() + one.size() > limit_) {
        Fail("the pattern expands to more phrases than the limit allows",
             "expansion-limit");
        break;
      }
      all.insert(all.end(), one.begin(), one.end());
      if (pos_ < text_.size() && text_[pos_] == '|') {
        ++pos_;
        continue;
      }
      break;
    }
    return all;
  }

  std::vector<std::string> Sequence(char closer) {
    // Starts with one empty phrase, the neutral element of Join; an empty vector would make every
    // product empty. It also makes "(a|)" yield a and nothing.
    std::vector<std::string> built{""};
    std::string literal;
    // Literal text must reach the phrases before a choice is joined, or it would land behind that
    // choice.
    auto flush = [&] {
      if (literal.empty()) return;
      for (auto& phrase : built) phrase += literal;
      literal.clear();
    };
    while (pos_ < text_.size() && error_.empty()) {
      char c = text_[pos_];
      if (c == '|' || c == ')' || c == ']') {
        if (c != '|' && c != closer) {
          if (closer == '\0') break;  // reported by the caller
          Fail("a bracket closed by the wrong kind", "syntax");
        }
        break;
      }
      // A backslash at the very end has nothing to escape and falls through as a literal
      // character.
      if (c == '\\' && pos_ + 1 < text_.size()) {
        literal += text_[pos_ + 1];
        pos_ += 2;
        continue;
      }
      if (c == '(' || c == '[') {
        flush();
        std::size_t open = pos_++;
        char want = c == '(' ? ')' : ']';
        auto inner = Alternatives(want);
        if (!error_.empty()) break;
        if (pos_ >= text_.size() || text_[pos_] != want) {
          // Points the error at the opening bracket instead of the end of the text: "ab(c" reports
          // column 3.
          pos_ = open;
          Fail("a bracket that is never closed", "syntax");
          break;
        }
        std::size_t after = pos_ + 1;
        // The empty choice goes last, so "[a]" gives the phrase with a first.
        if (c == '[') inner.push_back("");
        pos_ = open;  // where a choice too many is reported
        built = Join(built, inner);
        if (error_.empty()) pos_ = after;
        continue;
      }
      if (c == '{') {
        flush();
        std::size_t close = text_.find('}', pos_);
        if (close == std::string_view::npos) {
          Fail("a list name that is never closed", "syntax");
          break;
        }
        auto name = text_.substr(pos_ + 1, close - pos_ - 1);
        auto found = lists_.find(name);
        if (found == lists_.end()) {
          Fail("no word list is called \"" + std::string(name) + "\"",
               "unknown-list");
          break;
        }
        // List entries are joined as they stand; brackets or bars inside them are not expanded.
        built = Join(built, found->second);
        if (error_.empty()) pos_ = close + 1;
        continue;
      }
      literal += c;
      ++pos_;
    }
    flush();
    return built;
  }

  std::string_view text_;
  const WordLists& lists_;
  std::size_t limit_;
  std::size_t pos_ = 0;
  std::string error_;
  std::string rule_;
  std::size_t column_ = 0;
};

}  // namespace

Expansion Expand(std::string_view text, const WordLists& lists,
                 std::size_t limit) {
  return Expander(text, lists, limit).Run();
}

// Counts depth without matching bracket kinds, and ignores a closer at depth 0. With ',' as
// separator, "a, (b, c), d" gives "a", "(b, c)" and "d". Backslashes stay in the parts, and empty
// text still gives one empty part.
std::vector<std::string> SplitTopLevel(std::string_view text, char sep) {
  std::vector<std::string> parts;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    if (c == sep && depth == 0) {
      parts.emplace_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  parts.emplace_back(Trim(text.substr(start)));
  return parts;
}

}  // namespace ondri
