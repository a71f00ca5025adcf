// The windows at scale 2 (QT_SCALE_FACTOR=2, set by ctest): the same logical
// sizes and masks, painted from the @2x pictures; and the --scale option.
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <vector>

#include "tests/ui/ui_test_support.h"
#include "ui/frm_login.h"
#include "ui/frm_splash.h"
#include "ui/scale_option.h"
#include "ui/skin.h"
#include "ui/skin_window.h"

namespace ondri::testing {

namespace {

// Checks that doubling the screen scale changes the sharpness of the windows but not their logical
// size, and that the command line's scale option is read correctly. Windows builds the five
// windows and clips them together, and Named picks the one that a data row asks for. The option
// tests need no window: they pass argument lists to FindScaleOption through Find.
struct Windows {
  Windows() : login(chat.session, *chat.main, chat.about) {
    ShapeWindows({chat.main.get(), &chat.about, &chat.history, &login, &splash},
                 login.skin_top());
  }

  SkinWindow* Named(const QString& name) {
    if (name == QStringLiteral("frmMain")) return chat.main.get();
    if (name == QStringLiteral("frmLogin")) return &login;
    if (name == QStringLiteral("frmAbout")) return &chat.about;
    if (name == QStringLiteral("frmHistory")) return &chat.history;
    // Any name not matched above gives the splash, so a misspelt row would test that window.
    return &splash;
  }

  ChatFixture chat;
  frmLogin login;
  frmSplash splash;
};

// Puts a program name in front, so that the tests can list just the arguments after it.
ScaleOption Find(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "ondri");
  return FindScaleOption(static_cast<int>(arguments.size()), arguments.data());
}

}  // namespace

class ScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void findsScaleOption();
  void doubleSizePath();
  void windowsKeepLogicalSizeWithSharpPictures_data();
  void windowsKeepLogicalSizeWithSharpPictures();
};

// If this fails, Qt Test runs none of the tests, so a wrong scale is reported once here and not as
// a string of odd sizes.
void ScaleTest::initTestCase() { QCOMPARE(qGuiApp->devicePixelRatio(), 2.0); }

void ScaleTest::findsScaleOption() {
  QVERIFY(!Find({"--data", "x"}).given);
  QCOMPARE(Find({"--scale", "2"}).value, "2");
  QCOMPARE(Find({"--scale=1.5"}).value, "1.5");
  // Given twice, the later value wins.
  QCOMPARE(Find({"--scale", "2", "--scale=1"}).value, "1");
  // 3 and 0.5 are refused, and so is the option with no value after it.
  QVERIFY(Find({"--scale", "3"}).error);
  QVERIFY(Find({"--scale=0.5"}).error);
  QVERIFY(Find({"--scale"}).error);
  // A folder named like the option, and anything after "--", is not it.
  QVERIFY(!Find({"--data", "--scale=2"}).given);
  QVERIFY(!Find({"--", "--scale", "2"}).given);
  // The option's name must match in full; a longer word that starts with it does not count.
  QVERIFY(!Find({"--scaled", "2"}).given);
}

void ScaleTest::doubleSizePath() {
  QCOMPARE(DoubleSizePath(QStringLiteral(":/skin/chat.png")),
           QStringLiteral(":/skin/chat@2x.png"));
  // The dot belongs to the folder name, so there is no extension and the suffix goes at the very
  // end.
  QCOMPARE(DoubleSizePath(QStringLiteral("a.b/chat")),
           QStringLiteral("a.b/chat@2x"));
}

void ScaleTest::windowsKeepLogicalSizeWithSharpPictures_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QSize>("client");
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QSize>("picture_size");
  // The splash window is one pixel wider and higher than its picture, so client and picture size
  // differ in this row.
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
  // size() counts real pixels: the 324 x 164 splash picture has to be 648 x 328.
  QCOMPARE(used.size(), picture_size * 2);
  QCOMPARE(used.deviceIndependentSize().toSize(), picture_size);

  // The window paints the @2x picture pixel for pixel, not a 1x one
  // enlarged: the title strip (no text boxes over it) matches the file.
  const QImage shown =
      w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown.size(), client * 2);
  // In real pixels: 36 rows are the top 18 logical rows at scale 2.
  const QRect strip(0, 0, picture_size.width() * 2, 36);
  // Both images are brought to the same format first, so the comparison is between colours and not
  // between ways of storing them.
  const QImage expected =
      QImage(picture).convertToFormat(QImage::Format_RGB32).copy(strip);
  QCOMPARE(shown.copy(strip), expected);
}

}  // namespace ondri::testing

QTEST_MAIN(ondri::testing::ScaleTest)
#include "scale_test.moc"
