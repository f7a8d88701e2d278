#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (corpus/<target>/) from the texts below.

Run again after changing a text; the files are committed. Standard library only.
"""
import pathlib
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent

# MaxLength kinds of HanziToPinyinFuzz.cpp: how the header's argument becomes MaxLength.
SIGNED16, UP_TO_300, BEYOND_INPUT, NEAR_INT_MAX, NEAR_INT_MIN, NEAR_END, WINDOW, RAW = range(8)


def gbk(text):
    return text.encode("gbk")


def pinyin_seed(options, kind, argument, longer_by, source):
    return struct.pack("<IBHB", options & 0xFFFFFFFF, kind, argument & 0xFFFF, longer_by) + source


STRAY_LEADS = b"\xd6" + b"1" + gbk("中") + b"\xd6 " + b"\xb0" + b"\xd6"
OUTSIDE_TABLES = b"\x80a\x80" + b"\xff\x40" + b"\xff\xff" + b"\xd6\xff" + b"\xa2\xff" + b"\xa6\xff" + b"\xff"
SYMBOL_ROWS = gbk("。") + b"\xa6\xe0" + b"\xa2\xab" + b"\xa2\x50" + b"\xa3\x40" + b"\xa3\xff" + b"\xa1\x40"

PINYIN_SEEDS = {
    "chinese_punctuation": pinyin_seed(1, WINDOW, 0, 3, gbk("汉字转拼音，我爱北京天安门！行长了：“吕女”。\r\n佛给")),
    "chinese_first_letters": pinyin_seed(0, UP_TO_300, 11, 9, gbk("中华人民共和国成立了。")),
    "question_marks": pinyin_seed(3, WINDOW, 0, 0, gbk("中佛文，佛给？")),
    "full_width": pinyin_seed(5, SIGNED16, 40, 1, gbk("ＡＢＣ１２３，！＠ｘｙｚ　ａ")),
    "greek": pinyin_seed(3, RAW, 300, 2, gbk("ΑΒΓαβγΘθΩω")),
    "numbered_symbols": pinyin_seed(1, WINDOW, 0, 5, gbk("ⅰⅹ⒈⒛⑴⒇①⑩㈠㈩ⅠⅫ")),
    "stray_lead_bytes": pinyin_seed(5, SIGNED16, 3, 7, STRAY_LEADS),
    "bytes_80_and_ff": pinyin_seed(7, NEAR_END, 2, 1, OUTSIDE_TABLES),
    "symbol_rows": pinyin_seed(3, NEAR_INT_MAX, 0, 0, SYMBOL_ROWS),
    "mixed_lines_high_bits": pinyin_seed(0xFFFFFFF8 | 5, NEAR_END, 1, 4, gbk(" \t中\r\n文 abc, def!\r\n")),
    "negative_max_length": pinyin_seed(1, NEAR_INT_MIN, 5, 0, gbk("汉字")),
    "zero_max_length": pinyin_seed(1, SIGNED16, 0, 0, gbk("汉字")),
    "beyond_input": pinyin_seed(7, BEYOND_INPUT, 100, 255, gbk("a中b") + STRAY_LEADS),
    "empty_source": pinyin_seed(1, WINDOW, 0, 0, b""),
    # Longer than the routine's blocks and fast-path windows, with runs of odd length.
    "long_mixed": pinyin_seed(1, UP_TO_300, 255, 28,
                              (gbk("中佛 文x，") * 5 + gbk("\r\n12ＡΩ") + b"\xd6" + b"abc" * 11) * 40),
}

INVALID_UTF8 = (
    b"a\xe4\xb8"  # cut sequence
    + b"\xc0\x80\xc1\xbf\xe0\x80\x80\xf0\x80\x80\x80"  # overlongs
    + b"\xed\xa0\x80\xed\xbf\xbf"  # surrogates encoded in UTF-8
    + b"\xf4\x90\x80\x80\xf5\x80\xfe\xff"  # past U+10FFFF, bytes above F4
    + b"\x80\xbf"  # stray continuation bytes
    + "中".encode() + b"\xe4"  # cut at the end
)
# Tag characters (U+E0000..U+E007F) are what the platform's converter once dropped silently.
OUTSIDE_GBK = "汉😀字\U00020000转\u0e01€\x00z\U000E0001\U000E007F".encode()


def utf16le(text):
    return text.encode("utf-16-le", "surrogatepass")


# Routine byte of GbkTextFuzz.cpp: 0 FromUtf8, 1 FromUtf16, 2 ToUtf8, 3 HanziToPinyinUtf8.
GBK_TEXT_SEEDS = {
    "utf8_chinese_punctuation": bytes([0, 128]) + "汉字转拼音，我爱北京天安门！“ＡＢＣ” ΑΒΓ ①⑴Ⅻ\r\n".encode(),
    "utf8_invalid": bytes([0, 40]) + INVALID_UTF8,
    "utf8_outside_gbk": bytes([0, 200]) + OUTSIDE_GBK,
    "utf8_long_ascii_runs": bytes([0, 100]) + ("abcdefghijklmnopqrstuvwxyz中" * 6).encode(),
    "utf16_chinese": bytes([1, 128]) + utf16le("汉字转拼音，ＡＢＣ😀\U00020000\x00"),
    "utf16_lone_surrogates": bytes([1, 60]) + utf16le("a\ud800b\udc00中\udbff") + b"\x00\xd8",
    "gbk_text": bytes([2, 128]) + gbk("汉字转拼音，ΑΒΓ①ＡＢＣ\r\n") + b"\x80",
    "gbk_bad": bytes([2, 30]) + b"\x81\x30\xa2\xab\xa1\x40\x80\xff\xff\x40\xd6\x7f\xd6\xd0\xd6",
    # Unassigned pairs: one "?" each, their trail byte no letter of its own.
    "gbk_unassigned_pairs": bytes([2, 90]) + b"\xfe\x50a\xaa\xa1\xa2\xab\xd6\xd0",
    "utf16_tag_characters": bytes([1, 10]) + utf16le("中\U000E0001a\U000E007F"),
    "pinyin_utf8": bytes([3, 5, 1]) + "汉字转拼音，佛给ＡＢＣ ΑΒ ① a中b".encode(),
    "pinyin_utf8_keep_symbols": bytes([3, 16, 7, 255]) + "中\r\n文，“引号”€ ".encode() + INVALID_UTF8,
    "pinyin_utf8_short_cut": bytes([3, 200, 1, 4]) + ("中文" * 20).encode() + OUTSIDE_GBK,
}


# InContextFuzz.cpp: encoding and options (bit 0: GBK; bits 1..: options), length limit
# (255: none), piece size; then the text.
def context_seed(gbk_text, options, limit, piece, text):
    return bytes([options << 1 | gbk_text, limit, piece]) + text


POLYPHONES = "重庆银行的行长给我音乐长大了，长度调用命令行粘贴重新。睡觉觉得还是了解"
LONG_RUN = "我们银行行长重新调整了长度" * 40  # one run past the window: read a window at a time
CONTEXT_SEEDS = {
    "utf8_polyphones": context_seed(0, 1, 255, 7, POLYPHONES.encode()),
    "utf8_initials_question_marks": context_seed(0, 2, 255, 3, (POLYPHONES + "佛给𠮷䶮㐀〇😀").encode()),
    "utf8_keep_symbols_cut": context_seed(0, 7, 20, 5, ("行长: “张三”€ " + POLYPHONES).encode() + INVALID_UTF8),
    "utf8_long_run": context_seed(0, 1, 255, 60, LONG_RUN.encode()),
    "utf8_high_option_bits": context_seed(0, 0x7D, 9, 1, (POLYPHONES + "\r\n\x00ab").encode()),
    "gbk_polyphones": context_seed(1, 1, 255, 4, gbk(POLYPHONES)),
    "gbk_stray_bytes": context_seed(1, 7, 255, 2, STRAY_LEADS + gbk("银行") + OUTSIDE_TABLES + gbk("行长") + b"\xd6"),
    "gbk_long_run": context_seed(1, 3, 100, 33, gbk(LONG_RUN)),
}


def write(target, seeds):
    folder = HERE / "corpus" / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    write("hanzi_to_pinyin", PINYIN_SEEDS)
    write("gbk_text", GBK_TEXT_SEEDS)
    write("in_context", CONTEXT_SEEDS)
