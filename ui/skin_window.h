// What every skinned window shares: a frameless window whose widget area is
// exactly its skin picture, the custom pointer, the clipping mask, dragging
// by the title strip and the icon's popup menu.
//
// The clipping arithmetic (skin_region.h) works on a window's outer size, the
// size with a classic frame around the client area. Our windows have no
// frame, so each one models a virtual frame around its widget area: 3 pixels
// left, right and bottom, 24 at the top. The polygon is computed on that
// outer size and moved back by the frame's top-left corner into widget
// coordinates, which leaves exactly the picture visible.
#ifndef ONDRI_UI_SKIN_WINDOW_H_
#define ONDRI_UI_SKIN_WINDOW_H_

#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>
#include <initializer_list>

class QMenu;

namespace ondri {

class HotArea;

// The virtual frame around a frameless window's widget area, in pixels.
inline constexpr int kFrameLeft = 3;
inline constexpr int kFrameTop = 24;
inline constexpr int kFrameRight = 3;
inline constexpr int kFrameBottom = 3;

// The outer size in pixels of a window whose client area is `client`.
QSize VirtualOuterSize(QSize client);

// The mask of a window with this client size, in widget coordinates.
QRegion SkinMask(QSize client, int skin_top);

class SkinWindow : public QWidget {
  Q_OBJECT

 public:
  // `client` is the fixed size of the widget area; `picture` fills it from
  // the top-left corner.
  SkinWindow(const QString& name, const QString& caption,
             const QString& picture, QSize client, Qt::WindowFlags flags);

  void ApplySkinRegion(int skin_top);
  void CenterOnScreen();
  void CenterOn(const QWidget& owner);

  // True while the title strip is being dragged.
  bool dragging() const { return dragging_; }

  // The picture painted now.
  const QPixmap& picture() const { return picture_; }

  // Takes the pictures again for the screen's ratio now.
  virtual void ReloadPictures();

 protected:
  void paintEvent(QPaintEvent* event) override;

  // Another picture of the same size in the picture's place, at once.
  void set_picture(const QPixmap& picture) {
    picture_ = picture;
    update();
  }

  // These three also name the areas for assistive tools.
  //
  // Pressing any button on `title` drags the window until that button is
  // released.
  void SetUpTitle(HotArea& title);
  // Releasing the left button on `icon` pops `menu` up at the pointer; F10,
  // Shift+F10 and the menu key pop it up below the icon.
  void SetUpIconMenu(HotArea& icon, QMenu& menu);
  // A close area shows the custom pointer too.
  void SetUpExit(HotArea& exit);

 private:
  void StartDrag(Qt::MouseButton button, QPoint global_position);
  void DragTo(Qt::MouseButtons buttons, QPoint global_position);
  void EndDrag();

  QString picture_path_;
  QPixmap picture_;
  bool dragging_ = false;
  Qt::MouseButton drag_button_ = Qt::NoButton;
  QPoint drag_start_global_;
  QPoint drag_start_window_;
};

// Clips every window to its skin with the same SkinTop.
void ShapeWindows(std::initializer_list<SkinWindow*> windows, int skin_top);

// Draws every window `scale` times as large now: the shown ones are made
// again at the new size, centred on the screen, with pictures to match.
void RescaleWindows(double scale);

}  // namespace ondri

#endif  // ONDRI_UI_SKIN_WINDOW_H_
