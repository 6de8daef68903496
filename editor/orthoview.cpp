/*
 * Paints the scene last handed to setScene in plain pixel coordinates and forwards pointer, wheel,
 * key and enter events to the owner's std::function callbacks, with positions converted to view
 * units. Each setter stores its value and schedules a repaint. pixelMap() is recomputed from the
 * current size and span on every paint and every event, so painting and event positions always
 * agree and a resize needs no extra call. When a wheel or key callback is empty, the event falls
 * through to QWidget; press, move and release events without a callback are simply dropped.
 */
#include "orthoview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace mapper {

namespace {

QColor qcolour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

OrthoView::OrthoView(QWidget *parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // paintEvent fills the whole rectangle itself, so Qt does not need to erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void OrthoView::setScene(Scene scene, double span, int penWidth) {
    scene_ = std::move(scene);
    span_ = span;
    penWidth_ = penWidth;
    update();
}

void OrthoView::setCaption(const QString &caption) {
    caption_ = caption;
    update();
}

QPointF OrthoView::toView(QPointF pixels) const {
    const PixelMap m = pixelMap();
    return QPointF(m.toViewX(pixels.x()), m.toViewY(pixels.y()));
}

void OrthoView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Midlight));
    // Only the background is painted when the span or either dimension is not positive, since the
    // pixel mapping is built from all three.
    if (span_ <= 0 || width() <= 0 || height() <= 0)
        return;
    // Drawn in pixels, with no transform: Qt strokes a line under a scale
    // transform far more slowly. Runs of one colour go in one call, in order.
    const PixelMap m = pixelMap();
    const auto at = [&](double vx, double vy) { return QPointF(m.toPixelX(vx), m.toPixelY(vy)); };
    p.setBrush(Qt::NoBrush);
    std::vector<QLineF> run;
    // A component of -1 matches no real colour, so the first line always opens a new run and sets
    // the pen.
    Rgb runColour{-1, -1, -1};
    const auto flush = [&] {
        if (run.empty())
            return;
        p.setPen(QPen(qcolour(runColour), penWidth_));
        p.drawLines(run.data(), int(run.size()));
        run.clear();
    };
    const auto line = [&](QPointF a, QPointF b, Rgb c) {
        if (!(c == runColour)) {
            flush();
            runColour = c;
        }
        run.emplace_back(a, b);
    };
    // Grid, then axes, then crosses, then boxes: runs are flushed in this order, so later kinds
    // are drawn over earlier ones.
    for (const auto *lines : {&scene_.grid, &scene_.axes, &scene_.crosses})
        for (const Line &l : *lines)
            line(at(l.x1, l.y1), at(l.x2, l.y2), l.colour);
    // Each box is drawn as four edges through its two opposite corners; for example, corners (0,0)
    // and (2,1) give edges through (2,0) and (0,1).
    for (const Box &b : scene_.boxes) {
        const QPointF a = at(b.x1, b.y1), c = at(b.x2, b.y2);
        line(a, QPointF(c.x(), a.y()), b.colour);
        line(QPointF(c.x(), a.y()), c, b.colour);
        line(c, QPointF(a.x(), c.y()), b.colour);
        line(QPointF(a.x(), c.y()), a, b.colour);
    }
    // The pending run must be flushed here because each circle sets its own pen.
    flush();
    for (const Circle &c : scene_.circles) {
        p.setPen(QPen(qcolour(c.colour), penWidth_));
        // The radius in view units is scaled by the same pixels-per-unit factor as the lines.
        const double r = c.radius * m.pixelsPerUnit;
        p.drawEllipse(at(c.cx, c.cy), r, r);
    }
    if (!caption_.isEmpty()) {
        // The text bounds are padded by 3 px on each side and 1 px above and below, then moved so
        // the box's top-left corner sits at (4, 3).
        const QRect box = p.fontMetrics().boundingRect(caption_).adjusted(-3, -1, 3, 1);
        const QRect captionBox = box.translated(4 - box.left(), 3 - box.top());
        p.fillRect(captionBox, QColor(255, 255, 255, 200));
        p.setPen(QColor(40, 40, 40));
        p.drawText(captionBox, Qt::AlignCenter, caption_);
    }
}

void OrthoView::enterEvent(QEnterEvent *event) {
    if (onEnter)
        onEnter();
    QWidget::enterEvent(event);
}

void OrthoView::mousePressEvent(QMouseEvent *event) {
    const QPointF v = toView(event->position());
    if (onPress)
        onPress(event->button(), float(v.x()), float(v.y()), event->modifiers());
}

void OrthoView::mouseMoveEvent(QMouseEvent *event) {
    const QPointF v = toView(event->position());
    if (onMove)
        onMove(event->buttons(), float(v.x()), float(v.y()));
}

void OrthoView::mouseReleaseEvent(QMouseEvent *event) {
    const QPointF v = toView(event->position());
    if (onRelease)
        onRelease(event->button(), float(v.x()), float(v.y()));
}

void OrthoView::wheelEvent(QWheelEvent *event) {
    // angleDelta counts 120 per notch, and integer division drops partial deltas; a
    // high-resolution wheel sending 60 gives 0, and that event goes to QWidget instead.
    const int notches = event->angleDelta().y() / 120;
    const QPointF v = toView(event->position());
    if (onWheel && notches != 0)
        onWheel(notches, event->modifiers(), float(v.x()), float(v.y()));
    else
        QWidget::wheelEvent(event);
}

void OrthoView::keyPressEvent(QKeyEvent *event) {
    if (onKey)
        onKey(event->key(), event->modifiers());
    else
        QWidget::keyPressEvent(event);
}

} // namespace mapper
