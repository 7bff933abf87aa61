/*
 * Holds the list of languages and a pointer to the current one, which Say() reads and Use() sets;
 * TakeLangOption also changes it. A message is an index into the English table, and every other
 * table keeps the same order, which FirstFault checks while compiling. SayIn copies the text and
 * puts each given value in place of its {placeholder}. The language comes from a locale name, from
 * locale variables, or from --lang.
 */
#include "tools/lang/lang.h"

#include "tools/lang/english.h"
#include "tools/lang/japanese.h"

namespace lang {
namespace {

// Every language, English first. A language is one table of its own and a
// line here.
constexpr Language kLanguages[] = {
    {"en", "English", kEnglish},
    {"ja", "日本語", kJapanese},
};
// Any broken table stops the build here, and the compiler's message names the fault.
static_assert(table::TableRules<table::FirstFault(kLanguages)>::kept);

// The tables are UTF-8 as written only where the compiler keeps a string's
// bytes as the source spells them.
static_assert(std::string_view("日")[0] == '\xE6', "build with a UTF-8 execution character set");

// Starts at English.
const Language* current = &kLanguages[0];

// Folds ASCII only, so "JA" matches "ja" and other bytes compare as they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// "en (English), ja (日本語)": the choices an error about --lang names.
std::string Choices() {
  std::string out;
  for (const Language& language : kLanguages) {
    out.append(out.empty() ? "" : ", ").append(language.code);
    out.append(" (").append(language.name).append(")");
  }
  return out;
}

}  // namespace

std::optional<Msg> Find(std::string_view name) {
  const size_t index = table::IndexOf(kEnglish, name);
  // IndexOf gives the table's size when no name matches.
  if (index == std::size(kEnglish)) return std::nullopt;
  return Msg(Msg::AtIndex{}, index);
}

std::string Say(Msg message, std::initializer_list<Arg> args) {
  return SayIn(*current, message, std::span<const Arg>(args.begin(), args.size()));
}

std::string SayIn(const Language& language, Msg message, std::span<const Arg> args) {
  // A language of no table (a test's own) may lack the message.
  const std::span<const Entry> entries =
      message.index() < language.entries.size() ? language.entries : kEnglish;
  const std::string_view text = entries[message.index()].text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The name is empty unless text[i] opens a placeholder. With text "line {line}" and {"line",
    // 12}, at i=5 the name is "line" and "12" is written.
    const std::string_view name = table::PlaceholderAt(text, i);
    const Arg* value = nullptr;
    for (const Arg& arg : args) {
      if (!name.empty() && arg.name == name) {
        value = &arg;
        break;
      }
    }
    if (value == nullptr) {
      out += text[i];
      continue;
    }
    out += value->value;
    // This lands on the '}', and the loop's ++i passes it.
    i += name.size() + 1;
  }
  return out;
}

std::span<const Language> Languages() { return kLanguages; }

const Language* Named(std::string_view code) {
  for (const Language& language : kLanguages) {
    if (SameNoCase(code, language.code)) return &language;
  }
  return nullptr;
}

std::string Codes() {
  std::string out;
  for (const Language& language : kLanguages) {
    out.append(out.empty() ? "" : "|").append(language.code);
  }
  return out;
}

const Language& FromLocaleName(std::string_view locale) {
  // "ja_JP.UTF-8" and "ja-JP" give "ja". "C" has none of these characters, matches no code, and
  // gives English.
  const Language* named = Named(locale.substr(0, locale.find_first_of("_-.@")));
  return named != nullptr ? *named : kLanguages[0];
}

const Language& FromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang) {
  // The first set variable decides even when it names no table, and later ones are then not read.
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value != nullptr && *value != '\0') return FromLocaleName(value);
  }
  return kLanguages[0];
}

void Use(const Language& language) { current = &language; }

const Language& Current() { return *current; }

std::string TakeLangOption(std::vector<std::string>& args) {
  constexpr std::string_view kOption = "--lang";
  for (size_t i = 0; i < args.size();) {
    const std::string_view arg = args[i];
    const bool joined = arg.substr(0, kOption.size() + 1) == "--lang=";
    if (arg != kOption && !joined) {
      ++i;
      continue;
    }
    // A bare "--lang" as the last argument has no value.
    if (!joined && i + 1 == args.size()) return Say("lang.no_value", {{"choices", Choices()}});
    const std::string value = joined ? args[i].substr(kOption.size() + 1) : args[i + 1];
    const Language* language = Named(value);
    if (language == nullptr) {
      // "--lang=" gives an empty value, which is reported as missing.
      return Say(value.empty() ? Msg("lang.no_value") : Msg("lang.unknown"),
                 {{"value", value}, {"choices", Choices()}});
    }
    Use(*language);
    // i stays put, so the argument that moves into place i is checked next. When --lang is given
    // more than once, the last one wins.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i + (joined ? 1 : 2)));
  }
  return {};
}

}  // namespace lang
