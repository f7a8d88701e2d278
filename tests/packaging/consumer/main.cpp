// A program of someone else's, built against an installed libtolvia-pinyin: prints the pinyin of
// its argument, after checking that every way in to the library gives the same.
#include <tolvia-pinyin/GbkText.h>
#include <tolvia-pinyin/IMCode.h>
#include <tolvia-pinyin/IMCodeUtf8.h>

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer TEXT\n");
    return 2;
  }
  const std::string utf8 = argv[1];
  const std::string pinyin = IMCode::HanziToPinyinUtf8(utf8, IMCode::poFullSyllable, 255);

  const std::string gbk = GbkText::FromUtf8(utf8);
  const std::string via_gbk = IMCode::HanziToPinyin(gbk, IMCode::poFullSyllable, 255);
  const std::string in_context = IMCode::HanziToPinyinInContext(utf8, IMCode::poFullSyllable, 255);
  const std::string in_context_gbk = IMCode::HanziToPinyinInContextGbk(gbk, IMCode::poFullSyllable, 255);
  IMCode::PinyinStream stream(IMCode::TextEncoding::Utf8, IMCode::poFullSyllable, 255);
  for (const char byte : utf8) stream.Feed(std::string_view(&byte, 1));
  stream.Finish();
  // 汉 is GBK BABA; the index is data exported by the library, the syllables are inline.
  const IMCode::PinyinSyllable& han = IMCode::Syllable(IMCode::GbkSyllableIndex[IMCode::GbkIndexCell(0xBA, 0xBA)]);
  // The word dictionary is in the library: in context 行 of 行走 reads xing, on its own hang.
  const std::string walk = IMCode::HanziToPinyinInContext("行走", IMCode::poFullSyllable, 255);
  if (via_gbk != pinyin || in_context != pinyin || in_context_gbk != pinyin || stream.Output() != pinyin ||
      std::string_view(han.Text, han.Length) != "han" || walk != "xing zou") {
    std::fprintf(stderr, "consumer: the library's ways in disagree: '%s', '%s', '%s', '%s', '%s', '%.*s', '%s'\n",
                 pinyin.c_str(), via_gbk.c_str(), in_context.c_str(), in_context_gbk.c_str(), stream.Output().c_str(),
                 int(han.Length), han.Text, walk.c_str());
    return 1;
  }
  std::printf("%s\n", pinyin.c_str());
  return 0;
}
