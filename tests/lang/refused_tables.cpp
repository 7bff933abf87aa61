// The real tables with one fault each, made while compiling, none of which
// may build: refused_test.sh compiles this once for each FAULT and requires
// the compiler to name the fault. FAULT 0 is the real tables, which build.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "tools/lang/english.h"
#include "tools/lang/japanese.h"
#include "tools/lang/lang.h"

namespace {

using lang::Entry;
constexpr size_t N = std::size(lang::kEnglish);
static_assert(N >= 6, "the cases below need a few messages");

template <size_t M>
constexpr std::array<Entry, M> Copy(const Entry (&table)[M]) {
  std::array<Entry, M> out{};
  for (size_t i = 0; i < M; ++i) out[i] = table[i];
  return out;
}

template <size_t M>
constexpr std::array<Entry, M - 1> Without(const std::array<Entry, M>& table, size_t gone) {
  std::array<Entry, M - 1> out{};
  for (size_t i = 0, at = 0; i < M; ++i) {
    if (i != gone) out[at++] = table[i];
  }
  return out;
}

template <size_t M>
constexpr std::array<Entry, M + 1> Twice(const std::array<Entry, M>& table, size_t repeated) {
  std::array<Entry, M + 1> out{};
  for (size_t i = 0, at = 0; i < M; ++i) {
    out[at++] = table[i];
    if (i == repeated) out[at++] = table[i];
  }
  return out;
}

template <size_t M>
constexpr std::array<Entry, M> With(std::array<Entry, M> table, size_t at, Entry entry) {
  table[at] = entry;
  return table;
}

// The first message whose English text has a placeholder.
constexpr size_t FirstWithPlaceholder() {
  for (size_t i = 0; i < N; ++i) {
    if (std::string_view(lang::kEnglish[i].text).find('{') != std::string_view::npos) return i;
  }
  return N;
}
constexpr size_t P = FirstWithPlaceholder();
static_assert(P < N, "the cases below need a message with a placeholder");
constexpr const char* kPName = lang::kEnglish[P].name;

#if FAULT == 0  // the real tables
constexpr auto kEn = Copy(lang::kEnglish);
constexpr auto kJa = Copy(lang::kJapanese);
#elif FAULT == 1   // a message left out
constexpr auto kEn = Copy(lang::kEnglish);
constexpr auto kJa = Without(Copy(lang::kJapanese), 3);
#elif FAULT == 2   // the last message left out
constexpr auto kEn = Copy(lang::kEnglish);
constexpr auto kJa = Without(Copy(lang::kJapanese), N - 1);
#elif FAULT == 3   // a message given twice
constexpr auto kEn = Copy(lang::kEnglish);
constexpr auto kJa = Twice(Copy(lang::kJapanese), 3);
#elif FAULT == 4   // two messages swapped
constexpr auto kEn = Copy(lang::kEnglish);
constexpr auto kJa =
    With(With(Copy(lang::kJapanese), 3, lang::kJapanese[4]), 4, lang::kJapanese[3]);
#elif FAULT == 5   // a message English lacks
constexpr auto kEn = Copy(lang::kEnglish);
constexpr auto kJa = Twice(Copy(lang::kJapanese), N - 1);
#elif FAULT == 6   // a placeholder English lacks
constexpr auto kEn = Copy(lang::kEnglish);
constexpr auto kJa = With(Copy(lang::kJapanese), P, {kPName, "{other}"});
#elif FAULT == 7   // a placeholder left out
constexpr auto kEn = Copy(lang::kEnglish);
constexpr auto kJa = With(Copy(lang::kJapanese), P, {kPName, "値がない"});
#elif FAULT == 8   // a brace of no placeholder
constexpr auto kEn = Copy(lang::kEnglish);
constexpr auto kJa = With(Copy(lang::kJapanese), 0, {lang::kEnglish[0].name, "{Key} { 値"});
#elif FAULT == 9   // an empty text
constexpr auto kEn = Copy(lang::kEnglish);
constexpr auto kJa = With(Copy(lang::kJapanese), 0, {lang::kEnglish[0].name, ""});
#elif FAULT == 10  // an English name given twice, in both tables alike
constexpr auto kEn = Twice(Copy(lang::kEnglish), 3);
constexpr auto kJa = Twice(Copy(lang::kJapanese), 3);
#elif FAULT == 11  // a name not in lower-case words with dots
constexpr auto kEn = With(Copy(lang::kEnglish), 0, {"Lang.Unknown", "x"});
constexpr auto kJa = With(Copy(lang::kJapanese), 0, {"Lang.Unknown", "x"});
#elif FAULT == 12  // the code names a message no table has
constexpr auto kEn = Copy(lang::kEnglish);
constexpr auto kJa = Copy(lang::kJapanese);
std::string Said() { return lang::Say("check.no_such_message"); }
#endif

constexpr lang::Language kLanguages[] = {{"en", "English", kEn}, {"ja", "日本語", kJa}};
static_assert(lang::table::TableRules<lang::table::FirstFault(kLanguages)>::kept);

}  // namespace
