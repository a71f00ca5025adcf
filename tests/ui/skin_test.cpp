// The skin: the clipping arithmetic, the masks and sizes of the five windows,
// dragging by the title strip, the icon menu and the custom pointer.
#include "ui/skin.h"

#include <QMenu>
#include <QPointer>
#include <QTest>
#include <memory>

#include "tests/ui/ui_test_support.h"
#include "ui/frm_login.h"
#include "ui/frm_splash.h"
#include "ui/skin_region.h"
#include "ui/skin_window.h"

namespace ondri::testing {

namespace {

// Every window of a run, clipped as at start-up.
struct Windows {
  // The windows are shaped once all five exist, with the login's own skin_top() applied to the
  // whole set.
  Windows() : login(chat.session, *chat.main, chat.about) {
    ShapeWindows({chat.main.get(), &chat.about, &chat.history, &login, &splash},
                 login.skin_top());
  }

  // Any name not listed gives the splash, so a row's name has to be spelt exactly as here.
  SkinWindow* Named(const QString& name) {
    if (name == QStringLiteral("frmMain")) return chat.main.get();
    if (name == QStringLiteral("frmLogin")) return &login;
    if (name == QStringLiteral("frmAbout")) return &about();
    if (name == QStringLiteral("frmHistory")) return &chat.history;
    return &splash;
  }
  frmAbout& about() { return chat.about; }

  ChatFixture chat;
  frmLogin login;
  frmSplash splash;
};

}  // namespace

// The first tests check plain arithmetic without opening a window; the later ones build the five
// windows or read the pictures, and skip where the pictures are needed but not built in.
class SkinTest : public QObject {
  Q_OBJECT

 private slots:
  void roundsHalvesToEven_data();
  void roundsHalvesToEven();
  void skinTop_data();
  void skinTop();
  void skinPolygon_data();
  void skinPolygon();
  void skinMaskCutsOnlyBelowSkinTop();
  void windowsShowExactlyTheirPicture_data();
  void windowsShowExactlyTheirPicture();
  void titleDragMovesWindow_data();
  void titleDragMovesWindow();
  void iconMenuOpensOnLeftRelease_data();
  void iconMenuOpensOnLeftRelease();
  void customPointer();
  void titleHasTheSameWeightAtEveryScale_data();
  void titleHasTheSameWeightAtEveryScale();
};

// A tie goes to the even neighbour: 1.5 and 2.5 both give 2. Ordinary rounding would give 3 for
// the latter and shift an edge by one pixel.
void SkinTest::roundsHalvesToEven_data() {
  QTest::addColumn<int>("numerator");
  QTest::addColumn<int>("denominator");
  QTest::addColumn<int>("rounded");
  QTest::newRow("0.5") << 1 << 2 << 0;
  QTest::newRow("1.5") << 3 << 2 << 2;
  QTest::newRow("2.5") << 5 << 2 << 2;
  // Negative values mirror the positive ones, so -0.5 gives 0 and not -1.
  QTest::newRow("-0.5") << -1 << 2 << 0;
  QTest::newRow("-1.5") << -3 << 2 << -2;
  QTest::newRow("-2.5") << -5 << 2 << -2;
  // Fifteenths are what twips bring, at 15 to the pixel, so 7 and 8 are the nearest values on
  // either side of a half.
  QTest::newRow("0.47") << 7 << 15 << 0;
  QTest::newRow("0.53") << 8 << 15 << 1;
  QTest::newRow("-0.53") << -8 << 15 << -1;
}

void SkinTest::roundsHalvesToEven() {
  QFETCH(int, numerator);
  QFETCH(int, denominator);
  QFETCH(int, rounded);
  QCOMPARE(RoundHalfEven(numerator, denominator), rounded);
}

// The result is the login's height in pixels less 47: 1035 twips are 69 pixels, which gives 22.
void SkinTest::skinTop_data() {
  QTest::addColumn<int>("login_outer_height_twips");
  QTest::addColumn<int>("skin_top");
  QTest::newRow("47 px") << 705 << 0;
  QTest::newRow("our login, 69 px") << 1035 << 22;
  // 712 / 15 is 47.47 and rounds to 47, hence 0; one twip more makes 47.53, which rounds to 48,
  // hence 1.
  QTest::newRow("just under half a pixel more") << 712 << 0;
  QTest::newRow("just over half a pixel more") << 713 << 1;
  // 690 twips are 46 pixels. The result goes below zero and is not cut off there.
  QTest::newRow("shorter than 47 px") << 690 << -1;
}

void SkinTest::skinTop() {
  QFETCH(int, login_outer_height_twips);
  QFETCH(int, skin_top);
  QCOMPARE(SkinTop(login_outer_height_twips), skin_top);
}

// The right and bottom edges lie 3 pixels inside the window: 2700 twips are 180 pixels, which
// gives 177, and 705 twips are 47, which gives 44.
void SkinTest::skinPolygon_data() {
  QTest::addColumn<int>("width_twips");
  QTest::addColumn<int>("height_twips");
  QTest::addColumn<int>("skin_top");
  QTest::addColumn<int>("right");
  QTest::addColumn<int>("bottom");
  QTest::newRow("login, 47 px high") << 2700 << 705 << 0 << 177 << 44;
  QTest::newRow("login, 69 px high") << 2700 << 1035 << 22 << 177 << 66;
  // 180.53 - 3 and 69.47 - 3: each coordinate rounded on its own.
  QTest::newRow("fractional pixels") << 2708 << 1042 << 22 << 178 << 66;
}

void SkinTest::skinPolygon() {
  QFETCH(int, width_twips);
  QFETCH(int, height_twips);
  QFETCH(int, skin_top);
  QFETCH(int, right);
  QFETCH(int, bottom);
  // The outline starts at the top left, goes round by the right side and closes by repeating its
  // first point. The arrays are compared whole, so the order of the points counts too.
  const std::array<SkinPoint, 5> expected = {{{3, skin_top},
                                              {right, skin_top},
                                              {right, bottom},
                                              {3, bottom},
                                              {3, skin_top}}};
  QVERIFY(SkinPolygon(width_twips, height_twips, skin_top) == expected);
}

void SkinTest::skinMaskCutsOnlyBelowSkinTop() {
  const QSize chat(227, 151);
  // SkinTop 22 lies above the widget area (the virtual caption is 24 high).
  QCOMPARE(SkinMask(chat, 22), QRegion(0, 0, 227, 151));
  // A larger SkinTop reaches into it.
  QCOMPARE(SkinMask(chat, 30), QRegion(0, 6, 227, 145));
}

// `client` is the size of the window and `picture_size` that of its picture; they differ only for
// the splash, by one pixel each way.
void SkinTest::windowsShowExactlyTheirPicture_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QSize>("client");
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QSize>("picture_size");
  QTest::addColumn<QString>("caption");
  QTest::newRow("splash") << QStringLiteral("frmSplash") << QSize(325, 165)
                          << QStringLiteral(":/skin/splash.png")
                          << QSize(324, 164) << QStringLiteral("Ondri");
  QTest::newRow("login") << QStringLiteral("frmLogin") << QSize(174, 42)
                         << QStringLiteral(":/skin/login.png") << QSize(174, 42)
                         << QStringLiteral("Ondri - Login");
  QTest::newRow("chat") << QStringLiteral("frmMain") << QSize(227, 151)
                        << QStringLiteral(":/skin/chat.png") << QSize(227, 151)
                        << QStringLiteral("Ondri");
  QTest::newRow("about") << QStringLiteral("frmAbout") << QSize(174, 195)
                         << QStringLiteral(":/skin/about.png")
                         << QSize(174, 195) << QStringLiteral("Ondri - About");
  QTest::newRow("history") << QStringLiteral("frmHistory") << QSize(325, 260)
                           << QStringLiteral(":/skin/history.png")
                           << QSize(325, 260)
                           << QStringLiteral("Ondri - History");
}

void SkinTest::windowsShowExactlyTheirPicture() {
  QFETCH(QString, window);
  QFETCH(QSize, client);
  QFETCH(QString, picture);
  QFETCH(QSize, picture_size);
  QFETCH(QString, caption);
  Windows windows;
  SkinWindow* w = windows.Named(window);
  QCOMPARE(w->objectName(), window);
  QCOMPARE(w->windowTitle(), caption);
  QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
  QCOMPARE(w->size(), client);
  // Equal limits mean that the window cannot be resized, so the picture and the mask keep fitting
  // it.
  QCOMPARE(w->minimumSize(), w->maximumSize());
  QCOMPARE(w->mask(), QRegion(QRect(QPoint(0, 0), client)));
  // Comes after the other checks, so names, captions, sizes and masks are still tested in a build
  // without the pictures.
  if (!QFile::exists(picture)) QSKIP("the skin pictures are not built in");
  QCOMPARE(SkinPicture(picture).size(), picture_size);
}

// Any of the three buttons may drag, so the rows mix buttons and windows instead of trying every
// pair.
void SkinTest::titleDragMovesWindow_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::newRow("chat, left") << QStringLiteral("frmMain") << Qt::LeftButton;
  QTest::newRow("chat, right") << QStringLiteral("frmMain") << Qt::RightButton;
  QTest::newRow("chat, middle")
      << QStringLiteral("frmMain") << Qt::MiddleButton;
  QTest::newRow("login, right")
      << QStringLiteral("frmLogin") << Qt::RightButton;
  QTest::newRow("about, left") << QStringLiteral("frmAbout") << Qt::LeftButton;
  QTest::newRow("history, right")
      << QStringLiteral("frmHistory") << Qt::RightButton;
}

void SkinTest::titleDragMovesWindow() {
  QFETCH(QString, window);
  QFETCH(Qt::MouseButton, button);
  Windows windows;
  SkinWindow* w = windows.Named(window);
  w->move(100, 100);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  auto* title = w->findChild<QWidget*>(QStringLiteral("Title"));
  // Kept to prove that the pointer comes back after the drag, whatever shape this build gives it.
  const Qt::CursorShape skin_shape = w->cursor().shape();
  const QPoint start = w->pos();
  // The grip is held as a screen point, because a point inside the title would change its meaning
  // as soon as the window moved.
  const QPoint grip = title->mapToGlobal(QPoint(60, 8));

  QTest::mousePress(title, button, {}, title->mapFromGlobal(grip));
  QVERIFY(w->dragging());
  QCOMPARE(w->cursor().shape(), Qt::SizeAllCursor);
  // Each point from the global position: the title moves with the window.
  for (const QPoint step : {QPoint(10, 5), QPoint(30, 20)}) {
    QTest::mouseMove(title, title->mapFromGlobal(grip + step));
  }
  // Both steps are measured from the grip, so the window ends at (30, 20) from its start. Adding
  // the steps up would put it at (40, 25).
  QCOMPARE(w->pos(), start + QPoint(30, 20));
  QTest::mouseRelease(title, button, {},
                      title->mapFromGlobal(grip + QPoint(30, 20)));
  QVERIFY(!w->dragging());
  QCOMPARE(w->cursor().shape(), skin_shape);
  // Letting go at the last point must not move the window any further.
  QCOMPARE(w->pos(), start + QPoint(30, 20));
}

// Only the left button opens the menu, unlike the title strip, which takes any of the three.
void SkinTest::iconMenuOpensOnLeftRelease_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<bool>("opens");
  QTest::newRow("chat, left")
      << QStringLiteral("frmMain") << Qt::LeftButton << true;
  QTest::newRow("chat, right")
      << QStringLiteral("frmMain") << Qt::RightButton << false;
  QTest::newRow("login, left")
      << QStringLiteral("frmLogin") << Qt::LeftButton << true;
  QTest::newRow("about, left")
      << QStringLiteral("frmAbout") << Qt::LeftButton << true;
  QTest::newRow("about, middle")
      << QStringLiteral("frmAbout") << Qt::MiddleButton << false;
  QTest::newRow("history, left")
      << QStringLiteral("frmHistory") << Qt::LeftButton << true;
}

// Presses and releases the button on the icon as two steps, so that the moment the menu opens can
// be told.
void SkinTest::iconMenuOpensOnLeftRelease() {
  QFETCH(QString, window);
  QFETCH(Qt::MouseButton, button);
  QFETCH(bool, opens);
  Windows windows;
  SkinWindow* w = windows.Named(window);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  auto* menu = w->findChild<QMenu*>(QStringLiteral("mnu"));
  auto* icon = w->findChild<QWidget*>(QStringLiteral("cmdIcon"));

  QTest::mousePress(icon, button);
  QVERIFY(!menu->isVisible());  // the release opens it, not the press
  // The menu has to open without blocking, or this call would not return until it was closed.
  QTest::mouseRelease(icon, button);
  QCOMPARE(menu->isVisible(), opens);
  // Puts an opened popup away before the windows are destroyed at the end of the row.
  menu->hide();
}

void SkinTest::customPointer() {
  if (!QFile::exists(QStringLiteral(":/skin/pointer.png"))) {
    QSKIP("the skin pictures are not built in");
  }
  Windows windows;
  for (const char* name :
       {"frmSplash", "frmLogin", "frmMain", "frmAbout", "frmHistory"}) {
    SkinWindow* w = windows.Named(QString::fromLatin1(name));
    // A cursor made from a picture reports BitmapCursor, so any standard shape here means that the
    // custom pointer was not set.
    QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
    // Not every window needs a cmdExit; one without it is checked for its own pointer only.
    if (auto* exit = w->findChild<QWidget*>(QStringLiteral("cmdExit"))) {
      // A widget without its own cursor reports the one of its parent, so the shape alone would
      // not prove that the button had been given one.
      QVERIFY(exit->testAttribute(Qt::WA_SetCursor));
      QCOMPARE(exit->cursor().shape(), Qt::BitmapCursor);
    }
  }
}

// The splash is not among the rows; its picture is not measured here.
void SkinTest::titleHasTheSameWeightAtEveryScale_data() {
  QTest::addColumn<QString>("picture");
  for (const char* name : {"login", "chat", "about", "history"}) {
    QTest::newRow(name) << QStringLiteral(":/skin/%1.png").arg(name);
  }
}

void SkinTest::titleHasTheSameWeightAtEveryScale() {
  QFETCH(QString, picture);
  if (!QFile::exists(DoubleSizePath(picture))) {
    QSKIP("the skin pictures are not built in");
  }
  // The share of white (the title's letters) in the title strip between
  // the logo and the glyphs: as thick letters cover as much of the strip
  // at 2x as at 1x.
  const auto ink = [](const QImage& image, int scale) {
    const QRect text(20 * scale, 2 * scale, image.width() - 50 * scale,
                     15 * scale);
    int white = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
    for (int y = text.top(); y <= text.bottom(); ++y) {
      for (int x = text.left(); x <= text.right(); ++x) {
        // Counts pixels lighter than 200 in grey, so the paler edge pixels of a smoothed letter
        // count and the darker ones do not.
        white += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
      }
    }
    return static_cast<double>(white) / (text.width() * text.height());
  };
  const double single = ink(QImage(picture), 1);
  const double doubled = ink(QImage(DoubleSizePath(picture)), 2);
  // Makes sure that letters were found at all; with a share of 0 the comparison below would have
  // nothing to measure against.
  QVERIFY(single > 0.05);
  // The limits are reciprocal, 1 / 0.8 = 1.25, so neither size is favoured. A share of 0.10 at 1x
  // allows anything between 0.08 and 0.125 at 2x.
  QVERIFY2(doubled > single * 0.8 && doubled < single * 1.25,
           qPrintable(QStringLiteral("1x %1, 2x %2").arg(single).arg(doubled)));
}

}  // namespace ondri::testing

QTEST_MAIN(ondri::testing::SkinTest)
#include "skin_test.moc"
