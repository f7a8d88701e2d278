// Draws the window's pictures into a resource directory: the 619 x 93 banner (JPEG), the icon
// MAINICON (.ico: 48, 32 and 16 pixels, each at 4, 8 and 32 bits per pixel) and the skin's
// scroll-bar arrows (PNG). Usage: make_pictures RES_DIR   (run by tools/make_pictures.sh)
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Every text in the banner and the icon is drawn in this face; main stops with status 1 before
// drawing anything if the face does not match exactly, so no substitute face ends up in the
// pictures.
const QString ChineseFace = QStringLiteral("WenQuanYi Zen Hei");

// Paints the banner in layers, each over the last: the sky gradient, the white glow fading out
// over a 260 px radius, three faint arcs, the tile with 拼, the shadowed brand, the tagline, and
// the version right-aligned in the box from x 440 to 590.
QImage DrawBanner() {
  QImage banner(619, 93, QImage::Format_RGB32);
  QPainter p(&banner);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 619, 0);
  sky.setColorAt(0, QColor("#12305a"));
  sky.setColorAt(0.6, QColor("#245a9a"));
  sky.setColorAt(1, QColor("#3b7cc4"));
  p.fillRect(banner.rect(), sky);
  // Soft light over the right half, so the brand stands on a calm field.
  QRadialGradient glow(470, 10, 260);
  glow.setColorAt(0, QColor(255, 255, 255, 70));
  glow.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(banner.rect(), glow);
  p.setPen(QPen(QColor(255, 255, 255, 40), 2));
  // Arc angles are in sixteenths of a degree, so each arc starts at 30° and spans 120°; each step
  // moves the arc 40 px right and 10 px up (i = 2 gives 380, 20).
  for (int i = 0; i < 3; ++i) p.drawArc(300 + 40 * i, 40 - 10 * i, 420, 160, 30 * 16, 120 * 16);

  // The mark: a rounded tile with the character 拼.
  QRectF tile(18, 15, 63, 63);
  QLinearGradient tileFill(tile.topLeft(), tile.bottomLeft());
  tileFill.setColorAt(0, QColor("#ffffff"));
  tileFill.setColorAt(1, QColor("#d7e6f7"));
  p.setPen(QPen(QColor("#0d2547"), 1.5));
  p.setBrush(tileFill);
  p.drawRoundedRect(tile, 12, 12);
  QFont mark(ChineseFace);
  mark.setPixelSize(44);
  p.setFont(mark);
  p.setPen(QColor("#1f4d87"));
  p.drawText(tile, Qt::AlignCenter, QStringLiteral("拼"));

  QFont brand(ChineseFace);
  brand.setPixelSize(42);
  brand.setBold(true);
  brand.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  p.setFont(brand);
  // The translucent black copy is drawn first, 2 px right of and below the white text, so it shows
  // as a shadow under it.
  p.setPen(QColor(0, 0, 0, 90));
  p.drawText(QPointF(100, 53), QStringLiteral("Tolvia"));
  p.setPen(QColor("#ffffff"));
  p.drawText(QPointF(98, 51), QStringLiteral("Tolvia"));

  QFont line(ChineseFace);
  line.setPixelSize(17);
  p.setFont(line);
  p.setPen(QColor("#cfe3ff"));
  p.drawText(QPointF(101, 78), QStringLiteral("汉字转拼音   han zi zhuan pin yin"));

  QFont version(ChineseFace);
  version.setPixelSize(13);
  p.setFont(version);
  p.setPen(QColor(255, 255, 255, 170));
  p.drawText(QRectF(440, 64, 150, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1.0"));
  return banner;
}

// The background starts fully transparent, so the corners outside the rounded tile keep alpha 0
// and become masked pixels in IconImage; the tile is inset half a pixel so its 1 px pen falls on
// whole pixels.
QImage DrawIcon(int size) {
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  QRectF tile(0.5, 0.5, s - 1, s - 1);
  QLinearGradient fill(0, 0, 0, s);
  fill.setColorAt(0, QColor("#4f8ad4"));
  fill.setColorAt(1, QColor("#1f4d87"));
  p.setPen(QPen(QColor("#12305a"), 1));
  p.setBrush(fill);
  p.drawRoundedRect(tile, s * 0.2, s * 0.2);
  QFont mark(ChineseFace);
  mark.setPixelSize(int(s * 0.72));
  p.setFont(mark);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("拼"));
  return icon;
}

// The most frequent colours (alpha ignored, transparent pixels left out), to at most `count`.
std::vector<QRgb> PopularColours(const QImage& image, std::size_t count) {
  // Colours are keyed in a std::map, so the later sort sees them in a fixed order; for example, a
  // red of 0x3C is counted as 0x38.
  std::map<QRgb, int> seen;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      QRgb c = image.pixel(x, y);
      if (qAlpha(c) < 128) continue;
      // Colours are counted at 4 bits a channel, so near shades share one entry.
      seen[qRgb((qRed(c) & 0xF0) | 0x08, (qGreen(c) & 0xF0) | 0x08, (qBlue(c) & 0xF0) | 0x08)]++;
    }
  std::vector<std::pair<int, QRgb>> ranked;
  for (auto [colour, n] : seen) ranked.push_back({n, colour});
  // Highest count first, and ties are broken by the lower colour value, so the palette comes out
  // the same on every run.
  std::sort(ranked.begin(), ranked.end(), [](auto a, auto b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  std::vector<QRgb> palette;
  for (std::size_t i = 0; i < ranked.size() && palette.size() < count; ++i) palette.push_back(ranked[i].second);
  return palette;
}

// Finds the palette entry with the least weighted squared distance (red ×3, green ×4, blue ×2);
// the first of equal distances wins, and an empty palette gives 0.
int Nearest(const std::vector<QRgb>& palette, QRgb c) {
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]), db = qBlue(c) - qBlue(palette[i]);
    long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
    if (bestDistance < 0 || d < bestDistance) best = int(i), bestDistance = d;
  }
  return best;
}

// Little-endian, as the icon format needs: PutU32 of 40 appends 28 00 00 00.
void PutU16(QByteArray& out, unsigned v) {
  out.append(char(v & 0xFF));
  out.append(char((v >> 8) & 0xFF));
}
void PutU32(QByteArray& out, unsigned v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// One icon image in the icon file's own form: a bitmap header of double height, the palette,
// the colour rows bottom-up, then the one-bit transparency mask.
QByteArray IconImage(const QImage& image, int bits) {
  // The image is taken as square: its width stands for the height too.
  const int size = image.width();
  std::vector<QRgb> palette;
  if (bits < 32) {
    // Index 0 stays black: it is what the transparent pixels hold under their mask.
    palette = PopularColours(image, (1u << bits) - 1);
    palette.insert(palette.begin(), qRgb(0, 0, 0));
    palette.resize(std::size_t(1) << bits, qRgb(0, 0, 0));
  }
  // Rows are padded to 4 bytes: at size 48, a 4-bit colour row is 24 bytes and a mask row is 8
  // bytes.
  const int colourStride = ((size * bits + 31) / 32) * 4;
  const int maskStride = ((size + 31) / 32) * 4;
  QByteArray out;
  // A 40-byte bitmap header with the height doubled to cover the colour rows and the mask rows, no
  // compression, and zero resolution.
  PutU32(out, 40);
  PutU32(out, size);
  PutU32(out, size * 2);
  PutU16(out, 1);
  PutU16(out, bits);
  PutU32(out, 0);
  // The byte count of both planes: 48 px at 4 bits gives (24 + 8) × 48 = 1536.
  PutU32(out, (colourStride + maskStride) * size);
  PutU32(out, 0);
  PutU32(out, 0);
  // 16 or 256 palette entries follow the header; 32-bit images have none.
  PutU32(out, bits < 32 ? 1u << bits : 0);
  PutU32(out, 0);
  // Palette entries are blue, green, red, then a zero byte.
  for (QRgb c : palette) {
    out.append(char(qBlue(c)));
    out.append(char(qGreen(c)));
    out.append(char(qRed(c)));
    out.append(char(0));
  }
  for (int y = size - 1; y >= 0; --y) {
    QByteArray row(colourStride, 0);
    for (int x = 0; x < size; ++x) {
      QRgb c = image.pixel(x, y);
      if (bits == 32) {
        row[x * 4] = char(qBlue(c));
        row[x * 4 + 1] = char(qGreen(c));
        row[x * 4 + 2] = char(qRed(c));
        row[x * 4 + 3] = char(qAlpha(c));
        continue;
      }
      // Palette images have no partial transparency: edge pixels are blended onto white.
      const int a = qAlpha(c);
      // A skipped pixel keeps index 0 (black), and the mask below marks it transparent.
      if (a < 128) continue;
      // With alpha 128, a black pixel becomes (0 + 255 × 127) / 255 = 127 in each channel, a mid
      // grey.
      QRgb over = qRgb((qRed(c) * a + 255 * (255 - a)) / 255, (qGreen(c) * a + 255 * (255 - a)) / 255,
                       (qBlue(c) * a + 255 * (255 - a)) / 255);
      int index = Nearest(palette, over);
      // Index 0 is kept for transparent pixels, so an opaque colour that lands on it is matched
      // again among the other entries, shifted back by one.
      if (index == 0 && over != qRgb(0, 0, 0)) index = Nearest(std::vector<QRgb>(palette.begin() + 1, palette.end()), over) + 1;
      if (bits == 8) {
        row[x] = char(index);
      } else {
        // At 4 bits, even columns take the high nibble and odd ones the low nibble: x = 3 goes
        // into the low half of byte 1.
        row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
      }
    }
    out.append(row);
  }
  // A set mask bit means transparent, with the leftmost pixel in the top bit: x = 9 sets 0x40 of
  // byte 1.
  for (int y = size - 1; y >= 0; --y) {
    QByteArray row(maskStride, 0);
    for (int x = 0; x < size; ++x)
      if (qAlpha(image.pixel(x, y)) < 128) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
    out.append(row);
  }
  return out;
}

// Builds the .ico: a 6-byte header (reserved 0, type 1, count 9), one 16-byte entry per image,
// then the images in the same order, so the first image starts at byte 6 + 16 × 9 = 150.
QByteArray IconFile() {
  struct Entry {
    int size, bits;
    QByteArray data;
  };
  std::vector<Entry> entries;
  for (int size : {48, 32, 16}) {
    const QImage image = DrawIcon(size);
    for (int bits : {4, 8, 32}) entries.push_back({size, bits, IconImage(image, bits)});
  }
  QByteArray out;
  PutU16(out, 0);
  PutU16(out, 1);
  PutU16(out, unsigned(entries.size()));
  unsigned offset = 6 + 16 * unsigned(entries.size());
  for (const Entry& e : entries) {
    out.append(char(e.size));
    out.append(char(e.size));
    // The colour count byte is 16 for 4-bit images and 0 for 8-bit and 32-bit ones.
    out.append(char(e.bits == 4 ? 16 : 0));
    out.append(char(0));
    PutU16(out, 1);
    PutU16(out, e.bits);
    PutU32(out, unsigned(e.data.size()));
    PutU32(out, offset);
    offset += unsigned(e.data.size());
  }
  // Appended in the order of the entries, so each stored offset points at its own image.
  for (const Entry& e : entries) out.append(e.data);
  return out;
}

// A filled 9 × 9 triangle on a transparent background; any direction other than up, down or left
// draws the right-pointing arrow.
QImage DrawArrow(Qt::ArrowType direction) {
  QImage arrow(9, 9, QImage::Format_ARGB32);
  arrow.fill(Qt::transparent);
  QPainter p(&arrow);
  p.setRenderHint(QPainter::Antialiasing);
  QPolygonF shape;
  switch (direction) {
    case Qt::UpArrow: shape << QPointF(0.5, 6.5) << QPointF(8.5, 6.5) << QPointF(4.5, 2); break;
    case Qt::DownArrow: shape << QPointF(0.5, 2.5) << QPointF(8.5, 2.5) << QPointF(4.5, 7); break;
    case Qt::LeftArrow: shape << QPointF(6.5, 0.5) << QPointF(6.5, 8.5) << QPointF(2, 4.5); break;
    default: shape << QPointF(2.5, 0.5) << QPointF(2.5, 8.5) << QPointF(7, 4.5); break;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#1f4d87"));
  p.drawPolygon(shape);
  return arrow;
}

// Fails on an open error and on a short write alike, and names the path on stderr.
bool Write(const QString& path, const QByteArray& data) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
    std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// A quality of -1 leaves Qt's default for the format.
bool Save(const QImage& image, const QString& path, const char* format, int quality = -1) {
  if (!image.save(path, format, quality)) {
    std::fprintf(stderr, "make_pictures: cannot write %s as %s\n", qPrintable(path), format);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The application object is created before any QFont or QPainter text is used.
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures RES_DIR\n");
    return 2;
  }
  const QDir res(QString::fromLocal8Bit(argv[1]));
  // mkpath also succeeds when skin already exists, so the tool can be run again over the same
  // directory.
  if (!res.exists() || !res.mkpath(QStringLiteral("skin"))) {
    std::fprintf(stderr, "make_pictures: %s is not a directory\n", argv[1]);
    return 2;
  }
  if (!QFont(ChineseFace).exactMatch()) {
    std::fprintf(stderr, "make_pictures: the face %s is not installed (scripts/setup installs it)\n", qPrintable(ChineseFace));
    return 1;
  }
  // `&& ok` sits on the right, so every picture is still attempted after an earlier one fails, and
  // any failure still ends in status 1.
  bool ok = Save(DrawBanner(), res.filePath(QStringLiteral("Banner.jpg")), "JPEG", 90);
  ok = Write(res.filePath(QStringLiteral("MAINICON.ico")), IconFile()) && ok;
  ok = Save(DrawArrow(Qt::UpArrow), res.filePath(QStringLiteral("skin/arrow-up.png")), "PNG") && ok;
  ok = Save(DrawArrow(Qt::DownArrow), res.filePath(QStringLiteral("skin/arrow-down.png")), "PNG") && ok;
  ok = Save(DrawArrow(Qt::LeftArrow), res.filePath(QStringLiteral("skin/arrow-left.png")), "PNG") && ok;
  ok = Save(DrawArrow(Qt::RightArrow), res.filePath(QStringLiteral("skin/arrow-right.png")), "PNG") && ok;
  return ok ? 0 : 1;
}
