// The readings that differ only in tone, as the dictionary's generator fixes them: 一 and 不 in
// their own tones, the light syllables of common words, 上 and 里 after a noun, polyphones decided
// by the word next to them (过 after a verb, 为 after verbs of changing, 场 of events, 数 'to count',
// 得 'must'), a character read on its own, and names.
#include <gtest/gtest.h>

#include <string>

#include "Pinyin.h"

using namespace TolviaPinyin;

namespace {

struct Case {
  std::string text;
  std::string expected;
};

std::string Numbers(const std::string& text) { return Convert(text, {.style = Style::ToneNumbers}); }

void ExpectAll(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) EXPECT_EQ(Numbers(c->text), c->expected) << c->text;
}

// The default output is the written form: 一 yī and 不 bù whatever follows; --sandhi changes them.
TEST(Accuracy, YiAndBuKeepTheirOwnTones) {
  const Case cases[] = {
      {"一个", "yi1 ge4"},          {"一般", "yi1 ban1"},          {"一样", "yi1 yang4"},
      {"不对", "bu4 dui4"},         {"不是", "bu4 shi4"},          {"不要", "bu4 yao4"},
      {"了不起", "liao3 bu4 qi3"},  {"想一想", "xiang3 yi1 xiang3"}, {"一定不会", "yi1 ding4 bu4 hui4"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
  EXPECT_EQ(Convert("一个不对", {.style = Style::ToneNumbers, .sandhi = true}), "yi2 ge4 bu2 dui4");
}

TEST(Accuracy, LightSyllablesOfCommonWords) {
  const Case cases[] = {
      {"买东西", "mai3 dong1 xi5"},        {"东西方文化", "dong1 xi1 fang1 wen2 hua4"},
      {"这个地方", "zhe4 ge5 di4 fang5"},   {"地方政府", "di4 fang1 zheng4 fu3"},
      {"告诉他", "gao4 su5 ta1"},           {"你知道吗", "ni3 zhi1 dao5 ma5"},
      {"明天晚上", "ming2 tian1 wan3 shang5"}, {"先生", "xian1 sheng5"},
      {"你看看", "ni3 kan4 kan5"},          {"我们聊聊", "wo3 men5 liao2 liao5"},
      {"他很厉害", "ta1 hen3 li4 hai5"},    {"大学生", "da4 xue2 sheng1"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// 上 and 里 right after a noun are light; elsewhere they keep their tones.
TEST(Accuracy, LocalizersAfterANounAreLight) {
  const Case cases[] = {
      {"在会议上", "zai4 hui4 yi4 shang5"},     {"桌子上", "zhuo1 zi5 shang5"},
      {"房间里", "fang2 jian1 li5"},             {"他心里", "ta1 xin1 li5"},
      {"马上", "ma3 shang4"},                    {"上午", "shang4 wu3"},
      {"十公里", "shi2 gong1 li3"},              {"这里", "zhe4 li3"},
      {"在服务器上", "zai4 fu2 wu4 qi4 shang5"}, {"记者会上", "ji4 zhe3 hui4 shang5"},
      {"湖面上", "hu2 mian4 shang5"},            {"他盯着地上", "ta1 ding1 zhe5 di4 shang5"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// Polyphones that differ only in tone, decided by the word they stand in or next to.
TEST(Accuracy, TonesDecidedByTheNeighbouringWords) {
  const Case cases[] = {
      {"一只猫", "yi1 zhi1 mao1"},           {"那只猫", "na4 zhi1 mao1"},      {"每只羊", "mei3 zhi1 yang2"},
      {"这只是开始", "zhe4 zhi3 shi4 kai1 shi3"}, {"这只会更糟", "zhe4 zhi3 hui4 geng4 zao1"},
      {"他只有", "ta1 zhi3 you3"},           {"为了", "wei4 le5"},             {"成为", "cheng2 wei2"},
      {"面积均为", "mian4 ji1 jun1 wei2"},   {"爱好", "ai4 hao4"},             {"好奇", "hao4 qi2"},
      {"种树", "zhong4 shu4"},               {"一种", "yi1 zhong3"},           {"他长得高", "ta1 zhang3 de5 gao1"},
      {"还钱", "huan2 qian2"},               {"住了一宿", "zhu4 le5 yi1 xiu3"}, {"全国多地", "quan2 guo2 duo1 di4"},
      {"更多地关注", "geng4 duo1 de5 guan1 zhu4"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// 过 right after a verb is the aspect particle, light; the verb 'to pass', a complement of direction
// and 'too' keep guò.
TEST(Accuracy, GuoAfterAVerbIsTheAspectParticle) {
  const Case cases[] = {
      {"担任过校长", "dan1 ren4 guo5 xiao4 zhang3"}, {"我去过北京", "wo3 qu4 guo5 bei3 jing1"},
      {"吃过饭再去", "chi1 guo5 fan4 zai4 qu4"},     {"从未见过", "cong2 wei4 jian4 guo5"},
      {"他参加过比赛", "ta1 can1 jia1 guo5 bi3 sai4"}, {"当过兵", "dang1 guo5 bing1"},
      {"走过去", "zou3 guo4 qu4"},                   {"穿过马路", "chuan1 guo4 ma3 lu4"},
      {"转过身", "zhuan3 guo4 shen1"},               {"可以过马路", "ke3 yi3 guo4 ma3 lu4"},
      {"要求过高", "yao1 qiu2 guo4 gao1"},           {"学习过程", "xue2 xi2 guo4 cheng2"},
      {"超过", "chao1 guo4"},                        {"我们一起过年", "wo3 men5 yi1 qi3 guo4 nian2"},
      {"见过大世面", "jian4 guo5 da4 shi4 mian4"},   {"吃过多的盐", "chi1 guo4 duo1 de5 yan2"},
      {"在床上过了一夜", "zai4 chuang2 shang5 guo4 le5 yi1 ye4"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// 为 after verbs of changing, naming and setting, and 'to be' before 空, 零, 真, is wéi; 'for', wèi.
TEST(Accuracy, WeiAfterVerbsOfChangingAndNaming) {
  const Case cases[] = {
      {"转换为小写", "zhuan3 huan4 wei2 xiao3 xie3"}, {"设为零", "she4 wei2 ling2"},
      {"被选为代表", "bei4 xuan3 wei2 dai4 biao3"},   {"调为调试", "tiao2 wei2 tiao2 shi4"},
      {"把它设置为空", "ba3 ta1 she4 zhi4 wei2 kong1"}, {"结果为真", "jie2 guo3 wei2 zhen1"},
      {"不能为空", "bu4 neng2 wei2 kong1"},           {"为了", "wei4 le5"},
      {"为人民服务", "wei4 ren2 min2 fu2 wu4"},       {"为空气净化", "wei4 kong1 qi4 jing4 hua4"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// 场 counting the course of an event is cháng; a show, a match, a place, chǎng.
TEST(Accuracy, ChangCountsTheCourseOfAnEvent) {
  const Case cases[] = {
      {"一场大雨", "yi1 chang2 da4 yu3"},     {"这场雪", "zhe4 chang2 xue3"},
      {"一场病", "yi1 chang2 bing4"},         {"那场战争", "na4 chang2 zhan4 zheng1"},
      {"大哭一场", "da4 ku1 yi1 chang2"},     {"一场比赛", "yi1 chang3 bi3 sai4"},
      {"一场演出", "yi1 chang3 yan3 chu1"},   {"球场", "qiu2 chang3"},
      {"市场上", "shi4 chang3 shang5"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// 数 shǔ 'to count', shù 'number'; 得 děi 'must' after an adverb, dé 'to get', de after a verb;
// 当 dàng 'the same' in 当天.
TEST(Accuracy, CountingMustAndTheSameDay) {
  const Case cases[] = {
      {"数到三", "shu3 dao4 san1"},         {"数钱", "shu3 qian2"},
      {"数出来", "shu3 chu1 lai2"},         {"数了数", "shu3 le5 shu3"},
      {"数据", "shu4 ju4"},                 {"人数", "ren2 shu4"},
      {"还得去", "hai2 dei3 qu4"},          {"就得走", "jiu4 dei3 zou3"},
      {"都得到了", "dou1 de2 dao4 le5"},    {"都得了奖", "dou1 de2 le5 jiang3"},
      {"他跑得快", "ta1 pao3 de5 kuai4"},   {"还得起", "huan2 de5 qi3"},
      {"当天", "dang4 tian1"},              {"当时", "dang1 shi2"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

// A character that no word takes: the reading most common in running text.
TEST(Accuracy, ACharacterOnItsOwn) {
  const Case cases[] = {
      {"只", "zhi3"}, {"应", "ying1"}, {"得", "de5"}, {"教", "jiao1"}, {"地", "de5"}, {"里", "li5"}, {"什", "shi2"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(Accuracy, NamesFromOtherLanguagesAndSurnames) {
  const Case cases[] = {
      {"茜茜公主", "xi1 xi1 gong1 zhu3"}, {"南茜", "nan2 xi1"}, {"什切青", "shi2 qie4 qing1"},
      {"布什", "bu4 shi2"},               {"冒顿", "mo4 du2"},
  };
  ExpectAll(std::begin(cases), std::end(cases));
  const Case names[] = {{"傅雷", "Fù Léi"}, {"洪秀全", "Hóng Xiùquán"}, {"蔚然", "Yù Rán"}};
  for (const Case& c : names) EXPECT_EQ(Convert(c.text, {.style = Style::ToneMarks, .names = true}), c.expected) << c.text;
}

}  // namespace
