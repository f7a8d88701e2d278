#!/usr/bin/env python3
"""Generates src/core/ContextDictionary.cpp: the words, readings and frequencies that reading in
context chooses from, and the reading of every Chinese character on its own.

Sources (read here only; the build needs none of them), and the surnames of tools/surnames.py:
  @pinyin-pro/data  json/complete.json: 348,838 words and characters, each with its toneful
                    reading and a frequency (npm, ISC licence; scripts/setup installs it into
                    tools/data/node_modules with tools/data/package-lock.json)
  go-pinyin         pinyin_dict.go: readings of single characters, most common first (Debian
                    golang-github-mozillazg-go-pinyin-dev, MIT licence)
  Unihan            Unihan_Readings.txt: readings of every other ideograph (Debian unicode-data,
                    Unicode licence)

A character on its own reads as the data's single-character entry says, else as go-pinyin's
first reading, else as Unihan's first (in the field order of tools/gen_gbk_index.py); where
Unihan's kHanyuPinlu counts another tone of the same syllable more often in running text, it
takes that tone (see LIGHT_ALONE and KEEP_ALONE below). A word
reads as its entry says. CORRECTIONS below mends the few entries that are wrong for everyday
modern text, each with its reason. Readings keep their tones: each is a number of the syllable
list that tools/gen_syllables.py writes (src/core/SyllableList.h).

Frequencies become costs: round(-ln(frequency / total) * COST_SCALE), one byte each, so that the
best route through a run of characters is a sum of small integers and the same on every machine.

    tools/gen_context_dictionary.py              rewrite the committed file, print a summary
    tools/gen_context_dictionary.py --check F    exit 1 if F differs, 77 if a source is missing
"""

import argparse
import bz2
import json
import math
import re
import sys
from pathlib import Path

import gen_gbk_index as gen
import gen_syllables
import surnames

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_DATA = ROOT / "tools" / "data" / "node_modules" / "@pinyin-pro" / "data"
DEFAULT_OUTPUT = ROOT / "src" / "core" / "ContextDictionary.cpp"

COST_SCALE = 10        # cost units per natural-log unit of probability
UNSEEN_CHAR_COST = 250  # a character the data never saw on its own: rarer than its rarest entry
MAX_COST = 255
# A word that reads just as its characters do on their own, tones and all, changes no reading; it
# is kept only where it is common enough to steer the segmentation of the text around it
# (frequency at least about 1e-11 of the data's scale). Measured: dropping the rarer ones changes
# no figure. A word whose tones differ from its characters' (东西 dōng xi) is always kept.
PLAIN_WORD_MAX_COST = 156
# @pinyin-pro/data's frequencies are jieba's counts times 1e-12 (家里: 6390 and 6.39e-09).
JIEBA_SCALE = 1e-12
DEFAULT_JIEBA = Path("/usr/lib/python3/dist-packages/jieba/dict.txt")
CODE_POINT_LIMIT = 0x32400  # past CJK Extension H

# Entries of the data that are wrong for everyday modern text: (entry, reading, reason).
CORRECTIONS = [
    ("地", "de", "on its own 地 is nearly always the adverbial particle (认真地, 慢慢地); "
                 "as 'ground' or 'place' it stands in words the data holds (土地, 地上, 当地)"),
    ("咯", "lo", "on its own 咯 is the sentence-final particle (走咯, 好咯); gē is the sound 咯咯 "
                 "and kǎ the verb of 咯血, both words of their own"),
    ("伯", "bó", "bǎi is only the 伯 of 大伯子, a word of its own; alone, and in 伯父, 老伯, "
                 "伯爵, it is bó"),
    ("於", "yú", "in most text 於 stands for 于 (yú); wū is the classical 於乎 and 於菟"),
    ("教", "jiāo", "alone 教 is mostly the verb 'to teach' (教他写字, 教我们); jiào stands in words "
                  "(教育, 宗教, 教师, 教室)"),
    ("儿", "er", "alone 儿 is nearly always the suffix of a word said with r (花儿, 一会儿), read "
                "light; ér, 'child', stands in words (儿子, 女儿, 儿童)"),
    ("呐", "ne", "alone 呐 is the sentence-final particle, a way of writing 呢; nà stands in 呐喊"),
    ("嗨", "hāi", "the interjection, as a greeting (嗨，你好) or a sigh"),
    ("車", "chē", "車 is the traditional form of 车, 'vehicle'; jū is only the chess piece"),
    ("蘋", "píng", "蘋 is the traditional form of 苹 (蘋果); pín is a water plant of old texts"),
    ("嚇", "xià", "嚇 is the traditional form of 吓, 'to frighten'; hè stands in 恐嚇"),
    ("鑰", "yào", "鑰 is the traditional form of 钥 (鑰匙); yuè is a literary reading"),
    ("里", "li", "alone 里 is nearly always the localizer after a noun (碗里, 水里), light; lǐ, the unit "
                "and 'inside', stands in words (公里, 十里, 里面, 里程, 邻里)"),
    ("什", "shí", "shén is the 什 of 什么, a word of its own; alone, 什 is mostly in names from "
                 "other languages (什切青, 布什) and in 什锦, 什物: shí"),
    ("茜茜公主", "xī xī gōng zhǔ", "Princess Sisi: 茜 is xī in names from other languages"),
    ("种姓", "zhǒng xìng", "caste: 种 is zhǒng, 'kind'; chóng is only the surname"),
    ("美的", "měi de", "in running text 美的 is 美 with the particle 的 (美的东西); měi dì is a firm's name"),
    ("穿着", "chuān zhe", "in running text 穿着 is mostly 'wearing' (他穿着大衣); chuān zhuó, 'attire', is rarer"),
    ("乐迷", "yuè mí", "a fan of music (音乐), yuè"),
    ("当天", "dàng tiān", "'the same day' (当天去当天回): 当 dàng, 'that very', as the Xiandai Hanyu Cidian reads it"),
    ("当晚", "dàng wǎn", "'the same evening': as 当天"),
    ("当夜", "dàng yè", "'the same night': as 当天"),
    # 行 as a line of text, as technical prose uses these words; xíng reads none of them.
    ("行尾", "háng wěi", "the end of a line"),
    ("首行", "shǒu háng", "the first line (首行缩进); the first voyage is 首航"),
    ("整行", "zhěng háng", "a whole line"),
    ("空行", "kòng háng", "a blank line; travel by air is rare in modern text"),
    ("多行", "duō háng", "several lines (多行文本); the saying 多行不义 is an entry of its own"),
]


def is_chinese(cp):
    """Ideographs of the unified and compatibility blocks, and 〇, the ideographic zero."""
    return (cp == 0x3007 or 0x3400 <= cp <= 0x4DBF or 0x4E00 <= cp <= 0x9FFF or 0xF900 <= cp <= 0xFAFF
            or 0x20000 <= cp < CODE_POINT_LIMIT)


class MissingData(Exception):
    """A source that the generator needs is not installed."""


def load_data(path):
    """({entry: ([toneful syllable per character], frequency)}, version) from @pinyin-pro/data."""
    complete, package = path / "json" / "complete.json", path / "package.json"
    if not complete.exists():
        raise MissingData(f"no {complete} (npm package @pinyin-pro/data; scripts/setup installs it)")
    version = json.loads(package.read_text(encoding="utf-8"))["version"]
    entries = {}
    for entry, (reading, frequency) in json.loads(complete.read_text(encoding="utf-8")).items():
        syllables = reading.split()
        if len(syllables) != len(entry) or not all(is_chinese(ord(c)) for c in entry):
            raise ValueError(f"{complete}: entry {entry!r} has reading {reading!r}")
        entries[entry] = (syllables, float(frequency))
    return entries, version


def first_unihan_reading(fields):
    """The first reading in the field order of tools/gen_gbk_index.py, as Unihan writes it."""
    for field in gen.FIELDS:
        for reading in fields.get(field, ()):
            if gen.toneless(reading):
                return reading
    return None


def single_readings(entries, gopinyin, unihan):
    """{code point: toneful reading} of every Chinese character that any source reads."""
    readings = {}
    for cp, fields in unihan.items():
        if is_chinese(cp):
            first = first_unihan_reading(fields)
            if first:
                readings[cp] = first
    for cp, values in gopinyin.items():
        if is_chinese(cp) and values and values[0]:
            readings[cp] = values[0]
    for entry, (syllables, _) in entries.items():
        if len(entry) == 1:
            readings[ord(entry)] = syllables[0]
    return readings


def every_reading(chars, readings, gopinyin, unihan):
    """{code point: [toneful readings, most common first]} for each character: kHanyuPinlu's
    readings by their count in its corpus, then the character's reading on its own, then
    go-pinyin's in its order, then Unihan's in the field order of tools/gen_gbk_index.py; each
    reading once."""
    result = {}
    for cp in chars:
        fields = unihan.get(cp, {})
        ordered = list(fields.get("kHanyuPinlu", ())) + [readings[cp]] + gopinyin.get(cp, [])
        ordered += [r for field in gen.FIELDS if field != "kHanyuPinlu" for r in fields.get(field, ())]
        seen, kept = set(), []
        for reading in ordered:
            key = gen_syllables.parse(reading)
            if key not in seen:
                seen.add(key)
                kept.append(reading)
        result[cp] = kept
    return result


def surname_table(readings):
    """[(characters, toneful readings)] of every surname of tools/surnames.py, each character read
    on its own unless the surname has a reading of its own."""
    own = {}
    for surname, reading, _ in surnames.READINGS:
        if len(reading.split()) != len(surname):
            raise ValueError(f"surname {surname!r}: {reading!r} is not one syllable per character")
        own[surname] = reading.split()
    table = []
    for surname in sorted(set(surnames.SINGLE) | set(surnames.COMPOUND)):
        if any(ord(c) not in readings for c in surname):
            raise ValueError(f"surname {surname!r} has a character without a reading")
        table.append((surname, own.get(surname, [readings[ord(c)] for c in surname])))
    return table


# The data writes 一 and 不 with the tones they take before the next syllable when read aloud
# (一个 yí gè, 一般 yì bān, 不对 bú duì) or light (想一想, 了不起). Dictionaries write each in
# its own tone, yī and bù, everywhere; the tone changes of reading aloud are the reader's work
# (--sandhi), made from the next syllable in the text.
OWN_TONE = {"一": "yī", "不": "bù"}


def singles_from_jieba(entries, jieba, readings):
    """Adds the frequency of the characters that jieba counts on their own and the data does not
    (不 above all: the data leaves it out); returns them."""
    added = []
    for word, (count, _) in jieba.items():
        if len(word) == 1 and word not in entries and ord(word) in readings:
            entries[word] = ([readings[ord(word)]], count * JIEBA_SCALE)
            added.append(word)
    return added


def written_tones(entries):
    """Gives 一 and 不 their own tones in every word of two or more characters; returns how many
    syllables changed."""
    changed = 0
    for entry, (syllables, frequency) in entries.items():
        if len(entry) < 2 or not any(c in OWN_TONE for c in entry):
            continue
        written = [OWN_TONE[c] if c in OWN_TONE and gen.toneless(s) == gen.toneless(OWN_TONE[c]) else s
                   for c, s in zip(entry, syllables)]
        changed += sum(1 for a, b in zip(syllables, written) if a != b)
        entries[entry] = (written, frequency)
    return changed


# A character on its own takes the reading that kHanyuPinlu counts most often in running text,
# when that reading differs from the data's only in tone (and is not the neutral tone, which
# kHanyuPinlu mostly counts inside words: 东西, 时候, 意思); characters whose own use alone is a
# particle or suffix read light are the exception. Toneless readings stay as the data gives
# them, so that no spelling changes this way.
LIGHT_ALONE = {
    "得": "the complement particle (跑得快, 说得好); dé 'to get' and děi 'must' stand mostly in "
          "words (得到, 获得, 取得)",
    "子": "the noun suffix (桌子, 本子), productive beyond the dictionary's words; zǐ stands in "
          "words (子女, 孔子, 电子)",
    "咧": "the sentence-final particle (好咧); liē stands in 咧嘴",
    "哩": "the sentence-final particle (好哩); lī stands in 哩哩啦啦",
    "啦": "the sentence-final particle (走啦); lā is the sound of 啦啦队",
    "嘍": "the sentence-final particle 喽 (好嘍); lóu stands in 嘍囉",
}
# Characters whose reading alone stays the data's although kHanyuPinlu counts another tone more
# often: the count comes from words, or from a reading the standard has since changed.
KEEP_ALONE = {
    "甚": "shén is the 甚 of 甚么, an old writing of 什么; alone 甚 is 'very' (欺人太甚), shèn",
    "漂": "piào stands in 漂亮; alone 漂 is 'to float', piāo",
    "脏": "zàng stands in words (心脏, 内脏); alone 脏 is 'dirty', zāng",
    "挣": "zhēng stands in 挣扎; alone 挣 is 'to earn' (挣钱), zhèng",
    "尽": "jǐn stands in words (尽管, 尽量, 尽快); alone 尽 is 'to exhaust, to do all one can', jìn",
    "盡": "盡 is only jìn; jǐn is written 儘",
    "兴": "xìng stands in words (高兴, 兴趣); alone 兴 is 'to rise, to prosper', xīng",
    "興": "as 兴",
    "量": "liàng stands in words (数量, 质量, 大量); alone 量 is mostly 'to measure' (量体温), liáng",
    "哄": "hōng stands in words (哄堂, 一哄而散); alone 哄 is 'to coax' (哄孩子), hǒng",
    "哮": "xiāo is the reading before the standard of 1985; now xiào",
    "啥": "the standard reading is shá",
    "框": "kuāng is the reading before the standard of 1985; now kuàng",
    "甸": "the standard reading is diàn",
    "绩": "jī is the reading before the standard of 1985; now jì",
    "績": "as 绩",
    "迹": "jī is the reading before the standard of 1985; now jì",
    "跡": "as 迹",
    "脊": "jí is the reading before the standard of 1985; now jǐ",
    "茸": "rōng is the reading before the standard of 1985; now róng",
}


# Words whose last syllable is said light in everyday standard Mandarin, as dictionaries mark it,
# where the data gives it a full tone: (word, reading, reason). Each reading holds for the word and,
# where the word is marked "+", for the longer words of the data that end with it (偷东西, 什么地方,
# 昨天晚上), except those in NEUTRAL_NOT_IN. Words whose light and full readings are two senses
# both common in running text are left as the data gives them (精神, 人家, 实在, 兄弟, 对头, 地道,
# 多少, 自在, 老子).
LIGHT_WORD = "the second syllable is light in everyday standard Mandarin"
NEUTRAL = [
    ("东西", "dōng xi", "+'thing', by far the commoner sense in running text; 'east and west' (东西方, "
                       "东西向, 东西南北, 各奔东西) stands in words of its own"),
    ("地方", "dì fang", "+'place'; 'local' (地方政府, 地方性, 地方官) stands in words of its own (LOCAL_WORDS)"),
    ("告诉", "gào su", "+" + LIGHT_WORD),
    ("知道", "zhī dao", "+" + LIGHT_WORD),
    ("还是", "hái shi", LIGHT_WORD),
    ("关系", "guān xi", LIGHT_WORD + "; compound terms (国际关系, 两国关系) keep the full tone"),
    ("位置", "wèi zhi", LIGHT_WORD + "; compound terms (地理位置) keep the full tone"),
    ("学生", "xué sheng", LIGHT_WORD + "; compounds (大学生, 留学生) keep the full tone"),
    ("晚上", "wǎn shang", "+" + LIGHT_WORD),
    ("早上", "zǎo shang", "+" + LIGHT_WORD),
    ("早晨", "zǎo chen", LIGHT_WORD),
    ("清楚", "qīng chu", "+" + LIGHT_WORD),
    ("名字", "míng zi", "+" + LIGHT_WORD),
    ("脑袋", "nǎo dai", "+" + LIGHT_WORD),
    ("口袋", "kǒu dai", "+" + LIGHT_WORD),
    ("厉害", "lì hai", LIGHT_WORD),
    ("主意", "zhǔ yi", "+" + LIGHT_WORD),
    ("生意", "shēng yi", "+'business', " + LIGHT_WORD + "; shēngyì, 'vitality', is rare"),
    ("运气", "yùn qi", "+'luck', " + LIGHT_WORD + "; yùnqì, of qigong, is rare"),
    ("本事", "běn shi", "+" + LIGHT_WORD),
    ("打算", "dǎ suan", "+" + LIGHT_WORD),
    ("打听", "dǎ ting", "+" + LIGHT_WORD),
    ("打扮", "dǎ ban", LIGHT_WORD),
    ("打发", "dǎ fa", LIGHT_WORD),
    ("打点", "dǎ dian", LIGHT_WORD),
    ("大方", "dà fang", "'generous', " + LIGHT_WORD + "; dàfāng, 'experts', stands in 贻笑大方"),
    ("大爷", "dà ye", LIGHT_WORD),
    ("帮手", "bāng shou", LIGHT_WORD),
    ("扁担", "biǎn dan", LIGHT_WORD),
    ("拨弄", "bō nong", LIGHT_WORD),
    ("差事", "chāi shi", LIGHT_WORD),
    ("提防", "dī fang", LIGHT_WORD),
    ("动静", "dòng jing", LIGHT_WORD),
    ("干事", "gàn shi", LIGHT_WORD),
    ("寡妇", "guǎ fu", LIGHT_WORD),
    ("和尚", "hé shang", LIGHT_WORD),
    ("胡琴", "hú qin", LIGHT_WORD),
    ("活泼", "huó po", LIGHT_WORD),
    ("脊梁", "jǐ liang", LIGHT_WORD),
    ("记号", "jì hao", LIGHT_WORD),
    ("架势", "jià shi", LIGHT_WORD),
    ("连累", "lián lei", LIGHT_WORD),
    ("麻利", "má li", LIGHT_WORD),
    ("门道", "mén dao", "'the knack', " + LIGHT_WORD),
    ("木匠", "mù jiang", LIGHT_WORD),
    ("石匠", "shí jiang", LIGHT_WORD),
    ("铁匠", "tiě jiang", LIGHT_WORD),
    ("难为", "nán wei", LIGHT_WORD),
    ("能耐", "néng nai", LIGHT_WORD),
    ("铺盖", "pū gai", LIGHT_WORD),
    ("晌午", "shǎng wu", LIGHT_WORD),
    ("首饰", "shǒu shi", LIGHT_WORD),
    ("舒坦", "shū tan", LIGHT_WORD),
    ("算计", "suàn ji", LIGHT_WORD),
    ("特务", "tè wu", "'spy', " + LIGHT_WORD),
    ("妥当", "tuǒ dang", LIGHT_WORD),
    ("唾沫", "tuò mo", LIGHT_WORD),
    ("挖苦", "wā ku", LIGHT_WORD),
    ("学问", "xué wen", LIGHT_WORD),
    ("烟筒", "yān tong", LIGHT_WORD),
    ("养活", "yǎng huo", LIGHT_WORD),
    ("眨巴", "zhǎ ba", LIGHT_WORD),
    ("丈人", "zhàng ren", LIGHT_WORD),
    ("字号", "zì hao", LIGHT_WORD),
    ("舅妈", "jiù ma", LIGHT_WORD),
    ("大人", "dà ren", "'grown-up', " + LIGHT_WORD),
    ("客人", "kè ren", LIGHT_WORD),
    ("男人", "nán ren", LIGHT_WORD),
    ("女人", "nǚ ren", LIGHT_WORD),
    ("痛快", "tòng kuai", LIGHT_WORD),
    ("上头", "shàng tou", "the suffix 头 of place words is light"),
    ("下头", "xià tou", "the suffix 头 of place words is light"),
]
NEUTRAL_NOT_IN = {"各奔东西", "横贯东西", "什伍东西", "天圆地方", "西藏地方", "悲观主意"}
# Verbs said twice for a short or casual action (看看, 想想, 试试): the second is light. Not 等等
# ('and so on'), 比比 (比比皆是), 摇摇 (摇摇欲坠), 数数 (shǔ shù, 'to count numbers').
REDUPLICATED_VERBS = "看想走试听说问找谈聊玩尝坐歇动摸帮笑读写练学查算洗逛转瞧擦抱拍闻猜讲劝跑唱"


def apply_neutral(entries):
    """Gives the words of NEUTRAL and the doubled verbs their light syllables; returns the doubled
    verbs that the data lacks, as [(word, reading)]."""
    for word, reading, _ in NEUTRAL:
        if word not in entries:
            raise ValueError(f"neutral-tone correction for {word!r}, which the data does not hold")
    by_suffix = {word: (reading.split(), reason.startswith("+")) for word, reading, reason in NEUTRAL}
    for entry, (syllables, frequency) in list(entries.items()):
        for word, (light, longer) in by_suffix.items():
            if entry == word or (longer and entry.endswith(word) and entry not in NEUTRAL_NOT_IN):
                entries[entry] = (syllables[:len(entry) - len(word)] + light, frequency)
    missing = []
    for verb in REDUPLICATED_VERBS:
        word = verb + verb
        if word in entries:
            syllables, frequency = entries[word]
            entries[word] = ([syllables[0], gen.toneless(syllables[0])], frequency)
        else:
            missing.append(word)
    return missing


# The localizers 上 and 里 right after a noun are light (桌子上, 会上, 家里, 心里): in the data's
# words whose jieba tag is a place word (s) or whose first part jieba tags a noun, and in the words
# localizer_words adds for the commoner nouns of two and three characters (服务器上, 记者会上, 湖面上;
# not after nouns that start with the particles 着 and 过, 着地, 过度, which would take them from the
# verb before: 盯着地上). Not where the word is no noun
# with a localizer: 马上 'at once', attributive terms (海上, 网上, 水上, 陆上, 冰上, 机上), verbs
# with a complement (关上, 站上), units and names (公里, 海里, 数里, 百里, 马里), 故里, 内里, 乡里.
LOCALIZER_NOT = {"马上", "海上", "网上", "世上", "天上", "楼上", "面上", "水上", "陆上", "关上", "站上",
                 "冰上", "机上", "公里", "故里", "海里", "数里", "马里", "百里", "乡里", "内里"}
LOCALIZER_ALSO = {"会上": "shàng", "夜里": "lǐ"}  # jieba tags them as times
LOCALIZER_NOUN_COUNT = 300  # nouns of two or three characters at least this common in jieba's counts


def localizers_light(entries, jieba):
    """Makes 上 and 里 after a noun light in the data's words; returns the changed words."""
    changed = []
    for entry, (syllables, frequency) in entries.items():
        if len(entry) < 2 or entry[-1] not in "上里" or entry in LOCALIZER_NOT:
            continue
        tag = jieba.get(entry, (0, ""))[1]
        first = jieba.get(entry[:-1], (0, ""))[1]
        if tag == "s" or first == "n" or entry in LOCALIZER_ALSO:
            if gen_syllables.parse(syllables[-1])[1] != gen_syllables.NEUTRAL:
                entries[entry] = (syllables[:-1] + [gen.toneless(syllables[-1])], frequency)
                changed.append(entry)
    return changed


def localizer_words(entries, jieba):
    """[(word, reading)] of 上 and 里 after each common noun of two or three characters that the
    data does not hold with them."""
    added = []
    for noun, (count, tag) in jieba.items():
        if (tag != "n" or len(noun) not in (2, 3) or count < LOCALIZER_NOUN_COUNT or noun not in entries
                or noun[0] in "着过"):
            continue
        for localizer, light in (("上", "shang"), ("里", "li")):
            if noun + localizer not in entries:
                added.append((noun + localizer, entries[noun][0] + [light]))
    return added


def load_jieba(path):
    """{word: (count, part-of-speech tag)} of jieba's dictionary."""
    if not path.exists():
        raise MissingData(f"no {path} (Debian package python3-jieba)")
    words = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        word, count, tag = line.split()
        words[word] = (int(count), tag)
    return words


# Words the data lacks, added so that a reading of the language holds where their characters meet:
# (word, reading, bonus, reason). An added word costs what the cheapest route through its
# characters costs without it, less its bonus, so that it wins where its characters would stand
# alone or in weaker words, and loses to a real word that takes one of its characters (这只 loses
# to 只是 in 这只是).
ADDED = [
    ("这只", "zhè zhī", 1, "只 after a demonstrative is the measure word (这只猫); 'only' in 这只是, 这只能 "
                          "goes with the words of 只"),
    ("那只", "nà zhī", 1, "as 这只"),
    ("哪只", "nǎ zhī", 1, "as 这只"),
    ("每只", "měi zhī", 1, "as 这只: each one (每只羊)"),
    ("某只", "mǒu zhī", 1, "as 这只"),
    ("只会", "zhǐ huì", 2, "'can only': 只 before a verb, stronger than 这只 (这只会让)"),
    ("只想", "zhǐ xiǎng", 2, "as 只会"),
    ("只需", "zhǐ xū", 2, "as 只会"),
    ("只剩", "zhǐ shèng", 2, "as 只会"),
    ("只在", "zhǐ zài", 2, "as 只会"),
    ("长得", "zhǎng de", 1, "'to look, to grow' (长得很高, 长得快): 长 before the complement 得 is zhǎng"),
    ("还钱", "huán qián", 1, "'to pay back': 还 before money is huán"),
    ("还书", "huán shū", 1, "'to return a book', huán"),
    ("茜茜", "xī xī", 1, "Sisi, a name from another language: 茜 is xī; alone 茜 is qiàn, in Chinese "
                        "given names and 茜草"),
    ("南茜", "nán xī", 1, "Nancy: as 茜茜"),
    ("凯茜", "kǎi xī", 1, "Cathy: as 茜茜"),
    ("露茜", "lù xī", 1, "Lucy: as 茜茜"),
    ("冒顿", "mò dú", 1, "the Xiongnu ruler, read the old way like 单于 chányú, 月氏 yuèzhī (which the data holds)"),
    ("多地", "duō dì", 1, "'many places' (多地出现降雨): 地 after 多 is no particle; 更多地, 越来越多地 go "
                         "with the words 更多, 越来越多"),
    ("更多地", "gèng duō de", 2, "'more' as an adverb (更多地关注): 地 the particle, stronger than 多地"),
    ("过多地", "guò duō de", 2, "as 更多地"),
    ("较多地", "jiào duō de", 2, "as 更多地"),
    ("越来越多地", "yuè lái yuè duō de", 2, "as 更多地"),
    ("一宿", "yī xiǔ", 1, "宿 counting nights after a numeral is xiǔ (住了一宿)"),
    ("两宿", "liǎng xiǔ", 1, "as 一宿"),
    ("三宿", "sān xiǔ", 1, "as 一宿"),
    ("几宿", "jǐ xiǔ", 1, "as 一宿"),
    ("半宿", "bàn xiǔ", 1, "as 一宿: half the night"),
    ("均为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("约为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("多为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("皆为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("仍为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("则为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("亦为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("乃为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("现为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("确为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("分别为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("依次为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("大多为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("主要为", None, 1, "为 'to be' after an adverb of written style (均为 'all are', 约为 'is about'): wéi"),
    ("中央和地方", "zhōng yāng hé dì fāng", 1, "central and local government: 地方 is dìfāng, 'local'"),
    ("中央与地方", "zhōng yāng yǔ dì fāng", 1, "as 中央和地方"),
]
# 地方 'local' before the names of public bodies and local things; 地方 alone is 'place' (NEUTRAL).
LOCAL_WORDS = "政府 财政 经济 特色 官员 领导 干部 政策 法规 立法 党委 部队 媒体 口音 小吃 风味 各级 债务 税收 当局 人大 企业 保护主义 文化 戏曲"


# 过 right after a verb is the aspect particle, said light (去过, 说过, 见过面, 担任过, 从未见过): 'have
# done' or 'done with'. Elsewhere it is guò: the verb 'to pass, to cross, to spend' (过马路, 过日子, 过年),
# a complement of direction or result after verbs of moving, turning, handing and getting through
# (走过, 穿过, 转过身, 接过, 熬过, 跳过), 'to exceed' (超过, 胜过) and 'a fault' (改过, 记过). The light
# reading is given after the verbs of one character listed here, after which 过 is hardly ever of
# those kinds, and after jieba's verbs of two characters counted ASPECT_VERB_COUNT times or more (担任过,
# 参加过, 经历过), in the data's words and in words added for the rest.
ASPECT_GUO_VERBS = ("说讲谈聊问答提听看见读写学教念唱画演拍做干办搞弄用吃喝吸抽戴住呆来去到上下出进有当"
                    "试想爱恨怕哭笑骂打玩练查找买卖租送给收寄发花赚输赢坐睡躺站死受遇碰犯吵闹帮救请求叫"
                    "管养洗修换变动停关烧煮炒尝闻摸亲梦生跟骑乘搭拜挂醉病疼伤恋")
ASPECT_VERB_COUNT = 300
# Verbs of two characters that take another verb after them, where 过 is mostly that verb, 'to pass, to
# spend' (可以过马路, 准备过年, 开始过上): not given the aspect reading.
ASPECT_GUO_NOT = {"可以", "能够", "应该", "应当", "需要", "必须", "愿意", "准备", "打算", "计划", "开始", "继续",
                  "决定", "希望", "喜欢", "习惯", "学会", "懂得", "争取", "努力", "试图", "企图", "渴望", "盼望",
                  "期待", "期望", "梦想", "想要", "可能", "不会", "不能", "不要", "不想", "只能", "只好", "不得不",
                  "就要", "将要", "正要", "快要", "还要", "也要", "都要", "不用", "无法", "难以", "得以", "敢于",
                  "善于", "乐于", "勇于", "急于", "忙于", "便于", "易于", "足以", "为了", "一起", "一同", "轮流"}
# 过 'too, excessively' before an adjective is guò and binds to it (要求过高, 用力过猛, 增长过快) more
# closely than the aspect particle to a verb of two characters before it. After a verb of one
# character, whose 过 binds more closely (bonus 2), the aspect particle wins before an adjective
# that goes on into a noun (见过大世面, 吃过大亏), 过 'too' before those of TOO_MOST, which say how
# much, how fast or how long (吃过多, 用过猛, 睡过久).
TOO_ADJECTIVES = "高低快慢多少大小猛急早晚长短重强弱深浅宽窄严松紧久密细热冷"
TOO_MOST = "多少快慢猛急早晚久"


def aspect_guo(entries, jieba, read):
    """The verbs of two characters above, and the words to add or to read anew, as [(word,
    syllables, bonus)]: the data's words that end in 过 after one of the verbs, 过 light; 过 after
    each verb that the data does not hold with it (bonus 2 after a verb of one character but 上
    and 下, 1 after one of two); and 过 'too' before each adjective (bonus 3 or 2)."""
    pairs = {w for w, (count, tag) in jieba.items() if len(w) == 2 and tag in ("v", "vn") and count >= ASPECT_VERB_COUNT
             and w not in ASPECT_GUO_NOT and w[-1] not in "过不得" and all(is_chinese(ord(c)) for c in w)}
    verbs = set(ASPECT_GUO_VERBS) | pairs
    def bonus(verb):  # 上 and 下 are localizers too, whose words after a noun must keep them (座位上过)
        return 2 if len(verb) == 1 and verb not in "上下" else 1

    additions = [(entry, (read(entry[:-1]) if entry[:-1] in verbs else syllables[:-1]) + ["guo"], bonus(entry[:-1]))
                 for entry, (syllables, _) in entries.items()
                 if len(entry) >= 2 and entry[-1] == "过" and (entry[-2] in ASPECT_GUO_VERBS or entry[-3:-1] in pairs)]
    additions += [(verb + "过", read(verb) + ["guo"], bonus(verb)) for verb in sorted(verbs) if verb + "过" not in entries]
    additions += [("过" + adjective, ["guò"] + read(adjective), 3 if adjective in TOO_MOST else 2)
                  for adjective in TOO_ADJECTIVES]
    return pairs, additions


# 为 after verbs of changing, naming, setting, dividing, choosing and regarding is wéi, 'to become, to
# be, as' (改为, 转换为, 设为, 选为, 尊为, 划分为, 命名为), as the data already reads 成为, 作为, 认为, 称为,
# 改为, 视为; 为 wèi, 'for' (为了, 为人民服务), does not stand right after these verbs. Verbs after which
# 为 may be 'for' are left out (提高为人民服务, 发展为社会, 并为其提供, 表示为其提供, 规定为保护): 表示为 'is
# written as' stays wèi with them. 调为 is tiáo, 'to adjust' (调整为), and 划为 huà, 'to designate'.
WEI_AFTER_VERBS = ("改 转 变 化 换 译 设 定 调 分 划 合 归 选 评 列 称 视 作 封 尊 奉 推 立 聘 升 降 置 赋 记 读 写 缩 "
                   "减 增 扩 拆 编 判 引 传 转换 转化 转变 改变 修改 更改 变更 设置 设定 调整 调节 定义 确定 "
                   "认定 界定 命名 翻译 解释 理解 表述 描述 形容 比喻 划分 区分 分割 拆分 切分 细分 分解 归纳 "
                   "归结 简化 简称 缩写 压缩 扩展 合并 整合 替换 评选 选举 推选 推举 任命 聘请 提拔 追认 追封 册封 "
                   "鉴定 判定 裁定 评定 核定 折算 折合 换算 改名 更名 改称 改编 改写 改造 改建 改制 重组 标记 标注 "
                   "指定 选定 赋值 初始化 重命名 取名 起名 尊称 演变 演化 进化 升级 降级 转型 晋升 上升 下降 成长 假设")
WEI_VERB_READING = {"调": "tiáo", "划": "huà"}
# 为 'to be' before these is wéi (不能为空, 结果为真, 以此为例, 以…为限, 以…为荣, 为宜): 为空 'is empty',
# 为零, 为真, 为假, 为正, 为负, 为例, 为限, 为荣, 为耻, 为宜, 为佳, 为妙, 为由, 为界; a real word still wins
# (为空气, 为真理, 为负责).
WEI_BEFORE = "空零真假正负例限荣耻宜佳妙由界"


def wei_words(entries, read):
    """[(word, syllables, bonus)] of 为 wéi after the verbs and before the words above."""
    additions = []
    for verb in WEI_AFTER_VERBS.split():
        syllables = [WEI_VERB_READING[verb]] if verb in WEI_VERB_READING else read(verb)
        additions.append((verb + "为", syllables + ["wéi"], 1))
    additions += [("为" + x, ["wéi"] + read(x), 1) for x in WEI_BEFORE]
    return additions


# 场 as the measure word of the course of an event is cháng: rain and snow, fire, illness, war,
# dreams, trouble (一场大雨, 一场大火, 一场病, 一场战争, 一场梦, 一场误会); of a show or a match it is
# chǎng (一场比赛, 一场演出, 一场电影), as the data reads 场 after numerals and demonstratives. This is
# the Xiandai Hanyu Cidian's choice and that of the 1985 table of standard readings (一场雨 cháng).
# Nouns whose 场 may be either (考试, 辩论, 较量, 游戏, 悲剧) are left out. After a verb or a relation,
# 一场 counts the course of things too (大哭一场, 白忙一场, 朋友一场): cháng.
CHANG_EVENTS = ("雨 大雨 暴雨 小雨 阵雨 雷雨 春雨 秋雨 冬雨 夜雨 透雨 及时雨 暴风雨 风雨 雪 大雪 暴雪 小雪 风雪 冰雹 "
                "大风 风暴 沙尘暴 寒潮 霜冻 洪水 大水 洪灾 水灾 旱灾 干旱 大旱 地震 灾难 灾害 浩劫 劫难 火 大火 火灾 "
                "瘟疫 疫情 病 大病 重病 疾病 感冒 重感冒 高烧 战争 战斗 大战 恶战 血战 激战 硬仗 仗 战役 革命 "
                "运动 斗争 冲突 争论 争吵 争执 纠纷 官司 风波 危机 变革 改革 噩梦 恶梦 梦 美梦 好梦 大梦 春梦 误会 "
                "虚惊 骗局 恋爱 考验 屠杀 大屠杀 车祸 事故 灾祸 祸")
CHANG_COUNTERS = "一两三几这那每整半"  # before 场 as the data holds them: 一场, 这场, ...
CHANG_AFTER = "哭 大哭 痛哭 闹 大闹 忙 白忙 干 大干 病 大病 醉 欢喜 空欢喜 虚惊 朋友 相识 夫妻 兄弟 姐妹 师徒 同学 同事"


def chang_words(entries, read):
    """[(word, syllables, bonus)] of 场 cháng before the nouns of events and after the verbs above."""
    additions = []
    for noun in CHANG_EVENTS.split():
        additions.append(("场" + noun, ["cháng"] + read(noun), 1))
        for counter in CHANG_COUNTERS:
            if counter + "场" in entries:
                additions.append((counter + "场" + noun, [entries[counter + "场"][0][0], "cháng"] + read(noun), 1))
    for word in CHANG_AFTER.split():
        additions.append((word + "一场", read(word) + ["yī", "cháng"], 1))
    return additions


# 数 shǔ is the verb 'to count' (数一数, 数到三, 数钱, 数不清), as the data reads 数着, 数数, 数不清;
# shù the noun 'number' (数字, 数据, 人数), which these words do not hold.
SHU_COUNT = [
    ("数到", "shǔ dào", "to count up to (数到三)"),
    ("数钱", "shǔ qián", "to count money"),
    ("数羊", "shǔ yáng", "to count sheep"),
    ("数清", "shǔ qīng", "to count all (数清人数)"),
    ("数清楚", "shǔ qīng chu", "as 数清; stronger than 清楚"),
    ("数了", "shǔ le", "counted (数了数, 数了又数, 数了一遍); the noun 数 does not take 了 (人数, 岁数 go with "
                     "their words)"),
    ("数过", "shǔ guo", "have counted (数过了)"),
    ("数了数", "shǔ le shǔ", "counted them over, as 看了看"),
    ("数了又数", "shǔ le yòu shǔ", "counted again and again, as 看了又看"),
    ("数过来", "shǔ guò lái", "to count them all (数不过来, 数得过来)"),
    ("数不完", "shǔ bù wán", "too many to count"),
    ("数出", "shǔ chū", "to count out (数出多少个); the data reads shù"),
    ("数出来", "shǔ chū lái", "as 数出; stronger than 出来"),
    ("数一下", "shǔ yī xià", "to count once; the data reads shù"),
]

# 得 děi 'must' after the adverbs 还, 就, 都, 也, 又 and 必须, before a verb (还得去, 就得走, 都得交): the
# data reads 总得 and 非得 so. 得 dé 'to get' goes with its words (得到, 得出, 得以, 得知), which win
# over these; before 了 it is dé too (都得了奖, 就得了 'that will do'). 还得起 'can pay back' is huán.
DEI_MUST = [
    ("还得", "hái děi"), ("就得", "jiù děi"), ("都得", "dōu děi"), ("也得", "yě děi"), ("又得", "yòu děi"),
    ("必须得", "bì xū děi"),
    ("还得了", "hái dé le"), ("就得了", "jiù dé le"), ("都得了", "dōu dé le"), ("也得了", "yě dé le"),
    ("又得了", "yòu dé le"), ("还得起", "huán de qǐ"),
]

def add_words(entries, additions, total, cheapen=()):
    """Adds each (word, syllables, bonus) that the data lacks, shortest first, at the cost of the
    cheapest route through its characters less the bonus; gives those it holds the reading, and
    those of them in cheapen that cost more than that route less the bonus that cost (the data
    holds many such patterns as rare entries, 设为, 当过, which would not bind). Returns the words
    added or made cheaper."""
    def piece_cost(piece):
        if piece in entries:
            frequency = entries[piece][1]
            return min(UNSEEN_CHAR_COST, cost(frequency, total)) if len(piece) == 1 else max(1, cost(frequency, total))
        return UNSEEN_CHAR_COST if len(piece) == 1 else None

    added = set()
    for word, syllables, bonus in sorted(additions, key=lambda a: len(a[0])):
        if len(syllables) != len(word):
            raise ValueError(f"added word {word!r}: {syllables} is not one syllable per character")
        if word in entries and word not in cheapen:
            entries[word] = (syllables, entries[word][1])
            continue
        best = [0] + [None] * len(word)
        for end in range(1, len(word) + 1):
            for start in range(end):
                if start == 0 and end == len(word):
                    continue  # the route through its parts, without the word itself
                piece = piece_cost(word[start:end])
                if piece is not None and best[start] is not None and (best[end] is None or best[start] + piece < best[end]):
                    best[end] = best[start] + piece
        word_cost = max(1, best[-1] - bonus)
        if word in entries:
            held = max(1, cost(entries[word][1], total))
            if held <= word_cost:
                entries[word] = (syllables, entries[word][1])
                continue
        entries[word] = (syllables, total * math.exp(-word_cost / COST_SCALE))
        added.add(word)
    return added


def load_pinlu(path):
    """{code point: [(toneful reading, count)]} of Unihan's kHanyuPinlu: how often each reading of
    a character occurs in the frequency corpus of modern Mandarin that the field counts."""
    opener = bz2.open if str(path).endswith(".bz2") else open
    counts = {}
    with opener(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            if "\tkHanyuPinlu\t" in line:
                code, _, value = line.rstrip("\n").split("\t", 2)
                counts[int(code[2:], 16)] = [(r, int(n)) for r, n in re.findall(r"(\S+?)\((\d+)\)", value)]
    return counts


def alone_from_pinlu(readings, pinlu):
    """Gives each character that kHanyuPinlu counts its most common reading where the rule above
    allows; returns [(character, before, after)]."""
    for char in list(LIGHT_ALONE) + list(KEEP_ALONE):
        if ord(char) not in pinlu:
            raise ValueError(f"{char} is not counted by kHanyuPinlu")
    changed = []
    for cp, counted in sorted(pinlu.items()):
        if cp not in readings or chr(cp) in KEEP_ALONE:
            continue
        ranked = sorted(counted, key=lambda rc: -rc[1])
        best = ranked[0][0]
        if len(ranked) > 1 and ranked[1][1] == ranked[0][1]:
            continue  # a tie: no reading is the most common
        have = readings[cp]
        if gen_syllables.parse(best) == gen_syllables.parse(have) or gen.toneless(best) != gen.toneless(have):
            continue
        if gen_syllables.parse(best)[1] == gen_syllables.NEUTRAL and chr(cp) not in LIGHT_ALONE:
            continue
        readings[cp] = best
        changed.append((chr(cp), have, best))
    return changed


def apply_corrections(entries, readings):
    for entry, reading, _ in CORRECTIONS:
        if entry not in entries and len(entry) > 1:
            raise ValueError(f"correction for {entry!r}, which the data does not hold")
        syllables = reading.split()
        if len(syllables) != len(entry):
            raise ValueError(f"correction {entry!r}: {reading!r} is not one syllable per character")
        if len(entry) == 1:
            readings[ord(entry)] = syllables[0]
        if entry in entries:
            entries[entry] = (syllables, entries[entry][1])


def cost(frequency, total):
    return min(MAX_COST, max(0, round(-math.log(frequency / total) * COST_SCALE)))


def build(entries, readings, all_readings, syllable_list, total, added):
    """The tables, as plain lists. total: the data's own sum of frequencies; added: the words
    added to the data, kept whatever they read."""
    syllable_of = syllable_list.of
    # Characters are numbered by how much text uses them, the commonest first, so that the
    # entries that reading touches most (theirs, their tables of second characters, the trie
    # nodes under them) lie together in memory and stay in cache.
    usage = {}
    for entry, (_, frequency) in entries.items():
        for c in set(entry):
            usage[ord(c)] = usage.get(ord(c), 0.0) + frequency
    chars = sorted(readings, key=lambda cp: (-usage.get(cp, 0.0), cp))
    index_of = {cp: i + 1 for i, cp in enumerate(chars)}  # 0: not a Chinese character with a reading
    char_cost = [0] + [UNSEEN_CHAR_COST] * len(chars)
    for entry, (_, frequency) in entries.items():
        if len(entry) == 1:
            char_cost[index_of[ord(entry)]] = min(UNSEEN_CHAR_COST, cost(frequency, total))
    char_reading = [0] + [syllable_of(readings[cp]) for cp in chars]

    words, plain_dropped = {}, 0
    for entry, (syllables_read, frequency) in entries.items():
        if len(entry) < 2:
            continue
        plain = all(syllable_of(readings[ord(c)]) == syllable_of(s) for c, s in zip(entry, syllables_read))
        if plain and cost(frequency, total) > PLAIN_WORD_MAX_COST and entry not in added:
            plain_dropped += 1
            continue
        # Cost 0 marks a node where no word ends.
        words[tuple(index_of[ord(c)] for c in entry)] = ([syllable_of(s) for s in syllables_read],
                                                         max(1, cost(frequency, total)))
    tables = dict(chars=chars, char_reading=char_reading, char_cost=char_cost,
                  words=len(words), plain_dropped=plain_dropped)
    tables["surnames"] = sorted(([index_of[ord(c)] for c in name] + [0] * (2 - len(name)),
                                 [syllable_of(r) for r in read] + [0] * (2 - len(name)))
                                for name, read in surname_table(readings))
    readings_start, reading_list = [0, 0], []
    for cp in chars:
        reading_list.extend(syllable_of(r) for r in all_readings[cp])
        readings_start.append(len(reading_list))
    tables.update(readings_start=readings_start, reading_list=reading_list)
    tables.update(build_trie(words, len(chars)))
    tables.update(build_char_blocks(index_of))
    return tables


def build_trie(words, char_count):
    """The words as a trie. Nodes 1..char_count are the characters themselves; the deeper nodes
    are numbered level by level and, within a level, by parent and then character, so that the
    children of node n are the nodes first_child[n] .. first_child[n + 1] - 1, sorted by
    character, and can be searched by halving."""
    prefixes = {key[:n] for key in words for n in range(2, len(key) + 1)}
    node_of = {(c,): c for c in range(1, char_count + 1)}
    node_char = list(range(char_count + 1))  # node 0 is unused
    child_count = [0] * (char_count + 1)
    depth = 2
    while True:
        level = sorted((node_of[p[:-1]], p[-1], p) for p in prefixes if len(p) == depth)
        if not level:
            break
        for parent, char, prefix in level:
            node_of[prefix] = len(node_char)
            node_char.append(char)
            child_count.append(0)
            child_count[parent] += 1
        depth += 1
    first_child = [char_count + 1]
    for count in child_count:
        first_child.append(first_child[-1] + count)
    node_cost = [0] * len(node_char)
    node_reading = [0] * len(node_char)
    reading = []
    for key, (syllables_read, word_cost) in sorted(words.items()):
        node = node_of[key]
        node_cost[node] = word_cost
        node_reading[node] = len(reading)
        reading.extend(syllables_read)
    return dict(node_char=node_char, first_child=first_child, node_cost=node_cost,
                node_reading=node_reading, reading=reading,
                second=second_slots(node_of, char_count, node_cost, first_child))


SECOND_HASH = 0x9E3779B1


def second_slots(node_of, char_count, node_cost, first_child):
    """The children of each character, found by the second character: for each first character
    with k children, an open-addressed table of the power of two at least 2k slots (linear
    probing from the slot of the second character's hash). A slot holds the second character (0:
    empty), the rank of its trie node among the first character's children, the cost of the
    two-character word (0: none ends there) and whether longer words go on from it: a
    two-character word is found without a step into the trie. Text
    reuses few characters most of the time, so their small tables stay in cache; a lookup takes
    a probe or two, where halving among the children of a common character takes ten."""
    children = [[] for _ in range(char_count + 1)]
    for key, node in node_of.items():
        if len(key) == 2:
            children[key[0]].append((key[1], node))
    starts, bits_of, slots = [0] * (char_count + 1), [0] * (char_count + 1), []
    for first in range(1, char_count + 1):
        kids = sorted(children[first])
        if not kids:
            continue
        bits = (2 * len(kids) - 1).bit_length()
        table = [(0, 0, 0, 0)] * (1 << bits)
        for rank, (second, node) in enumerate(kids):
            at = ((second * SECOND_HASH) & 0xFFFFFFFF) >> (32 - bits)
            while table[at][0]:
                at = (at + 1) & ((1 << bits) - 1)
            goes_on = 1 if first_child[node + 1] > first_child[node] else 0
            table[at] = (second, rank, node_cost[node], goes_on)
        starts[first], bits_of[first] = len(slots), bits
        slots.extend(table)
    return starts, bits_of, slots


def build_char_blocks(index_of):
    """Code point -> character number, in blocks of 256 code points; block 0 holds none."""
    blocks, block_of = [[0] * 256], []
    for high in range(CODE_POINT_LIMIT >> 8):
        block = [index_of.get((high << 8) | low, 0) for low in range(256)]
        if any(block):
            blocks.append(block)
            block_of.append(len(blocks) - 1)
        else:
            block_of.append(0)
    return dict(blocks=blocks, block_of=block_of)


def numbers(values, per_line=24):
    return gen_syllables.grouped([f"{v}," for v in values], per_line, separator="")


def render(tables, notes):
    out = ["// Generated by tools/gen_context_dictionary.py. Do not edit."]
    out += [("// " + line).rstrip() for line in notes.split("\n")]
    out += ['#include "ContextDictionary.h"', "", "namespace IMCode::Context {", ""]

    def array(kind, name, values, per_line=24):
        out.append(f"const {kind} {name}[{len(values)}] = {{")
        out.extend(numbers(values, per_line))
        out.extend(["};", ""])

    array("std::uint16_t", "CharBlockOf", tables["block_of"])
    out.append(f"const std::uint16_t CharBlocks[{len(tables['blocks'])}][256] = {{")
    for block in tables["blocks"]:
        out.append("  {")
        out.extend(numbers(block, 32))
        out.append("  },")
    out += ["};", ""]
    starts, bits, slots = tables["second"]
    first_child = tables["first_child"]
    out.append(f"const CharInfo Chars[{len(tables['char_reading'])}] = {{")
    rows = [f"{{{first_child[c]},{starts[c]},{tables['char_reading'][c]},{tables['char_cost'][c]},{bits[c]}}},"
            for c in range(len(tables["char_reading"]))]
    out += gen_syllables.grouped(rows, 8, separator="")
    out += ["};", ""]
    out.append(f"const SecondSlot SecondSlots[{len(slots)}] = {{")
    rows = [f"{{{a},{b},{c},{d}}}," for a, b, c, d in slots]
    out += gen_syllables.grouped(rows, 10, separator="")
    out += ["};", ""]
    # One record per node, so that a step through the trie touches one place in memory; the last
    # record only closes the children of the one before it.
    nodes = [(first_child[n], tables["node_reading"][n], tables["node_char"][n], tables["node_cost"][n])
             for n in range(len(tables["node_char"]))] + [(first_child[-1], 0, 0, 0)]
    out.append(f"const TrieNode Nodes[{len(nodes)}] = {{")
    rows = [f"{{{a},{b},{c},{d}}}," for a, b, c, d in nodes]
    out += gen_syllables.grouped(rows, 8, separator="")
    out += ["};", ""]
    array("std::uint16_t", "WordReading", tables["reading"])
    out.append(f"const Surname Surnames[{len(tables['surnames'])}] = {{")
    rows = [f"{{{{{a},{b}}},{{{c},{d}}}}}," for (a, b), (c, d) in tables["surnames"]]
    out += gen_syllables.grouped(rows, 8, separator="")
    out += ["};", f"const std::uint32_t SurnameCount = {len(tables['surnames'])};", ""]
    array("std::uint32_t", "ReadingsStart", tables["readings_start"], 16)
    array("std::uint16_t", "EveryReading", tables["reading_list"])
    out += ["}  // namespace IMCode::Context", ""]
    return "\n".join(out)


def wrap(text, width=96):
    lines, line = [], ""
    for word in text.split():
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    return "\n".join("  " + l for l in lines + [line])


NOTICES = """\
Sources and their licences:
  @pinyin-pro/data {data_version} (npm), json/complete.json: words, readings, frequencies.
    ISC licence, as its package.json declares (LICENSES/ISC-pinyin-pro-data.txt).
  go-pinyin {gopinyin_version} pinyin_dict.go: readings of single characters.
    Copyright (c) 2016 mozillazg, 闲耘. MIT licence (LICENSES/MIT-go-pinyin.txt).
  Unihan_Readings.txt, Unicode {unihan_version}: readings of the other ideographs.
    Copyright (c) 1991-2022 Unicode, Inc. Unicode licence (LICENSES/Unicode-data.txt).
  jieba (Debian python3-jieba), dict.txt: part-of-speech tags of {jieba_count} words, and the
    frequency of characters the data leaves out on their own ({singles}).
    Copyright (c) 2012-2017 Sun Junyi. MIT licence (LICENSES/MIT-jieba.txt).
Readings alone from kHanyuPinlu's counts (Unihan; the tone only):
{alone}
Corrections to the data, with their reasons:
{corrections}
Light syllables (the neutral tone), with their reasons:
{neutral}
  and, the second syllable being light in everyday standard Mandarin:
{light}
  the second of a doubled verb of {doubled};
  上 and 里 after a noun in {localized} words of the data, and in words of them after each noun of two
  or three characters that jieba counts {localizer_count} times or more;
  过, the aspect particle, after a verb (去过, 担任过): after {guo_single}
  and after {guo_pairs} verbs of two characters that jieba counts {aspect_count} times or more.
Words added, each costing the route through its parts less its bonus:
{added}
  地方 dìfāng 'local' before: {local}
Patterns of neighbouring words, added as words (or made as cheap where the data holds them rarely),
each costing the route through its parts less 1 (过 'too' 2, 得了 2), with their reasons in the
generator:
  过 guò 'too' before: {too}
  为 wéi 'to become, to be, as' after: {wei_after}
  为 wéi 'to be' before: {wei_before}
  场 cháng, the course of an event, before: {chang_events}
  and after: {chang_after}
{shu}
{dei}
  ({added_count} words added or made cheaper in all.)
{chars} characters, {words} words of two or more characters ({plain_dropped} rare ones that read as
their characters do left out), {nodes} trie nodes; readings are numbers of SyllableList.h."""


def generate(data=DEFAULT_DATA, gopinyin_path=gen.DEFAULT_GOPINYIN, unihan_path=gen.DEFAULT_UNIHAN,
             jieba_path=DEFAULT_JIEBA):
    for path, package in ((gopinyin_path, "golang-github-mozillazg-go-pinyin-dev"), (unihan_path, "unicode-data")):
        if not path.exists():
            raise MissingData(f"no {path} (Debian package {package})")
    entries, data_version = load_data(data)
    total = sum(frequency for _, frequency in entries.values())
    jieba = load_jieba(jieba_path)
    unihan = gen.load_unihan(unihan_path)
    gopinyin = gen_syllables.load_gopinyin(gopinyin_path)
    written_tones(entries)
    doubled = apply_neutral(entries)
    localized = localizers_light(entries, jieba)
    readings = single_readings(entries, gopinyin, unihan)
    alone_changed = alone_from_pinlu(readings, load_pinlu(unihan_path))
    apply_corrections(entries, readings)
    singles = singles_from_jieba(entries, jieba, readings)

    def read(text):
        return entries[text][0] if text in entries else [readings[ord(c)] for c in text]

    additions = [(word, reading.split() if reading else read(word[:-1]) + ["wéi"], bonus) for word, reading, bonus, _ in ADDED]
    additions += [(word, [readings[ord(word[0])], gen.toneless(readings[ord(word[0])])], 1) for word in doubled]
    additions += [("地方" + thing, ["dì", "fāng"] + read(thing), 1) for thing in LOCAL_WORDS.split()]
    additions += [(word, syllables, 1) for word, syllables in localizer_words(entries, jieba)]
    pattern_start = len(additions)

    def read_alone(text):  # as read, but a character by its reading alone (干 gàn, not the data's gān)
        return [readings[ord(text)]] if len(text) == 1 else read(text)

    aspect_pairs, guo_additions = aspect_guo(entries, jieba, read_alone)
    additions += guo_additions
    additions += wei_words(entries, read_alone)
    additions += chang_words(entries, read_alone)
    additions += [(word, reading.split(), 1) for word, reading, _ in SHU_COUNT]
    additions += [(word, reading.split(), 2 if word.endswith("了") or word == "还得起" else 1) for word, reading in DEI_MUST]
    patterns = {word for word, _, _ in additions[pattern_start:]}
    added = add_words(entries, additions, total, patterns)
    all_readings = every_reading(sorted(readings), readings, gopinyin, unihan)
    tables = build(entries, readings, all_readings, gen_syllables.load(data, gopinyin_path, unihan_path), total, added)
    light = [f"{w} {r}" for w, r, reason in NEUTRAL if reason.lstrip("+") == LIGHT_WORD]
    notes = NOTICES.format(
        data_version=data_version, gopinyin_version=gen.gopinyin_version(gopinyin_path),
        unihan_version=gen.unihan_version(unihan_path),
        jieba_count=len(jieba), singles=" ".join(singles),
        alone=wrap(" ".join(f"{c} {a}>{b}" for c, a, b in alone_changed)),
        corrections="\n".join(f"  {entry} {reading}: {reason}" for entry, reading, reason in CORRECTIONS),
        neutral="\n".join(f"  {w} {r}: {reason.lstrip('+')}{' (and longer words ending so)' if reason.startswith('+') else ''}"
                          for w, r, reason in NEUTRAL if reason.lstrip("+") != LIGHT_WORD),
        light=wrap(", ".join(light)), doubled=REDUPLICATED_VERBS,
        localized=len(localized), localizer_count=LOCALIZER_NOUN_COUNT,
        added="\n".join(f"  {w} {r or '… wéi'} (bonus {b}): {reason}" for w, r, b, reason in ADDED),
        local=LOCAL_WORDS, added_count=len(added),
        guo_single=wrap(" ".join(ASPECT_GUO_VERBS)).strip(), guo_pairs=len(aspect_pairs), aspect_count=ASPECT_VERB_COUNT,
        too=TOO_ADJECTIVES, wei_after=wrap(WEI_AFTER_VERBS).strip(), wei_before=WEI_BEFORE,
        chang_events=wrap(CHANG_EVENTS).strip(), chang_after=CHANG_AFTER,
        shu="\n".join(f"  {w} {r}: {reason}" for w, r, reason in SHU_COUNT),
        dei=wrap("得 děi 'must' after adverbs; 得了 dé: " + ", ".join(f"{w} {r}" for w, r in DEI_MUST)),
        chars=len(tables["chars"]), words=tables["words"], plain_dropped=tables["plain_dropped"],
        nodes=len(tables["node_char"]) - 1)
    return tables, notes


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--data", type=Path, default=DEFAULT_DATA, help="the @pinyin-pro/data package folder")
    parser.add_argument("--gopinyin", type=Path, default=gen.DEFAULT_GOPINYIN)
    parser.add_argument("--unihan", type=Path, default=gen.DEFAULT_UNIHAN)
    parser.add_argument("--jieba", type=Path, default=DEFAULT_JIEBA, help="jieba's dict.txt (Debian python3-jieba)")
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT)
    parser.add_argument("--check", type=Path, metavar="FILE", help="compare FILE with a fresh dictionary")
    args = parser.parse_args()
    try:
        tables, notes = generate(args.data, args.gopinyin, args.unihan, args.jieba)
    except (MissingData, gen_syllables.MissingData) as missing:
        print(f"gen_context_dictionary: {missing}", file=sys.stderr)
        return 77
    except (ValueError, KeyError, json.JSONDecodeError) as error:
        print(f"gen_context_dictionary: malformed source: {error}", file=sys.stderr)
        return 1
    text = render(tables, notes)
    if args.check:
        if args.check.read_text(encoding="utf-8") != text:
            print(f"{args.check} differs from what tools/gen_context_dictionary.py makes from the installed "
                  "sources: run it and commit the result", file=sys.stderr)
            return 1
        return 0
    args.output.write_text(text, encoding="utf-8")
    print("\n".join(notes.split("\n")[-2:]))
    print(f"wrote {args.output}: {len(text.encode()):,} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
