// The properties panel beside the views: the block counts, the views'
// settings (drag speed, grid, line width, zoom), the chosen face of the shown
// block with the texture browser, the selected corners' coordinates and the
// picked fighter or start. It edits the session and says so; the main window
// lays it out and redraws.
#pragma once

#include "session.h"
#include "viewtools.h"

#include <QGroupBox>
#include <QIcon>
#include <array>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;
class QToolButton;

namespace mapper {

class PropertiesPanel : public QGroupBox {
    Q_OBJECT
  public:
    // The place tool is read for the caption it shows while placing.
    PropertiesPanel(MapSession &session, const PlaceTool &place, QWidget *parent);

    // After an edit made here (the window redraws everything).
    std::function<void()> onEdited;
    // The grid step or line width changed (the views redraw).
    std::function<void()> onLook;
    // "+" (-1) and "-" (1).
    std::function<void(double delta)> onZoom;

    int gridStep() const { return gridStep_; }
    // A map opened: the grid back to its first step (the scroll bar stays).
    void resetGridStep() { gridStep_ = 3; }
    int lineWidth() const { return lineWidth_; }
    int dragSpeed() const;
    // "Multiselection par CK": a press toggles every corner under the pointer.
    bool multiSelect() const;
    // The axes "Renverser" and "Superposer" act on.
    std::array<bool, 3> checkedAxes() const;
    void showPointer(const QString &text);
    // The folder the texture pictures are read from.
    void setRunFolder(const QString &folder);
    // Sizes the face chooser to its longest name.
    void fitChooser();

    void showCounts();
    void showFaceValues();
    // The first selected corner's coordinates in the corner fields.
    void showCornerValues();
    void showActorValues();
    // The picked fighter (or start when start is true), -1 when none.
    int pickedActor(bool start) const;
    // After blocks went: no picture and no face values left from them.
    void forgetFace();
    void blankFace();

  private:
    void edited();
    int chosenFace() const; // -1 when the chooser names no face
    void writeFaceValues();
    void spinBarChanged();
    // The texture browser's click: that texture on the chosen face of the selected blocks.
    void applyTexture(int texture);
    // "Toutes les faces": the three values on the six faces of the selected blocks.
    void writeAllFaces();
    // Sets coordinate axis of every selected corner from its field, typed as
    // the pointer readout shows coordinates.
    void writeCornerValue(int axis);
    void writeActorValues();
    void buildTextureBrowser(QWidget *frame, QGridLayout *grid, int row);
    void fillTextureBrowser();
    QIcon textureIcon(int texture);
    void showFaceStrip(const Block *shown);

    MapSession &session_;
    const PlaceTool &place_;
    QString runFolder_;
    int gridStep_ = 3;
    int lineWidth_ = 1;
    bool filling_ = false; // showFaceValues is filling the boxes: not an edit
    QString previewPath_;  // the picture the preview shows

    QLabel *emptyCountLabel_ = nullptr, *fullCountLabel_ = nullptr, *gridLabel_ = nullptr,
           *pointerLabel_ = nullptr;
    QLabel *texturePreview_ = nullptr;
    std::array<QToolButton *, 6> faceButtons_{};
    QListWidget *textureBrowser_ = nullptr;
    std::map<int, QIcon> textureIcons_; // thumbnails of the run folder's textures
    QComboBox *faceChooser_ = nullptr;
    std::array<QLineEdit *, 3> faceBoxes_{};
    std::array<QScrollBar *, 3> spinBars_{};
    QCheckBox *multiSelectBox_ = nullptr;
    std::array<QCheckBox *, 3> axisBoxes_{};
    std::array<QLineEdit *, 3> cornerBoxes_{};
    QComboBox *kindBox_ = nullptr, *weaponBox_ = nullptr, *controlBox_ = nullptr;
    QComboBox *teamBox_ = nullptr;
    QLineEdit *healthBox_ = nullptr, *headingBox_ = nullptr;
    QCheckBox *targetableBox_ = nullptr;
    QLabel *actorCaption_ = nullptr;
    QScrollBar *dragSpeedBar_ = nullptr, *gridStepBar_ = nullptr, *lineWidthBar_ = nullptr;
};

} // namespace mapper
