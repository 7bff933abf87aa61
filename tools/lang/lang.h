// The words the tools and the preview page say to an author, in the author's
// language. The code names a message and hands over its values; the words
// live in one table per language (english.h, japanese.h), checked against
// each other while they compile (table.h). The language is the system's
// (POSIX: LC_ALL, then LC_MESSAGES, then LANG; Windows: the user's UI
// language) unless --lang or the page chooses another; English where the
// tables have no other.
//
// The output halves (lang_posix.cpp, lang_win32.cpp) print UTF-8 so that
// every language shows: on POSIX as it is; on Windows, to a console in wide
// characters, whatever its code page, else as UTF-8 bytes.
//
// The tools and the page speak from one thread: Use() is called before any
// other thread says anything. Say(), SayIn(), Codes(), TakeLangOption() and
// the writers allocate; the rest does not.
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lang/english.h"
#include "tools/lang/table.h"

namespace lang {

// A message, by its place in the tables. From a name in quotes it is found
// while compiling: lang::Say("check.section_again", ...) with a name that no
// table has does not build. Find() looks one up by a name known only at run
// time (the page's).
class Msg {
 public:
  consteval Msg(const char* name) : index_(table::IndexOf(kEnglish, name)) {
    if (index_ == std::size(kEnglish)) ThereIsNoMessageOfThisName();
  }
  size_t index() const { return index_; }
  const char* name() const { return kEnglish[index_].name; }

 private:
  friend std::optional<Msg> Find(std::string_view name);
  struct AtIndex {};
  Msg(AtIndex, size_t index) : index_(index) {}
  static void ThereIsNoMessageOfThisName();  // declared only: stops the build
  size_t index_;                             // below std::size(kEnglish)
};

// The message of this name, or nothing.
std::optional<Msg> Find(std::string_view name);

// A value for a placeholder: {"key", name}, {"line", 12}. Numbers are shown
// in ASCII digits, as the English shows them.
struct Arg {
  Arg(std::string_view name, std::string_view value) : name(name), value(value) {}
  template <std::integral Number>
  Arg(std::string_view name, Number number) : name(name), value(std::to_string(number)) {
    static_assert(!std::same_as<Number, bool> && !std::same_as<Number, char>,
                  "a bool or a char is no number: give its words, or cast it to int");
  }

  std::string name;
  std::string value;
};

// The message in the current language, UTF-8, with each {placeholder}
// replaced by its value; one given no value is left as it is written.
std::string Say(Msg message, std::initializer_list<Arg> args = {});
// The same, in one of Languages(), with values made at run time.
std::string SayIn(const Language& language, Msg message, std::span<const Arg> args);

// The languages of the tables, English first.
std::span<const Language> Languages();
// The language of this code ("ja"; any case), or nothing.
const Language* Named(std::string_view code);
// "en|ja": the codes, for a usage text.
std::string Codes();

// The language of a locale's name: its language part ("ja" of "ja_JP.UTF-8"
// or "ja-JP") when a table has it, else English (so for "C" and "POSIX").
const Language& FromLocaleName(std::string_view locale);
// The language of POSIX locale variables: the first of them set and not
// empty decides, as for the C library's messages; none, English.
const Language& FromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang);
// The system's language for this user. An OS half.
const Language& SystemLanguage();

// The language Say() speaks, one of Languages(); English until Use() says
// otherwise.
void Use(const Language& language);
const Language& Current();

// Takes "--lang CODE" and "--lang=CODE" out of a tool's arguments and uses
// the language. Returns what is wrong, in the current language and naming
// the choices, when a value is missing or no language has that code; empty
// when all is well.
std::string TakeLangOption(std::vector<std::string>& args);

// Prints UTF-8 text, as it is (no newline added), to standard output or
// standard error; false when it could not all be written. What the C
// library's stdout or stderr holds is written first. An OS half.
bool Out(std::string_view text);
bool Err(std::string_view text);

}  // namespace lang
