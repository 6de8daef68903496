// Geometry of the three orthographic views: view units, what each view draws,
// picking and dragging corners, the status text and the window layout.
// Everything here is in view units or layout units (100 twips); no painting.
#pragma once

#include "document.h"
#include "matchfile.h"
#include "session.h"

#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QImage;

namespace mapper {

enum ViewId { FrontView = 0, TopView = 1, SideView = 2 };

constexpr double TwipsPerPixel = 15.0;
constexpr double TwipsPerLayoutUnit = 100.0;
constexpr double PickTolerance = 0.5;
// A zoom at or below 0 would give a view no extent; the zoom stops here.
constexpr double MinZoom = 0.5;

struct ViewState {
    double zoom = 20;
    double span = 40; // units across and down
    float offH = 0;   // shift of the world origin from the centre
    float offV = 0;
    float lastPx = 0; // last pointer position, view units
    float lastPy = 0;

    double cx() const { return span / 2 + offH; }
    double cy() const { return span / 2 + offV; }
};

// Sets the span from the zoom.
void setSpanFromZoom(ViewState &view, double zoom);
// Changes the zoom by delta (kept at MinZoom or above), then setSpanFromZoom.
void changeZoom(ViewState &view, double delta);
// The same, keeping the place under the pointer (px, py view units) where it is.
void zoomAbout(ViewState &view, double delta, double px, double py);
// The grid's step for a snap step: the snap step, or a multiple of it (2, 5,
// 10, 20 …) when its lines would come closer than minPixels.
double gridForSnap(double snap, double pixelsPerUnit, double minPixels = 6);

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

// The colour table used for blocks and selected corners.
extern const std::array<Rgb, 5> colourTable;
constexpr Rgb GridColour{255, 255, 255};
constexpr Rgb AxisColour{180, 180, 255};
constexpr Rgb ActorColour{255, 0, 0};

struct Line {
    double x1, y1, x2, y2;
    Rgb colour;
};
struct Box { // outline with opposite corners (x1, y1) and (x2, y2)
    double x1, y1, x2, y2;
    Rgb colour;
};
struct Circle {
    double cx, cy, radius;
    Rgb colour;
};

// What one view shows, in drawing order: grid and axes, then blocks, then actors.
struct Scene {
    std::vector<Line> grid;
    std::vector<Line> axes;
    std::vector<Line> crosses;
    std::vector<Box> boxes;
    std::vector<Circle> circles;
};

// View position of a document point.
struct ViewPoint {
    double x, y;
};
ViewPoint viewPosition(int view, const ViewState &state, double x, double y, double z);

// A rectangle in view units.
struct ViewRect {
    double left, top, right, bottom;
};

// Grid lines every `step` units from the offset, and the two axis lines, over
// the visible part of the view (0..span both ways unless told otherwise).
void addGrid(Scene &scene, const ViewState &state, double step, Rgb gridColour = GridColour,
             const ViewRect *visible = nullptr);
void draw(Scene &scene, const Document &doc, int view, const ViewState &state);

constexpr Rgb FighterColour{255, 0, 0};
constexpr Rgb PickedFighterColour{255, 150, 0};
constexpr Rgb StartColour{0, 140, 0};
constexpr Rgb PickedStartColour{0, 220, 0};
// Fighters as circles of their kind's width and starts as small circles with
// a line towards their heading, where they stand in each view.
void drawMatch(Scene &scene, const MatchData &match, const MatchSelection &picked, int view,
               const ViewState &state);

constexpr Rgb GhostColour{0, 200, 255};
constexpr Rgb BandColour{40, 40, 40};           // the rectangle that picks what it holds
constexpr Rgb GhostInTheAirColour{230, 0, 230}; // nothing under it to stand on
// The fighter (or start) about to be added, drawn where it will land as it
// will be drawn once added, in its own colour (another when onFloor is false).
void drawGhost(Scene &scene, const EditorPoint &at, bool start, int view, const ViewState &state,
               bool onFloor = true);

// Where a fighter of kind (a start: at kind 0's size) added at the pointer in
// view lands: the pointer names the view's two axes, each on the step (onStep);
// the third is the middle of the room the pointer is over (of the
// first room when over none; 0 with no room); then its feet on the floor or
// block top under it. onFloor says whether there was one (else it stays).
EditorPoint placeAtPointer(const Document &doc, int view, const ViewState &state, float px,
                           float py, double snap, int kind, bool *onFloor = nullptr);
// The same with no pointer: the middle of the first room (the origin without
// one), on the floor.
EditorPoint defaultPlace(const Document &doc, int kind, bool *onFloor = nullptr);

// A fighter's or start's coordinate as placed or dragged: a multiple of snap
// when above 0, else of a hundredth.
double onStep(double v, double snap);

// A fighter or a start point of the match.
struct ActorRef {
    bool start = false;
    int index = -1;
};
// The fighter or start under the pointer (fighters first); index -1 for none.
ActorRef actorUnder(const MatchData &match, int view, const ViewState &state, float px, float py);
// A left drag since it began moves every picked fighter and start from its
// place in start, each moved coordinate on the step (onStep).
void dragActorsFrom(MatchData &match, const MatchData &start, const MatchSelection &picked,
                    int view, double dx, double dy, double k, int speed, double snap);
// Stands every picked fighter (and start, at a soldier's size) on the floor or
// block top under it; false when one had nothing under it.
bool standOnFloor(MatchData &match, const MatchSelection &picked, const Document &doc);

// In-plane coordinates (h, v) of a corner, (u, w) of the pointer.
ViewPoint cornerInPlane(int view, const Block &b, int corner);
ViewPoint pointerInPlane(int view, const ViewState &state, float px, float py);

struct CornerRef {
    Block *block;
    int corner; // 0 first, 1 second
};
// The corners under the pointer, in picking order: only the first with multi off.
std::vector<CornerRef> cornersUnder(Document &doc, int view, const ViewState &state, float px,
                                    float py, bool multi);
// Toggles the corner under the pointer (all of them with multi on).
// Returns how many corners changed.
int pickCorners(Document &doc, int view, const ViewState &state, float px, float py, bool multi);

// How a view's units lie on its pixels: one scale across and down, so rooms
// keep their shape, with the view's middle (span / 2, span / 2) at the
// widget's middle. The longer side shows more than the span.
struct PixelMap {
    double pixelsPerUnit = 1;
    double midX = 0, midY = 0; // widget middle, pixels
    double span = 40;

    double toViewX(double px) const { return (px - midX) / pixelsPerUnit + span / 2; }
    double toViewY(double py) const { return (py - midY) / pixelsPerUnit + span / 2; }
    double toPixelX(double vx) const { return (vx - span / 2) * pixelsPerUnit + midX; }
    double toPixelY(double vy) const { return (vy - span / 2) * pixelsPerUnit + midY; }
    ViewRect visible() const;
};
PixelMap pixelMap(int widthPixels, int heightPixels, double span);

// World units a corner moves per view unit of pointer travel at speed 10.
// View units are world units and the pointer is converted with the view's
// real pixel scale, so a dragged corner stays under the pointer.
constexpr double DragFactor = 1.0;

// A left drag by (dx, dy) view units moves the selected corners.
void dragCorners(Document &doc, int view, double dx, double dy, double k, int speed);
// A pointer move closer than this to where the left button went down is part of a click.
constexpr int ClickSlackPixels = 4;
// A left drag by (dx, dy) view units since it began: every selected corner of
// doc takes its place in start moved by that much, each moved coordinate
// rounded to a multiple of snap when snap is above 0.
void dragCornersFrom(Document &doc, const Document &start, int view, double dx, double dy, double k,
                     int speed, double snap);
// A right drag pans; a drag with both buttons zooms.
void panView(ViewState &state, double dx, double dy, double k);
void zoomDrag(ViewState &state, double dy, double k);

// The status text for the pointer at (px, py), in the locale's short number form.
QString statusText(int view, const ViewState &state, float px, float py,
                   const QLocale &locale = QLocale());

struct LayoutRect {
    double left, top, width, height;
};
// Places of the front, top and side views and of the properties frame for a
// client area of w x h layout units.
std::array<LayoutRect, 4> viewLayout(double w, double h);

// Rows of RGB bytes from the bottom row up, as OpenGL takes them; colourAt
// gives a colour with red in bits 0-7, green 8-15, blue 16-23.
std::vector<uint8_t> GrabPixels(int width, int height,
                                const std::function<uint32_t(int, int)> &colourAt);
std::vector<uint8_t> GrabPixels(const QImage &picture);

// The preview picture of a texture number: "Textures/wall03.bmp", "Textures/wall12.bmp".
QString texturePicture(int n);

} // namespace mapper
