// One orthographic view of the map: it paints the scene it is handed and
// passes pointer and key events on, in view units.
#pragma once

#include "viewmath.h"

#include <QWidget>
#include <functional>

namespace mapper {

// One orthographic view: paints the scene it was given, stretched over its size,
// and hands pointer and key events, in view units, to the main window.
class OrthoView : public QWidget {
    Q_OBJECT
  public:
    explicit OrthoView(QWidget *parent = nullptr);

    void setScene(Scene scene, double span, int penWidth);
    const Scene &scene() const { return scene_; }
    // The view's name and axes, shown in its corner.
    void setCaption(const QString &caption);
    QString caption() const { return caption_; }
    PixelMap pixelMap() const { return mapper::pixelMap(width(), height(), span_); }

    std::function<void(Qt::MouseButton, float, float, Qt::KeyboardModifiers)> onPress;
    std::function<void(Qt::MouseButtons, float, float)> onMove;
    std::function<void(Qt::MouseButton, float, float)> onRelease;
    std::function<void(int key, Qt::KeyboardModifiers)> onKey;
    // Wheel steps (120 to a notch, up positive).
    std::function<void(int steps, Qt::KeyboardModifiers, float, float)> onWheel;
    // The pointer came over the view.
    std::function<void()> onEnter;

  protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

  private:
    QPointF toView(QPointF pixels) const;
    Scene scene_;
    QString caption_;
    double span_ = 40;
    int penWidth_ = 1;
};

} // namespace mapper
