// A transparent click area laid over a window's skin picture: the picture
// shows the button, the hot area takes the mouse. To assistive tools it is
// a button (or what set_accessible_role makes it) with a press action that
// clicks it.
#ifndef ONDRI_UI_HOT_AREA_H_
#define ONDRI_UI_HOT_AREA_H_

#include <QAccessible>
#include <QLabel>
#include <QPoint>
#include <QString>

namespace ondri {

class HotArea : public QLabel {
  Q_OBJECT

 public:
  // `rect` in pixels relative to the parent's client area.
  HotArea(const QString& name, const QRect& rect, QWidget* parent);

  // The role assistive tools see; a title bar has no press action.
  QAccessible::Role accessible_role() const { return role_; }
  void set_accessible_role(QAccessible::Role role) { role_ = role; }
  // What an assistive tool's press does: a left click at the centre (the
  // release and the click, as from the mouse).
  void Press();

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
  QAccessible::Role role_ = QAccessible::Button;
};

}  // namespace ondri

#endif  // ONDRI_UI_HOT_AREA_H_
