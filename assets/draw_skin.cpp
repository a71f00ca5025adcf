// Draws Ondri's skin: the five window backgrounds (the chat window's in a
// second, busy look), the window icon and the mouse pointer, as PNG files in
// the folder given on the command line, each at 1x and at 2x ("chat.png"
// and "chat@2x.png") for screens of twice the density.
//
//   draw_skin OUT_DIR [VERSION]
//
// Every element is placed from the position of the control that lies over
// it (in twips, 15 to a pixel), so the hot areas and text boxes of the
// windows meet their pictures exactly. Pictures are drawn on images whose
// device pixel ratio is the scale, so every coordinate here is a 1x pixel and
// the painter lays lines, text and paths out at the image's density. Small
// pictures (logo, glyphs, OK,
// pointer) are pixel grids so that they stay crisp; text uses Tahoma from
// Wine's fonts when it is installed, DejaVu Sans otherwise.

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace {

// Palette.
constexpr QColor kPanel(216, 216, 216);
constexpr QColor kOutline(0, 0, 0);
constexpr QColor kField(0, 186, 255);
constexpr QColor kHighlight(255, 255, 255);
constexpr QColor kLight(240, 240, 240);
constexpr QColor kShadow(128, 128, 128);
constexpr QColor kDarkShadow(64, 64, 64);
constexpr QColor kStripLeft(0, 52, 110);
constexpr QColor kStripRight(0, 128, 204);
constexpr QColor kInk(0, 0, 0);
constexpr QColor kNavy(0, 40, 90);

constexpr int kStripTop = 1;
constexpr int kStripHeight = 17;

// A control's place and size in twips, as pixels.
constexpr QRect Twips(int x, int y, int w, int h) {
  return QRect(x / 15, y / 15, w / 15, h / 15);
}

// The face of small text: Tahoma once LoadFonts has found Wine's copy.
QString& SmallFamily() {
  static QString family = QStringLiteral("DejaVu Sans");
  return family;
}

void LoadFonts() {
  const QString dir = QStringLiteral("/usr/share/wine/fonts/");
  if (!QFile::exists(dir + "tahoma.ttf")) return;
  const int id = QFontDatabase::addApplicationFont(dir + "tahoma.ttf");
  QFontDatabase::addApplicationFont(dir + "tahomabd.ttf");
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (!families.isEmpty()) SmallFamily() = families.first();
}

enum class Weight { kNormal, kBold };

int& Scale();

// Small text, in the windows' own face, drawn without antialiasing the way
// 8-point Tahoma looks on the windows.
QFont SmallFont(int pixels, Weight weight) {
  // Wine's Tahoma Bold is bold only at its small sizes: drawn twice as
  // large it comes out as thin as the regular face. The larger pictures
  // take DejaVu Sans Bold, so a title has the same weight at every scale.
  const bool thin_bold = weight == Weight::kBold && Scale() > 1 &&
                         SmallFamily() != QStringLiteral("DejaVu Sans");
  QFont font(thin_bold ? QStringLiteral("DejaVu Sans") : SmallFamily());
  // DejaVu is wider than Tahoma: narrowed to about Tahoma's width.
  if (thin_bold) font.setStretch(82);
  font.setPixelSize(pixels);
  font.setBold(weight == Weight::kBold);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// Large, smoothed lettering. Wine's Tahoma Bold has no real bold outlines
// at large sizes, so this is always DejaVu Sans.
QFont LargeFont(int pixels, Weight weight) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(weight == Weight::kBold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// One colour of a pixel grid and the character that stands for it.
struct Ink {
  char key;
  QColor color;
};

// The scale every picture is drawn at: 1, then 2 for the @2x files.
int& Scale() {
  static int scale = 1;
  return scale;
}

// An image of `size` 1x pixels at the current scale.
QImage NewImage(QSize size, QImage::Format format) {
  QImage image(size * Scale(), format);
  image.setDevicePixelRatio(Scale());
  return image;
}

// The picture's area in 1x pixels, whatever its scale.
QRect Area(const QImage& image) {
  return QRect(QPoint(0, 0), image.deviceIndependentSize().toSize());
}

// Paints a pixel grid with its top-left corner at `origin`: each character
// of `rows` is one 1x pixel (a square of scale x scale) in the colour of its
// ink; any other character ('.') leaves the pixel alone.
void DrawGrid(QImage& image, QPoint origin,
              std::initializer_list<const char*> rows,
              std::initializer_list<Ink> inks) {
  QPainter p(&image);
  int y = origin.y();
  for (std::string_view row : rows) {
    for (int i = 0; i < static_cast<int>(row.size()); ++i) {
      for (const Ink& ink : inks) {
        if (ink.key == row[i]) {
          p.fillRect(QRect(origin.x() + i, y, 1, 1), ink.color);
        }
      }
    }
    ++y;
  }
}

// One-pixel lines along the inside of `r`: top and left in `top_left`,
// bottom and right in `bottom_right`.
void Bevel(QPainter& p, const QRect& r, const QColor& top_left,
           const QColor& bottom_right) {
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), top_left);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), top_left);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottom_right);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottom_right);
}

// A raised button face filling exactly `r`.
void RaisedButton(QPainter& p, const QRect& r) {
  p.fillRect(r, kPanel);
  Bevel(p, r, kHighlight, kDarkShadow);
  Bevel(p, r.adjusted(1, 1, -1, -1), kLight, kShadow);
}

// The two looks of a window with an input: taking input, or busy while
// Ondri types (its input is not taken).
enum class Look { kNormal, kBusy };

// A text field: `r` filled with the text boxes' colour (the box lies exactly
// over it) inside a two-pixel sunken frame drawn around it. Busy, the frame
// is flat grey: the field looks shut.
void SunkenField(QPainter& p, const QRect& r, Look look = Look::kNormal) {
  if (look == Look::kBusy) {
    Bevel(p, r.adjusted(-2, -2, 2, 2), kShadow, kShadow);
    Bevel(p, r.adjusted(-1, -1, 1, 1), kShadow, kShadow);
  } else {
    Bevel(p, r.adjusted(-2, -2, 2, 2), kShadow, kHighlight);
    Bevel(p, r.adjusted(-1, -1, 1, 1), kDarkShadow, kLight);
  }
  p.fillRect(r, kField);
}

// An etched line across the panel, from x0 to x1 at row y.
void EtchedLine(QPainter& p, int x0, int x1, int y) {
  p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), kShadow);
  p.fillRect(QRect(x0, y + 1, x1 - x0 + 1, 1), kHighlight);
}

// The grey panel with its black outline.
QImage Panel(QSize size) {
  QImage image = NewImage(size, QImage::Format_RGB32);
  image.fill(kPanel);
  QPainter p(&image);
  Bevel(p, Area(image), kOutline, kOutline);
  // A light inner edge lifts the panel off the outline.
  Bevel(p, Area(image).adjusted(1, 1, -1, -1), kHighlight, kShadow);
  return image;
}

// The 13 x 13 logo: a speech bubble with three dots, drawn in `cell`.
void DrawLogo(QImage& image, QPoint cell) {
  DrawGrid(image, cell,
           {
               "..#########..",
               ".#ccccccccc#.",
               "#ccccccccccc#",
               "#ccccccccccc#",
               "#ccwwcwwcwwc#",
               "#ccwwcwwcwwc#",
               "#ccccccccccc#",
               "#ccccccccccc#",
               ".#ccccccccc#.",
               "..###cc#####.",
               "....#c#......",
               "...#c#.......",
               "...##........",
           },
           {{'#', kNavy}, {'c', kField}, {'w', kHighlight}});
}

// The title strip along the top, with the logo in `icon` and the title in
// white capitals after it, up to `text_right`.
void DrawTitleStrip(QImage& image, const QRect& icon, const QString& title,
                    int text_right) {
  QPainter p(&image);
  const QRect strip(1, kStripTop, Area(image).width() - 2, kStripHeight);
  QLinearGradient gradient(strip.topLeft(), strip.topRight());
  gradient.setColorAt(0, kStripLeft);
  gradient.setColorAt(1, kStripRight);
  p.fillRect(strip, gradient);
  p.fillRect(QRect(1, strip.bottom() + 1, Area(image).width() - 2, 1), kNavy);
  p.setFont(SmallFont(11, Weight::kBold));
  p.setPen(kHighlight);
  const QRect text(icon.right() + 5, strip.top(), text_right - icon.right() - 5,
                   strip.height());
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title);
  p.end();
  DrawLogo(image, icon.topLeft());
}

enum class Glyph { kClose, kMinimize };

// A 13 x 13 caption button filling `r`, with its glyph.
void DrawGlyphButton(QImage& image, const QRect& r, Glyph glyph) {
  {
    QPainter p(&image);
    RaisedButton(p, r);
  }
  const QPoint at = r.topLeft() + QPoint(3, 3);
  if (glyph == Glyph::kClose) {
    DrawGrid(image, at,
             {
                 "##...##",
                 ".##.##.",
                 "..###..",
                 "..###..",
                 ".##.##.",
                 "##...##",
             },
             {{'#', kInk}});
  } else {
    DrawGrid(image, at,
             {
                 ".......",
                 ".......",
                 ".......",
                 ".......",
                 "######.",
                 "######.",
             },
             {{'#', kInk}});
  }
}

// The small OK button filling `r` (15 x 11). Busy, its glyph is greyed and
// etched, the way a button that cannot be pressed looks.
void DrawOkButton(QImage& image, const QRect& r, Look look = Look::kNormal) {
  {
    QPainter p(&image);
    RaisedButton(p, r);
  }
  // clang-format off
  const std::initializer_list<const char*> glyph = {
      ".###..#..#",
      "#...#.#.#.",
      "#...#.##..",
      "#...#.#.#.",
      ".###..#..#",
  };
  // clang-format on
  const QPoint at = r.topLeft() + QPoint(2, 2);
  if (look == Look::kBusy) {
    DrawGrid(image, at + QPoint(1, 1), glyph, {{'#', kHighlight}});
    DrawGrid(image, at, glyph, {{'#', kShadow}});
  } else {
    DrawGrid(image, at, glyph, {{'#', kInk}});
  }
}

// The speech bubble of the icon, as a vector path in a `box` of any size.
void DrawBubble(QPainter& p, const QRectF& box) {
  const qreal s = box.width() / 32.0;
  auto at = [&](qreal x, qreal y) {
    return QPointF(box.left() + x * s, box.top() + y * s);
  };
  QPainterPath body;
  body.addRoundedRect(QRectF(at(1.5, 2.5), at(30.5, 22.5)), 7 * s, 7 * s);
  QPainterPath tail;
  tail.moveTo(at(8, 20));
  tail.lineTo(at(6, 30));
  tail.lineTo(at(16, 21));
  tail.closeSubpath();
  const QPainterPath bubble = body.united(tail);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kNavy, 2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(kField);
  p.drawPath(bubble);
  // A soft highlight along the upper edge.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawRoundedRect(QRectF(at(5, 5), at(27, 10)), 3 * s, 3 * s);
  p.setBrush(kHighlight);
  for (qreal x : {9.5, 16.0, 22.5}) {
    p.drawEllipse(at(x, 13.5), 2.4 * s, 2.4 * s);
  }
}

QImage DrawIcon() {
  QImage image = NewImage({32, 32}, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  DrawBubble(p, QRectF(0, 0, 32, 32));
  return image;
}

// The pointer: a white arrow with a black edge, its tip at pixel 0,0 (the
// hot spot).
QImage DrawPointer() {
  QImage image = NewImage({32, 32}, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // clang-format off
  DrawGrid(image, QPoint(0, 0),
           {
               "#...........",
               "##..........",
               "#w#.........",
               "#ww#........",
               "#www#.......",
               "#wwww#......",
               "#wwwww#.....",
               "#wwwwww#....",
               "#wwwwwww#...",
               "#wwwwwwww#..",
               "#wwwwwwwww#.",
               "#wwwwww#####",
               "#www#ww#....",
               "#ww##ww#....",
               "#w#..#ww#...",
               "##...#ww#...",
               "#.....#ww#..",
               "......#ww#..",
               ".......##...",
           },
           {{'#', kInk}, {'w', kHighlight}});
  // clang-format on
  return image;
}

QImage DrawChat(Look look) {
  QImage image = Panel({227, 151});
  const QRect exit = Twips(3180, 45, 195, 195);
  const QRect minimize = Twips(3000, 45, 195, 195);
  DrawTitleStrip(image, Twips(60, 45, 195, 195), "ONDRI", minimize.left() - 4);
  // The two hot areas share their last column: the minimise button stops
  // one pixel short so that both buttons show whole.
  DrawGlyphButton(image, minimize.adjusted(0, 0, -1, 0), Glyph::kMinimize);
  DrawGlyphButton(image, exit, Glyph::kClose);
  QPainter p(&image);
  SunkenField(p, Twips(135, 330, 2775, 195), look);  // txtIn
  SunkenField(p, Twips(135, 645, 3135, 1485));       // txtOut
  p.end();
  DrawOkButton(image, Twips(3045, 330, 225, 165), look);
  return image;
}

QImage DrawLogin() {
  QImage image = Panel({174, 42});
  const QRect exit = Twips(2385, 45, 195, 195);
  DrawTitleStrip(image, Twips(45, 30, 195, 195), "ONDRI - LOGIN",
                 exit.left() - 4);
  DrawGlyphButton(image, exit, Glyph::kClose);
  const QRect field = Twips(615, 315, 1500, 195);  // txtIn
  QPainter p(&image);
  SunkenField(p, field);
  p.setFont(SmallFont(11, Weight::kBold));
  p.setPen(kInk);
  p.drawText(QRect(4, field.top(), field.left() - 4 - 6, field.height()),
             Qt::AlignRight | Qt::AlignVCenter, "NAME");
  p.end();
  DrawOkButton(image, Twips(2265, 330, 225, 165));
  return image;
}

QImage DrawAbout() {
  QImage image = Panel({174, 195});
  const QRect exit = Twips(2385, 45, 195, 195);
  DrawTitleStrip(image, Twips(75, 60, 195, 195), "ONDRI - ABOUT",
                 exit.left() - 4);
  DrawGlyphButton(image, exit, Glyph::kClose);
  // The bubble and the name, centred as one block above the version label.
  const QFont name_font = LargeFont(24, Weight::kBold);
  const QFont line_font = SmallFont(11, Weight::kNormal);
  const QString name = QStringLiteral("Ondri");
  const QString line = QStringLiteral("A chat companion");
  const QFontMetrics name_metrics(name_font);
  const QFontMetrics line_metrics(line_font);
  constexpr int kBubble = 32;
  constexpr int kGap = 8;
  constexpr int kTop = 30;
  const int column = std::max(name_metrics.horizontalAdvance(name),
                              line_metrics.horizontalAdvance(line));
  const int left = (Area(image).width() - (kBubble + kGap + column)) / 2;
  const int text_left = left + kBubble + kGap;

  QPainter p(&image);
  DrawBubble(p, QRectF(left, kTop, kBubble, kBubble));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(kInk);
  p.setFont(name_font);
  p.drawText(text_left - 1, kTop + name_metrics.capHeight() + 1, name);
  p.setFont(line_font);
  p.drawText(text_left, kTop + kBubble + 4, line);
  // lblVersion (870, 1155) is drawn by the program over the clear panel.
  SunkenField(p, Twips(375, 1425, 1830, 1080));  // txtMain
  p.end();
  DrawOkButton(image, Twips(1185, 2610, 225, 165));
  return image;
}

QImage DrawHistory() {
  QImage image = Panel({325, 260});
  const QRect exit = Twips(4650, 45, 195, 195);
  DrawTitleStrip(image, Twips(60, 45, 195, 195), "ONDRI - HISTORY",
                 exit.left() - 4);
  DrawGlyphButton(image, exit, Glyph::kClose);
  QPainter p(&image);
  SunkenField(p, Twips(135, 330, 4605, 3435));  // txtHistory
  return image;
}

QImage DrawSplash(const QString& version) {
  QImage image = Panel({324, 164});
  // The splash has no controls: the logo sits where the other windows'
  // icons do, and the strip carries no buttons.
  DrawTitleStrip(image, Twips(60, 45, 195, 195), "ONDRI",
                 Area(image).width() - 8);
  constexpr int kRule = 130;  // the etched line above the bottom row

  // The bubble and the name, centred as one block between strip and rule.
  const QFont name_font = LargeFont(46, Weight::kBold);
  const QFont line_font = SmallFont(11, Weight::kNormal);
  const QString name = QStringLiteral("Ondri");
  const QString line = QStringLiteral("A chat companion that types back");
  const QFontMetrics name_metrics(name_font);
  const QFontMetrics line_metrics(line_font);
  constexpr int kBubble = 64;
  constexpr int kGap = 14;
  const int column = std::max(name_metrics.horizontalAdvance(name),
                              line_metrics.horizontalAdvance(line));
  const int left = (Area(image).width() - (kBubble + kGap + column)) / 2;
  const int top = (kStripTop + kStripHeight + 1 + kRule - kBubble) / 2;
  const int text_left = left + kBubble + kGap;

  QPainter p(&image);
  DrawBubble(p, QRectF(left, top, kBubble, kBubble));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(kInk);
  p.setFont(name_font);
  const int name_baseline = top + name_metrics.capHeight() + 6;
  p.drawText(text_left - 2, name_baseline, name);
  p.setFont(line_font);
  p.drawText(text_left, top + kBubble - 6, line);

  EtchedLine(p, 8, Area(image).width() - 9, kRule);
  const QRect bottom(12, kRule + 6, Area(image).width() - 24, 18);
  p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, "Version " + version);
  p.drawText(bottom, Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Starting\u2026"));
  return image;
}

// Saves `name` ("chat.png") at 1x, or as "chat@2x.png" at 2x.
bool Save(const QImage& image, const QString& dir, const char* name) {
  QString file = QString::fromLatin1(name);
  if (Scale() != 1) {
    file.insert(file.lastIndexOf('.'), QStringLiteral("@%1x").arg(Scale()));
  }
  const QString path = dir + "/" + file;
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "draw_skin: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  // The version comes from draw_skin.sh, which reads it from CMakeLists.txt.
  if (argc != 3) {
    std::fprintf(stderr, "usage: draw_skin OUT_DIR VERSION\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const QString version = QString::fromLocal8Bit(argv[2]);
  LoadFonts();
  bool ok = true;
  for (int scale : {1, 2}) {
    Scale() = scale;
    ok = ok && Save(DrawSplash(version), dir, "splash.png") &&
         Save(DrawLogin(), dir, "login.png") &&
         Save(DrawChat(Look::kNormal), dir, "chat.png") &&
         Save(DrawChat(Look::kBusy), dir, "chat_busy.png") &&
         Save(DrawAbout(), dir, "about.png") &&
         Save(DrawHistory(), dir, "history.png") &&
         Save(DrawIcon(), dir, "icon.png") &&
         Save(DrawPointer(), dir, "pointer.png");
  }
  std::printf("draw_skin: %s, font %s\n", ok ? "done" : "failed",
              qPrintable(SmallFamily()));
  return ok ? 0 : 1;
}
