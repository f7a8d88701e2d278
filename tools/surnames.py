"""Chinese surnames for reading personal names (hanzi2pinyin --names), read by
tools/gen_context_dictionary.py.

A name starts with its surname; a compound surname is tried before a single one. The surnames
below are the common ones of today and the compound ones of the old lists of surnames; a surname
reads as its characters read on their own, unless READINGS says otherwise, each with its reason.
Written here by hand from common knowledge of Chinese names; no program's output.
"""

# Single surnames, most common first (the common ones of today's population, then others that a
# reader meets in history and fiction).
SINGLE = (
    "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈"
    "姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤"
    "常温康施文牛樊葛邢安齐易乔伍庞颜倪庄聂章鲁岳翟殷詹申欧耿关兰焦俞左柳甘祝包宁尚符舒阮柯纪梅童凌毕单季"
    "裴霍涂成苗谷盛曲翁冉骆蓝路游辛靳管柴蒙鲍华喻祁蒲房滕屈饶解牟艾尤阳时穆农司卓古吉缪简车项连芦麦褚娄"
    "窦戚岑景党宫费卜冷晏席卫米柏宗瞿桂全佟应臧闵苟邬边卞姬师和仇栾隋商刁沙荣巫寇桑郎甄丛仲虞敖巩明佘池"
    "查麻苑迟邝官封谈匡鞠惠荆乐冀郁胥南班储原栗燕楚鄢劳谌奚皮粟冼蔺楼盘满闻位厉伊仝区郜海阚花权强帅屠"
    "豆朴盖练廉禹井祖漆巴丰支卿国狄平计索宣晋相初门云容敬来扈晁芮都普阙浦戈伏鹿薄邸雍辜羊阿乌母裘亓修邰"
    "赫杭况那宿鲜印逯隆茹诸战慕危玉银亢嵇公哈湛宾戎勾茅利於呼居揭干但尉冶斯元束檀衣信展阴昝智幸奉植衡富"
    "尧闭由滑召种繁员便秘过隗蕃厍炅眭能谯粘贲乜禚逄郇莘焉折洗朝"
    "傅洪萧阎鄂冒钮郦芈竺糜铁庹蔚句訾佴"
)

# Compound surnames.
COMPOUND = (
    "欧阳", "司马", "上官", "诸葛", "东方", "皇甫", "尉迟", "万俟", "公孙", "长孙", "慕容", "司徒", "夏侯", "令狐",
    "宇文", "轩辕", "端木", "独孤", "南宫", "西门", "申屠", "公冶", "太史", "淳于", "单于", "呼延", "澹台", "濮阳",
    "钟离", "宗政", "百里", "东郭", "闻人", "赫连", "拓跋", "司空", "闾丘", "子车", "亓官", "司寇", "巫马", "公西",
    "颛孙", "壤驷", "公良", "漆雕", "乐正", "宰父", "谷梁", "段干", "公羊", "梁丘", "左丘", "东门", "第五", "鲜于",
)

# Surnames that do not read as their characters do on their own: (surname, reading, reason).
READINGS = (
    ("单", "shàn", "as a surname shàn; dān is 'single'"),
    ("曾", "zēng", "as a surname zēng; céng is 'once'"),
    ("解", "xiè", "as a surname xiè; jiě is 'to untie'"),
    ("仇", "qiú", "as a surname qiú; chóu is 'hatred'"),
    ("朴", "piáo", "the Korean surname; pǔ is 'plain'"),
    ("区", "ōu", "as a surname ōu; qū is 'district'"),
    ("查", "zhā", "as a surname zhā; chá is 'to check'"),
    ("盖", "gě", "as a surname gě; gài is 'lid'"),
    ("乐", "yuè", "the surname of 乐毅 is yuè; lè is 'glad'"),
    ("种", "chóng", "as a surname chóng; zhǒng is 'kind'"),
    ("繁", "pó", "as a surname pó; fán is 'many'"),
    ("翟", "zhái", "as a surname zhái; dí is a pheasant's tail feathers"),
    ("缪", "miào", "as a surname miào; móu and miù are other words"),
    ("覃", "qín", "as a surname qín (also tán in a few families)"),
    ("员", "yùn", "as a surname yùn; yuán is 'member'"),
    ("便", "pián", "as a surname pián; biàn is 'convenient'"),
    ("秘", "bì", "as a surname bì; mì is 'secret'"),
    ("召", "shào", "as a surname shào; zhào is 'to summon'"),
    ("纪", "jǐ", "as a surname jǐ; jì is 'record'"),
    ("华", "huà", "as a surname huà; huá is 'splendid'"),
    ("任", "rén", "as a surname rén; rèn is 'to appoint'"),
    ("燕", "yān", "as a surname yān (the old state); yàn is 'swallow'"),
    ("宁", "nìng", "as a surname nìng; níng is 'peaceful'"),
    ("薄", "bó", "as a surname bó; báo is 'thin'"),
    ("柏", "bǎi", "as a surname bǎi; bó is in 柏林"),
    ("过", "guō", "as a surname guō; guò is 'to pass'"),
    ("那", "nā", "as a surname nā; nà is 'that'"),
    ("隗", "wěi", "as a surname wěi; kuí is the old state"),
    ("蕃", "pí", "as a surname pí; fān is 'foreign'"),
    ("炅", "guì", "as a surname guì; jiǒng is 'bright'"),
    ("能", "nài", "as a surname nài; néng is 'can'"),
    ("都", "dū", "as a surname dū; dōu is 'all'"),
    ("谌", "chén", "as a surname chén; shèn is 'truly'"),
    ("粘", "nián", "as a surname nián; zhān is 'to stick'"),
    ("贲", "bēn", "as a surname bēn; bì is 'bright'"),
    ("乜", "niè", "as a surname niè; miē is 'to squint'"),
    ("相", "xiàng", "as a surname xiàng; xiāng is 'each other'"),
    ("曲", "qū", "as a surname qū; qǔ is 'song'"),
    ("郇", "huán", "as a surname huán; xún is the old state"),
    ("莘", "shēn", "as a surname shēn; xīn is in 莘庄"),
    ("折", "shé", "as a surname shé; zhé is 'to fold'"),
    ("洗", "xiǎn", "as a surname xiǎn; xǐ is 'to wash'"),
    ("朝", "cháo", "as a surname cháo; zhāo is 'morning'"),
    ("应", "yīng", "as a surname yīng; yìng is 'to answer'"),
    ("尉", "wèi", "the single surname; in 尉迟 it is yù"),
    ("哈", "hǎ", "as a surname hǎ; hā is 'to breathe out'"),
    ("蔚", "yù", "as a surname yù; wèi is 'luxuriant' (蔚蓝)"),
    ("句", "gōu", "as a surname gōu; jù is 'sentence'"),
    ("訾", "zī", "as a surname zī; zǐ is 'to slander'"),
    ("佴", "nài", "as a surname nài; èr is 'second'"),
    ("尉迟", "yù chí", "the compound surname: 尉 is yù in it"),
    ("万俟", "mò qí", "the compound surname: 万 is mò and 俟 qí in it"),
    ("长孙", "zhǎng sūn", "the compound surname: 长 is zhǎng, 'eldest', in it"),
    ("单于", "chán yú", "the title and compound surname: 单 is chán in it"),
    ("澹台", "tán tái", "the compound surname: 澹 is tán in it"),
    ("令狐", "líng hú", "the compound surname: 令 is líng in it"),
    ("乐正", "yuè zhèng", "the compound surname: 乐 is yuè in it"),
)
