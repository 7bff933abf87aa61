// Code pages on POSIX: glibc's iconv, which knows Windows' pages by name.
#include <iconv.h>

#include <algorithm>
#include <cstdlib>

#include "tools/common/code_page.h"

namespace tools {
namespace {

// iconv's name for a Windows code page number; most are "CP" and the number.
std::string NameOf(uint32_t codePage) {
  switch (codePage) {
    case 65001:
      return "UTF-8";
    case 1200:
      return "UTF-16LE";
    case 1201:
      return "UTF-16BE";
    case 20127:
      return "ASCII";
    case 20932:
    case 51932:
      return "EUC-JP";
    case 51949:
      return "EUC-KR";
    case 54936:
      return "GB18030";
    case 10000:
      return "MACINTOSH";
    default:
      break;
  }
  if (codePage >= 28591 && codePage <= 28606) return "ISO-8859-" + std::to_string(codePage - 28590);
  return "CP" + std::to_string(codePage);
}

struct Converter {
  iconv_t cd;
  explicit Converter(uint32_t codePage) : cd(iconv_open("UTF-16LE", NameOf(codePage).c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd);
  }
  bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

}  // namespace

std::optional<std::u16string> FromCodePage(std::string_view bytes, uint32_t codePage) {
  const Converter converter(codePage);
  if (!converter.ok()) return std::nullopt;
  std::string in(bytes);
  std::string out(bytes.size() * 4 + 8, '\0');  // at most two units a byte
  char* from = in.data();
  size_t fromLeft = in.size();
  char* to = out.data();
  size_t toLeft = out.size();
  // A byte the page leaves undefined (EILSEQ) or a lead byte at the end
  // without its trail (EINVAL) is no text in that page.
  if (iconv(converter.cd, &from, &fromLeft, &to, &toLeft) == static_cast<size_t>(-1)) {
    return std::nullopt;
  }
  if (iconv(converter.cd, nullptr, nullptr, &to, &toLeft) == static_cast<size_t>(-1)) {
    return std::nullopt;
  }
  const size_t written = out.size() - toLeft;
  std::u16string units(written / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                                     static_cast<unsigned char>(out[2 * i + 1]) << 8);
  }
  return units;
}

bool CanDecode(uint32_t codePage) { return Converter(codePage).ok(); }

uint32_t SystemCodePage() {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  if (language == "ja") return 932;
  if (language == "ko") return 949;
  if (language == "zh") {
    const std::string_view region = locale.substr(std::min(locale.size(), size_t{3}), 2);
    return region == "TW" || region == "HK" || region == "MO" ? 950 : 936;
  }
  return 0;
}

}  // namespace tools
