#include "platform/siblings.h"

#include <optional>
#include <type_traits>
#include <vector>

namespace platform {

namespace {

// The longest file name both systems take, in their units.
constexpr size_t kLongestName = 255;
// The longest tail: "4294967295-4294967295".
constexpr size_t kLongestTail = 21;
// The two dots around the file's name, and "~" and eight hex digits.
constexpr size_t kDots = 2;
constexpr size_t kMark = 9;

// A unit that continues a character rather than starting one.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool Continues(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

template <typename Char>
std::basic_string<Char> PrefixOf(std::basic_string_view<Char> name) {
  std::basic_string<Char> prefix(1, Char('.'));
  if (kDots + name.size() + kLongestTail <= kLongestName) {
    prefix += name;
  } else {
    size_t keep = kLongestName - kDots - kLongestTail - kMark;
    while (keep > 0 && Continues(name[keep])) --keep;
    prefix += name.substr(0, keep);
    // FNV-1a over the units of the whole name.
    uint32_t hash = 2166136261u;
    for (const Char c : name) {
      hash = (hash ^ static_cast<uint32_t>(static_cast<std::make_unsigned_t<Char>>(c))) * 16777619u;
    }
    prefix += Char('~');
    for (int shift = 28; shift >= 0; shift -= 4)
      prefix += Char("0123456789abcdef"[(hash >> shift) & 0xF]);
  }
  prefix += Char('.');
  return prefix;
}

// A number below 2^32 in decimal without leading zeros.
template <typename Char>
std::optional<uint32_t> Decimal(std::basic_string_view<Char> text) {
  if (text.empty() || text.size() > 10 || (text[0] == Char('0') && text.size() > 1)) {
    return std::nullopt;
  }
  uint64_t value = 0;
  for (const Char c : text) {
    if (c < Char('0') || c > Char('9')) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - Char('0'));
  }
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
}

template <typename Char>
uint32_t CreatorOf(std::basic_string_view<Char> name, std::basic_string_view<Char> prefix,
                   uint32_t lastPid) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
  const std::basic_string_view<Char> tail = name.substr(prefix.size());
  const size_t dash = tail.find(Char('-'));
  if (dash == tail.npos) return 0;
  const std::optional<uint32_t> pid = Decimal(tail.substr(0, dash));
  if (!pid || *pid == 0 || *pid > lastPid || !Decimal(tail.substr(dash + 1))) return 0;
  return *pid;
}

// A new file's bytes with each value a marker that no text holds; each
// marker stands for one value.
constexpr char kValue = '\x01';

std::string Layout(std::span<const profile::ProfileString> entries) {
  static constexpr char kMarker[] = {kValue, '\0'};
  std::vector<profile::ProfileString> shape(entries.begin(), entries.end());
  for (profile::ProfileString& e : shape) e.value = kMarker;
  return profile::NewFile(shape);
}

// The longest value "%d" writes: "-2147483648".
constexpr size_t kLongestValue = 11;

}  // namespace

std::string SiblingPrefix(std::string_view fileName) { return PrefixOf(fileName); }
std::u16string SiblingPrefix(std::u16string_view fileName) { return PrefixOf(fileName); }

std::string SiblingTail(uint32_t pid, uint32_t counter) {
  return std::to_string(pid) + "-" + std::to_string(counter);
}

uint32_t SiblingCreator(std::string_view name, std::string_view prefix, uint32_t lastPid) {
  return CreatorOf(name, prefix, lastPid);
}
uint32_t SiblingCreator(std::u16string_view name, std::u16string_view prefix, uint32_t lastPid) {
  return CreatorOf(name, prefix, lastPid);
}

size_t LargestSibling(std::span<const profile::ProfileString> entries) {
  return Layout(entries).size() + entries.size() * (kLongestValue - 1);
}

bool MayBeSibling(std::string_view bytes, std::span<const profile::ProfileString> entries) {
  size_t at = 0;
  for (const char c : Layout(entries)) {
    if (at == bytes.size()) return true;
    if (c != kValue) {
      if (bytes[at++] != c) return false;
      continue;
    }
    // A value: an optional minus, then one to ten digits; cut short at the end.
    if (bytes[at] == '-') ++at;
    size_t digits = 0;
    while (at < bytes.size() && digits < kLongestValue - 1 && bytes[at] >= '0' &&
           bytes[at] <= '9') {
      ++at;
      ++digits;
    }
    if (digits == 0 && at < bytes.size()) return false;
  }
  return at == bytes.size();
}

}  // namespace platform
