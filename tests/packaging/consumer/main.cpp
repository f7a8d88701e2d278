// A program of someone else's, built against an installed libtolvia-pinyin: prints the pinyin of
// its argument, after checking that every way in to the library gives the same.
#include <tolvia-pinyin/GbkText.h>
#include <tolvia-pinyin/IMCode.h>
#include <tolvia-pinyin/Pinyin.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Pinyin = TolviaPinyin;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer TEXT\n");
    return 2;
  }
  // The library that runs is the one the program was built against.
  if (std::strcmp(Pinyin::Version(), TOLVIA_PINYIN_VERSION) != 0) {
    std::fprintf(stderr, "consumer: built against %s, running %s\n", TOLVIA_PINYIN_VERSION, Pinyin::Version());
    return 1;
  }
  const std::string utf8 = argv[1];
  const std::string pinyin = Pinyin::Convert(utf8, {.reading = Pinyin::Reading::FixedTable, .max_length = 255});

  const std::string gbk = GbkText::FromUtf8(utf8);
  const std::string exact = IMCode::HanziToPinyin(gbk, IMCode::poFullSyllable, 255);
  const std::string in_context = Pinyin::Convert(utf8);
  const std::string in_context_gbk = Pinyin::Convert(gbk, {.encoding = Pinyin::Encoding::Gbk});
  Pinyin::Stream stream;
  for (const char byte : utf8) stream.Feed(std::string_view(&byte, 1));
  stream.Finish();

  // The tokens: each character's syllable, written here by the caller's own rule.
  std::string from_tokens;
  for (const Pinyin::Token& token : Pinyin::Read(utf8)) {
    if (token.kind != Pinyin::TokenKind::Hanzi) continue;
    if (!from_tokens.empty()) from_tokens += ' ';
    from_tokens += Pinyin::SyllableText(token.syllable);
  }
  // The dictionary is in the library: in context 行 of 行走 reads xing, on its own hang.
  const std::string walk = Pinyin::Convert("行走");
  if (exact != pinyin || in_context != pinyin || in_context_gbk != pinyin || stream.Output() != pinyin ||
      from_tokens != pinyin || walk != "xing zou") {
    std::fprintf(stderr, "consumer: the library's ways in disagree: '%s', '%s', '%s', '%s', '%s', '%s', '%s'\n", pinyin.c_str(),
                 exact.c_str(), in_context.c_str(), in_context_gbk.c_str(), stream.Output().c_str(), from_tokens.c_str(),
                 walk.c_str());
    return 1;
  }
  std::printf("%s\n", pinyin.c_str());
  return 0;
}
