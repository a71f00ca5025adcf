// A transparent click area laid over a window's skin picture: the picture
// shows the button, the hot area takes the mouse.
#ifndef ONDRI_UI_HOT_AREA_H_
#define ONDRI_UI_HOT_AREA_H_

#include <QLabel>
#include <QPoint>
#include <QString>

namespace ondri {

class HotArea : public QLabel {
  Q_OBJECT

 public:
  // `rect` in pixels relative to the parent's client area.
  HotArea(const QString& name, const QRect& rect, QWidget* parent);

 signals:
  // Left button pressed and released over the area.
  void Clicked();
  void Pressed(Qt::MouseButton button, QPoint global_position);
  void Released(Qt::MouseButton button, QPoint global_position);
  void Moved(Qt::MouseButtons buttons, QPoint global_position);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool left_down_ = false;
};

}  // namespace ondri

#endif  // ONDRI_UI_HOT_AREA_H_
