// The windows at scale 2 (QT_SCALE_FACTOR=2, set by ctest): the same logical
// sizes and masks, painted from the @2x pictures; the --scale option, the
// automatic size and the kept Size choice.
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>
#include <QTest>
#include <vector>

#include "tests/ui/ui_test_support.h"
#include "ui/frm_login.h"
#include "ui/frm_splash.h"
#include "ui/scale_option.h"
#include "ui/screen_scale.h"
#include "ui/skin.h"
#include "ui/skin_window.h"

namespace ondri::testing {

namespace {

// Builds the five windows and shapes them together, as the masks depend on a value taken from the
// login.
struct Windows {
  Windows() : login(chat.session, *chat.main, chat.about) {
    ShapeWindows({chat.main.get(), &chat.about, &chat.history, &login, &splash},
                 login.skin_top());
  }

  // A name that matches none of the four gives the splash, so a misspelt row would test the wrong
  // window.
  SkinWindow* Named(const QString& name) {
    if (name == QStringLiteral("frmMain")) return chat.main.get();
    if (name == QStringLiteral("frmLogin")) return &login;
    if (name == QStringLiteral("frmAbout")) return &chat.about;
    if (name == QStringLiteral("frmHistory")) return &chat.history;
    return &splash;
  }

  ChatFixture chat;
  frmLogin login;
  frmSplash splash;
};

// Puts a program name in front, as FindScaleOption expects the argument count and array of main(),
// where the first entry is not an option.
ScaleOption Find(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "ondri");
  return FindScaleOption(static_cast<int>(arguments.size()), arguments.data());
}

}  // namespace

// Expects an application running at twice the size; the expected pixel counts in the window test
// are built on that factor.
class ScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void findsScaleOption();
  void doubleSizePath();
  void automaticScaleFitsTheScreen_data();
  void automaticScaleFitsTheScreen();
  void sizeChoiceIsKeptPerScreen();
  void pictureAtOneAndAHalfIsResampledFromDouble();
  void windowsKeepLogicalSizeWithSharpPictures_data();
  void windowsKeepLogicalSizeWithSharpPictures();
};

// Runs before the other tests, and Qt Test skips those if it fails. Without QT_SCALE_FACTOR=2 they
// would look for @2x pictures at the wrong scale.
void ScaleTest::initTestCase() { QCOMPARE(qGuiApp->devicePixelRatio(), 2.0); }

void ScaleTest::findsScaleOption() {
  QVERIFY(!Find({"--data", "x"}).given);
  QCOMPARE(Find({"--scale", "2"}).value, "2");
  QCOMPARE(Find({"--scale=1.5"}).value, "1.5");
  // Given twice, in either spelling, the last one counts.
  QCOMPARE(Find({"--scale", "2", "--scale=1"}).value, "1");
  QCOMPARE(Find({"--scale", "3"}).value, "3");
  // 3 is still accepted, while 4 and 0.5 are reported as errors instead of being pulled into
  // range.
  QVERIFY(Find({"--scale", "4"}).error);
  QVERIFY(Find({"--scale=0.5"}).error);
  QVERIFY(Find({"--scale"}).error);
  // A folder named like the option, and anything after "--", is not it.
  QVERIFY(!Find({"--data", "--scale=2"}).given);
  QVERIFY(!Find({"--", "--scale", "2"}).given);
  // The name has to match in full; a longer option that begins the same way is left alone.
  QVERIFY(!Find({"--scaled", "2"}).given);
}

void ScaleTest::doubleSizePath() {
  QCOMPARE(DoubleSizePath(QStringLiteral(":/skin/chat.png")),
           QStringLiteral(":/skin/chat@2x.png"));
  // Only a dot in the file name starts an extension. The one in the folder "a.b" does not, so the
  // suffix goes at the end.
  QCOMPARE(DoubleSizePath(QStringLiteral("a.b/chat")),
           QStringLiteral("a.b/chat@2x"));
}

// The expected factors move in steps of a half, from 1 to 3.
void ScaleTest::automaticScaleFitsTheScreen_data() {
  QTest::addColumn<QSize>("screen");
  QTest::addColumn<double>("scale");
  QTest::newRow("800x600") << QSize(800, 600) << 1.0;
  QTest::newRow("1024x768") << QSize(1024, 768) << 1.5;
  QTest::newRow("1280x1024") << QSize(1280, 1024) << 1.5;
  QTest::newRow("1920x1080") << QSize(1920, 1080) << 2.0;
  QTest::newRow("2560x1440") << QSize(2560, 1440) << 2.5;
  QTest::newRow("3840x2160") << QSize(3840, 2160) << 3.0;
  // The factor stops at 3 however large the screen, just as 640x480 does not go below 1.
  QTest::newRow("7680x4320") << QSize(7680, 4320) << 3.0;
  QTest::newRow("640x480") << QSize(640, 480) << 1.0;
  // Same height as 2560x1440 and the same factor: the extra width does not enlarge the windows.
  QTest::newRow("wide 3440x1440") << QSize(3440, 1440) << 2.5;
  // A default QSize is invalid, and the windows then keep their plain size.
  QTest::newRow("no screen") << QSize() << 1.0;
}

void ScaleTest::automaticScaleFitsTheScreen() {
  QFETCH(QSize, screen);
  QFETCH(double, scale);
  QCOMPARE(AutomaticScale(screen), scale);
}

void ScaleTest::sizeChoiceIsKeptPerScreen() {
  // Test mode points QStandardPaths at separate folders, away from the user's own settings.
  QStandardPaths::setTestModeEnabled(true);
  const QSize full_hd(1920, 1080);
  const QSize other(1280, 1024);
  // Clears what an earlier run may have left, since saved choices outlive the process; nullopt
  // stands for automatic.
  SaveSizeChoice(full_hd, std::nullopt);
  SaveSizeChoice(other, std::nullopt);
  QCOMPARE(StartScale(full_hd), 2.0);

  SaveSizeChoice(full_hd, 1.5);
  QCOMPARE(SavedSizeChoice(full_hd), std::optional<double>(1.5));
  QCOMPARE(StartScale(full_hd), 1.5);
  // Checked apart from the scale below, because 1280x1024 comes to 1.5 automatically too, and that
  // number alone would not show that the choice had stayed with its screen.
  QCOMPARE(SavedSizeChoice(other), std::nullopt);  // another screen's own
  QCOMPARE(StartScale(other), 1.5);

  SaveSizeChoice(full_hd, std::nullopt);  // back to automatic
  QCOMPARE(StartScale(full_hd), 2.0);
}

void ScaleTest::pictureAtOneAndAHalfIsResampledFromDouble() {
  const QString path = QStringLiteral(":/skin/chat.png");
  if (!QFile::exists(DoubleSizePath(path))) {
    QSKIP("the skin pictures are not built in");
  }
  const QPixmap picture = SkinPicture(path, 1.5);
  QCOMPARE(picture.devicePixelRatio(), 1.5);
  // 340.5 by 226.5, with both halves rounded up.
  QCOMPARE(picture.size(), QSize(341, 227));  // 227 x 151 at 1.5
  // Painted pixel for pixel at 1.5, it is the @2x picture shrunk, not the
  // 1x one enlarged.
  const auto pixels = [&picture](QImage image) {
    image = image
                .scaled(picture.size(), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
  };
  const QImage shown = pixels(picture.toImage());
  // The enlarged 1x picture has to differ, or the match that follows would not tell the two
  // sources apart.
  QVERIFY(shown != pixels(QImage(path)));
  QCOMPARE(shown, pixels(QImage(DoubleSizePath(path))));
}

void ScaleTest::windowsKeepLogicalSizeWithSharpPictures_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QSize>("client");
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QSize>("picture_size");
  // The splash is the one window that is a pixel larger than its picture in both directions.
  QTest::newRow("splash") << QStringLiteral("frmSplash") << QSize(325, 165)
                          << QStringLiteral(":/skin/splash@2x.png")
                          << QSize(324, 164);
  QTest::newRow("login") << QStringLiteral("frmLogin") << QSize(174, 42)
                         << QStringLiteral(":/skin/login@2x.png")
                         << QSize(174, 42);
  QTest::newRow("chat") << QStringLiteral("frmMain") << QSize(227, 151)
                        << QStringLiteral(":/skin/chat@2x.png")
                        << QSize(227, 151);
  QTest::newRow("about") << QStringLiteral("frmAbout") << QSize(174, 195)
                         << QStringLiteral(":/skin/about@2x.png")
                         << QSize(174, 195);
  QTest::newRow("history") << QStringLiteral("frmHistory") << QSize(325, 260)
                           << QStringLiteral(":/skin/history@2x.png")
                           << QSize(325, 260);
}

// Shows one window at twice the size and checks it in both units: logical sizes stay as at scale
// 1, while pixel counts double.
void ScaleTest::windowsKeepLogicalSizeWithSharpPictures() {
  QFETCH(QString, window);
  QFETCH(QSize, client);
  QFETCH(QString, picture);
  QFETCH(QSize, picture_size);
  if (!QFile::exists(picture)) QSKIP("the skin pictures are not built in");
  Windows windows;
  SkinWindow* w = windows.Named(window);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QCOMPARE(w->devicePixelRatio(), 2.0);
  QCOMPARE(w->size(), client);
  QCOMPARE(w->mask(), QRegion(QRect(QPoint(0, 0), client)));
  QVERIFY(w->mask().contains(QRect(QPoint(0, 0), picture_size)));

  const QPixmap& used = w->picture();
  QCOMPARE(used.devicePixelRatio(), 2.0);
  // Real pixels: the chat's 227 x 151 picture comes to 454 x 302.
  QCOMPARE(used.size(), picture_size * 2);
  QCOMPARE(used.deviceIndependentSize().toSize(), picture_size);

  // The window paints the @2x picture pixel for pixel, not a 1x one
  // enlarged: the title strip (no text boxes over it) matches the file.
  const QImage shown =
      w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown.size(), client * 2);
  // Counted in real pixels, so the strip is the top 18 logical rows across the width of the
  // picture.
  const QRect strip(0, 0, picture_size.width() * 2, 36);
  const QImage expected =
      QImage(picture).convertToFormat(QImage::Format_RGB32).copy(strip);
  QCOMPARE(shown.copy(strip), expected);
}

}  // namespace ondri::testing

QTEST_MAIN(ondri::testing::ScaleTest)
#include "scale_test.moc"
