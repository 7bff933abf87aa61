// What a message table is, and the rules every table keeps, checked while
// the tables compile: a table that breaks one does not build. The rules are
// written for whoever adds a message at the top of english.h; the checks are
// here.
//
// English is the reference: it names every message, once each, and its
// placeholders. Every other table lists the same names in the same order,
// and each of its texts holds the same placeholders as the English one
// (each at least once, in any order; no other). A brace that opens or closes
// no placeholder is a fault in any table, as is an empty text.
//
// A table that breaks a rule stops the build at a static_assert of
// TableRules<...> that names the fault in words; the argument of TableRules
// shows the language, the message's place in the English table (counted
// from 0) and, in gcc's words, its name. Constant expressions only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lang {

// One message: its stable name ("check.unknown_key"), by which the code and
// the page look it up, and its words in one language, UTF-8.
struct Entry {
  const char* name;
  const char* text;
};

// One language: its code as the locale and --lang spell it ("ja"), its name
// in itself ("日本語"), and its messages.
struct Language {
  const char* code;
  const char* name;
  std::span<const Entry> entries;
};

namespace table {

constexpr bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The placeholder's name when text[at] opens a placeholder ("{key}"), else
// an empty view.
constexpr std::string_view PlaceholderAt(std::string_view text, size_t at) {
  if (at >= text.size() || text[at] != '{') return {};
  size_t end = at + 1;
  while (end < text.size() && IsNameChar(text[end])) ++end;
  if (end == at + 1 || end >= text.size() || text[end] != '}') return {};
  return text.substr(at + 1, end - at - 1);
}

// The distinct placeholders of a text, at most kMost of them; `ok` is false
// when a brace opens or closes no placeholder, or there are more.
struct Placeholders {
  static constexpr size_t kMost = 16;
  std::string_view names[kMost] = {};
  size_t count = 0;
  bool ok = true;

  constexpr bool Has(std::string_view name) const {
    for (size_t i = 0; i < count; ++i) {
      if (names[i] == name) return true;
    }
    return false;
  }
};

constexpr Placeholders PlaceholdersOf(std::string_view text) {
  Placeholders found;
  for (size_t i = 0; i < text.size() && found.ok; ++i) {
    if (text[i] == '}') found.ok = false;  // a placeholder's own is skipped below
    if (text[i] != '{') continue;
    const std::string_view name = PlaceholderAt(text, i);
    if (name.empty() || (!found.Has(name) && found.count == Placeholders::kMost)) {
      found.ok = false;
    } else if (!found.Has(name)) {
      found.names[found.count++] = name;
    }
    i += name.size() + 1;
  }
  return found;
}

constexpr bool SameSet(const Placeholders& a, const Placeholders& b) {
  if (a.count != b.count) return false;
  for (size_t i = 0; i < a.count; ++i) {
    if (!b.Has(a.names[i])) return false;
  }
  return true;
}

// "check.unknown_key": lower-case words joined by dots, at least two.
constexpr bool NameIsWellFormed(std::string_view name) {
  bool dot = false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '.') {
      if (i == 0 || i + 1 == name.size() || name[i - 1] == '.') return false;
      dot = true;
    } else if (!IsNameChar(name[i])) {
      return false;
    }
  }
  return dot;
}

// The place of a name in the English table, or its size.
constexpr size_t IndexOf(std::span<const Entry> english, std::string_view name) {
  for (size_t i = 0; i < english.size(); ++i) {
    if (english[i].name == name) return i;
  }
  return english.size();
}

// The first English message whose name an earlier one has, or the table's
// size: a set of the names seen, open addressing on a hash of the name.
inline constexpr size_t kMostMessages = 2048;
constexpr size_t FirstRepeatedName(std::span<const Entry> english) {
  constexpr size_t kSlots = 2 * kMostMessages;
  size_t slots[kSlots] = {};  // a message's place + 1; 0 is free
  for (size_t i = 0; i < english.size(); ++i) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : std::string_view(english[i].name)) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    size_t at = hash % kSlots;
    for (; slots[at] != 0; at = (at + 1) % kSlots) {
      if (std::string_view(english[slots[at] - 1].name) == english[i].name) return i;
    }
    slots[at] = i + 1;
  }
  return english.size();
}

enum class Fault {
  None,
  TooManyMessages,  // more than kMostMessages
  NameNotLowerCaseWordsWithDots,
  NameGivenTwiceInEnglish,
  TextIsEmpty,
  BraceOpensNoPlaceholder,
  MessageMissingRepeatedOrOutOfOrder,  // against the English table's order
  PlaceholdersDifferFromEnglish,
  TableHasMessagesEnglishLacks,
};

// A fault, where it is. Shown by the compiler when a table breaks a rule.
struct Found {
  Fault fault = Fault::None;
  char language[8] = {};
  size_t index = 0;  // in the English table
  char message[64] = {};
};

constexpr Found At(Fault fault, const Language& language, size_t index, std::string_view message) {
  Found found{fault};
  const std::string_view code = language.code;
  for (size_t i = 0; i < code.size() && i + 1 < sizeof found.language; ++i) {
    found.language[i] = code[i];
  }
  found.index = index;
  for (size_t i = 0; i < message.size() && i + 1 < sizeof found.message; ++i) {
    found.message[i] = message[i];
  }
  return found;
}

// The first fault of the tables, English (languages[0]) first.
constexpr Found FirstFault(std::span<const Language> languages) {
  const Language& en = languages[0];
  const std::span<const Entry> english = en.entries;
  if (english.size() > kMostMessages) return At(Fault::TooManyMessages, en, kMostMessages, "");
  const size_t repeated = FirstRepeatedName(english);
  for (size_t i = 0; i < english.size(); ++i) {
    const Entry& e = english[i];
    if (!NameIsWellFormed(e.name)) return At(Fault::NameNotLowerCaseWordsWithDots, en, i, e.name);
    if (i == repeated) return At(Fault::NameGivenTwiceInEnglish, en, i, e.name);
  }
  for (const Language& language : languages) {
    const std::span<const Entry> entries = language.entries;
    for (size_t i = 0; i < english.size(); ++i) {
      const char* name = english[i].name;
      if (i >= entries.size() || std::string_view(entries[i].name) != name) {
        return At(Fault::MessageMissingRepeatedOrOutOfOrder, language, i, name);
      }
      const Placeholders mine = PlaceholdersOf(entries[i].text);
      if (*entries[i].text == '\0') return At(Fault::TextIsEmpty, language, i, name);
      if (!mine.ok) return At(Fault::BraceOpensNoPlaceholder, language, i, name);
      if (&language != &en && !SameSet(mine, PlaceholdersOf(english[i].text))) {
        return At(Fault::PlaceholdersDifferFromEnglish, language, i, name);
      }
    }
    if (entries.size() > english.size()) {
      return At(Fault::TableHasMessagesEnglishLacks, language, english.size(),
                entries[english.size()].name);
    }
  }
  return {};
}

// With the tables' first fault: static_assert(TableRules<FirstFault(...)>::kept)
// builds only when there is none, and otherwise names it in words.
template <Found F>
struct TableRules {
  static_assert(F.fault != Fault::TooManyMessages,
                "TooManyMessages: the English table holds more than kMostMessages; raise it");
  static_assert(F.fault != Fault::NameNotLowerCaseWordsWithDots,
                "NameNotLowerCaseWordsWithDots: a message's name is not like check.unknown_key");
  static_assert(F.fault != Fault::NameGivenTwiceInEnglish,
                "NameGivenTwiceInEnglish: two English messages have this name");
  static_assert(F.fault != Fault::TextIsEmpty, "TextIsEmpty: a message has no words");
  static_assert(F.fault != Fault::BraceOpensNoPlaceholder,
                "BraceOpensNoPlaceholder: a brace in the text opens or closes no {placeholder}");
  static_assert(F.fault != Fault::MessageMissingRepeatedOrOutOfOrder,
                "MessageMissingRepeatedOrOutOfOrder: the table lacks the English message at this "
                "place, gives one twice, or lists them in another order than English");
  static_assert(
      F.fault != Fault::PlaceholdersDifferFromEnglish,
      "PlaceholdersDifferFromEnglish: the text's placeholders are not the English text's");
  static_assert(F.fault != Fault::TableHasMessagesEnglishLacks,
                "TableHasMessagesEnglishLacks: the table has more messages than English");
  static constexpr bool kept = true;
};

}  // namespace table
}  // namespace lang
