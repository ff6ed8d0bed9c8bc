// The tests' one JSON reader, for the program's state dumps: values are numbers,
// texts, true/false/null, arrays and objects. A text's \u00XX escape is the byte of
// that number, as the dump writes any byte. Any syntax fault, and a member or an
// element that is not there, throws std::runtime_error, so the test fails.
#pragma once

#include <cstddef>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qtod::testing {

// Turns JSON text into a tree of values by recursive descent and lets a test walk that tree. The
// reader moves one cursor forward through the text; its value step calls itself for each member or
// element, so nesting in the text becomes nesting of calls. The lookups and typed getters check
// which kind a value holds before handing it out, and throw on a mismatch instead of converting.
struct Json {
  using Array = std::vector<Json>;
  using Object = std::map<std::string, Json>;
  // Null comes first, so a default-made value is null.
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> v;

  // The reference points into this value, so the tree must outlive it.
  const Json& operator[](const std::string& key) const {
    const Object& object = As<Object>("an object");
    auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error("no member " + key);
    return it->second;
  }
  const Json& operator[](std::size_t i) const {
    const Array& array = As<Array>("an array");
    if (i >= array.size()) throw std::runtime_error("no element " + std::to_string(i));
    return array[i];
  }
  std::size_t size() const {
    if (auto* a = std::get_if<Array>(&v)) return a->size();
    return As<Object>("an array or object").size();
  }
  bool has(const std::string& key) const { return As<Object>("an object").count(key) != 0; }
  double num() const { return As<double>("a number"); }
  const std::string& str() const { return As<std::string>("a text"); }
  bool flag() const { return As<bool>("true or false"); }
  friend bool operator==(const Json& a, const Json& b) { return a.v == b.v; }

 private:
  template <class T>
  const T& As(const char* what) const {
    // get_if gives null when another kind is held: num() on the text "5" throws.
    if (const T* value = std::get_if<T>(&v)) return *value;
    throw std::runtime_error(std::string("not ") + what);
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view s) : s_(s) {}
  Json Document() {
    Json j = Value();
    Blank();
    // Catches leftovers: "1 2" reads 1, then fails at offset 2.
    if (i_ != s_.size()) Fail("text after the document");
    return j;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error(why + " at " + std::to_string(i_));
  }
  void Blank() {
    while (i_ < s_.size() &&
           (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) {
      ++i_;
    }
  }
  // Skips blanks but leaves the character unread; callers may then index at the cursor, since the
  // end of the text throws here.
  char Peek() {
    Blank();
    if (i_ >= s_.size()) Fail("unexpected end");
    return s_[i_];
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected ") + c);
    ++i_;
  }
  Json Value() {
    const char c = Peek();
    if (c == '{') {
      ++i_;
      Json::Object object;
      // The empty object is settled before the loop, which demands a member each round; so a comma
      // before the closing brace fails in Text().
      if (Peek() == '}') return ++i_, Json{object};
      for (;;) {
        std::string key = Text();
        Expect(':');
        // emplace leaves the first member in place and reports false for a repeated key.
        if (!object.emplace(key, Value()).second) Fail("repeated member " + key);
        if (Peek() == ',') {
          ++i_;
          continue;
        }
        Expect('}');
        return Json{object};
      }
    }
    if (c == '[') {
      ++i_;
      Json::Array array;
      if (Peek() == ']') return ++i_, Json{array};
      for (;;) {
        array.push_back(Value());
        if (Peek() == ',') {
          ++i_;
          continue;
        }
        Expect(']');
        return Json{array};
      }
    }
    // The quote is still unread, as Text() expects it itself.
    if (c == '"') return Json{Text()};
    for (const char* word : {"true", "false", "null"}) {
      if (s_.compare(i_, std::strlen(word), word) == 0) {
        i_ += std::strlen(word);
        if (word[0] == 'n') return Json{nullptr};
        return Json{word[0] == 't'};
      }
    }
    std::size_t used = 0;
    double d = 0;
    try {
      // stod needs a terminated string, hence the copy. For "12,3" used becomes 2, leaving the
      // cursor on the comma.
      d = std::stod(std::string(s_.substr(i_, 32)), &used);
    } catch (const std::logic_error&) {
      Fail("bad value");
    }
    i_ += used;
    return Json{d};
  }
  std::string Text() {
    Expect('"');
    std::string out;
    for (;;) {
      // Reads without Peek(), as blanks inside a text belong to it.
      if (i_ >= s_.size()) Fail("open text");
      const char c = s_[i_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        Fail("raw control or high byte in a text");
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) Fail("open escape");
      const char e = s_[i_++];
      if (e == '"' || e == '\\' || e == '/') {
        out += e;
      } else if (e == 'u' && i_ + 4 <= s_.size()) {
        // Four hex digits: 0041 gives 65, the byte 'A', while 0100 gives 256 and is refused.
        const unsigned code = std::stoul(std::string(s_.substr(i_, 4)), nullptr, 16);
        if (code > 0xFF) Fail("code point beyond a byte");
        out += static_cast<char>(code);
        i_ += 4;
      } else {
        Fail("unknown escape");
      }
    }
  }

  // Not owned: the text must live until reading ends, but the finished tree holds its own copies.
  std::string_view s_;
  std::size_t i_ = 0;
};

inline Json ParseJson(std::string_view text) {
  return JsonReader(text).Document();
}

}  // namespace qtod::testing
