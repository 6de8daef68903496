/*
 * Builds and drives the properties box for blocks and match actors: block counts, the chosen face
 * of the shown block, the selected corners, and the picked fighter or start point. The show
 * methods read session_ and fill the widgets; the write and apply methods parse the widgets,
 * change the content through session_.change or changeMerging, then call edited() so the owner can
 * redraw. filling_ is set while showFaceValues moves the scroll bars, so their signals do not
 * write values back. The owner sets the onLook, onZoom and onEdited callbacks, and any of them may
 * be left empty.
 */
#include "propertiespanel.h"

#include "fighternames.h"
#include "layoutunits.h"
#include "prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <cstdint>

namespace mapper {

PropertiesPanel::PropertiesPanel(MapSession &session, const PlaceTool &place, QWidget *parent)
    : QGroupBox(QStringLiteral("Properties"), parent), session_(session), place_(place) {
    setObjectName(QStringLiteral("Properties"));
    QWidget *f = this;
    // Makes a caption label; a null name leaves the label without an object name.
    const auto label = [&](const QString &text, const char *name) {
        auto *l = new QLabel(text, f);
        if (name)
            l->setObjectName(QLatin1String(name));
        return l;
    };
    // Two columns laid out by their contents, so every field shows its value
    // and its caption whatever the font.
    auto *columns = new QHBoxLayout(f);
    columns->setContentsMargins(6, 4, 6, 4);
    columns->setSpacing(12);
    auto *left = new QGridLayout;
    auto *right = new QGridLayout;
    left->setVerticalSpacing(3);
    right->setVerticalSpacing(3);
    columns->addLayout(left);
    // Only the right column takes the extra width (stretch 1); the left column keeps the width of
    // its contents.
    columns->addLayout(right, 1);

    // Both counts read "-" until showCounts fills them in from the map.
    emptyCountLabel_ = label(QStringLiteral("-"), "EmptyCount");
    fullCountLabel_ = label(QStringLiteral("-"), "FullCount");
    left->addWidget(emptyCountLabel_, 0, 0, 1, 2);
    left->addWidget(fullCountLabel_, 1, 0, 1, 2);
    multiSelectBox_ = new QCheckBox(QStringLiteral("Multiselection par CK"), f);
    multiSelectBox_->setObjectName(QStringLiteral("MultiSelect"));
    left->addWidget(multiSelectBox_, 2, 0, 1, 2);

    // A horizontal bar over a small integer range with a page step of 1, so each click on the
    // track moves it by one unit.
    const auto hbar = [&](const char *name, int lo, int hi, int start) {
        auto *bar = new QScrollBar(Qt::Horizontal, f);
        bar->setObjectName(QLatin1String(name));
        bar->setRange(lo, hi);
        bar->setPageStep(1);
        bar->setValue(start);
        bar->setMinimumWidth(90);
        return bar;
    };
    // Drag speed runs from 0 to 20 and starts at 10; it is only read through dragSpeed().
    dragSpeedBar_ = hbar("DragSpeed", 0, 20, 10);
    left->addWidget(dragSpeedBar_, 3, 0);
    left->addWidget(label(QStringLiteral("SPEED"), "DragSpeedCaption"), 3, 1);

    gridLabel_ = label(QStringLiteral("Grille"), "GridCaption");
    gridLabel_->setAlignment(Qt::AlignCenter);
    left->addWidget(gridLabel_, 4, 0, 1, 2);
    // Grid step runs from 1 to 15 and starts at 3; each change is stored in gridStep_, and the
    // owner is asked to redraw through onLook if it is set.
    gridStepBar_ = hbar("GridStep", 1, 15, 3);
    left->addWidget(gridStepBar_, 5, 0, 1, 2);
    connect(gridStepBar_, &QScrollBar::valueChanged, this, [this](int value) {
        gridStep_ = value;
        gridLabel_->setText(QStringLiteral("Grille : "));
        if (onLook)
            onLook();
    });
    auto *lineWidthCaption = label(QStringLiteral("Epaisseur Ligne"), "LineWidthCaption");
    lineWidthCaption->setAlignment(Qt::AlignCenter);
    left->addWidget(lineWidthCaption, 6, 0, 1, 2);
    // Line width runs from 1 to 20 and starts at 1; it is stored in lineWidth_ and applied through
    // onLook.
    lineWidthBar_ = hbar("LineWidth", 1, 20, 1);
    left->addWidget(lineWidthBar_, 7, 0, 1, 2);
    connect(lineWidthBar_, &QScrollBar::valueChanged, this, [this](int value) {
        lineWidth_ = value;
        if (onLook)
            onLook();
    });
    auto *zoomRow = new QHBoxLayout;
    auto *plus = new QPushButton(QStringLiteral("+"), f);
    plus->setObjectName(QStringLiteral("ZoomIn"));
    plus->setFixedSize(tw(252) + 4, tw(252) + 4);
    // The + button sends -1 and the - button sends +1, so for the owner zooming in is a negative
    // step.
    connect(plus, &QPushButton::clicked, this, [this] {
        if (onZoom)
            onZoom(-1);
    });
    auto *minus = new QPushButton(QStringLiteral("-"), f);
    minus->setObjectName(QStringLiteral("ZoomOut"));
    minus->setFixedSize(tw(252) + 4, tw(252) + 4);
    connect(minus, &QPushButton::clicked, this, [this] {
        if (onZoom)
            onZoom(1);
    });
    zoomRow->addWidget(plus);
    zoomRow->addWidget(minus);
    zoomRow->addWidget(label(QStringLiteral("ZOOM"), "ZoomCaption"));
    zoomRow->addStretch();
    left->addLayout(zoomRow, 8, 0, 1, 2);
    left->setRowStretch(9, 1);

    faceChooser_ = new QComboBox(f);
    faceChooser_->setObjectName(QStringLiteral("FaceChooser"));
    // A list of the six faces, named by where they lie; no free text.
    faceChooser_->addItems({QStringLiteral("1 - Plafon"), QStringLiteral("2 - Sol"),
                            QStringLiteral("3 - Gauche (X1)"), QStringLiteral("4 - Droite (X2)"),
                            QStringLiteral("5 - Fond (Z1)"), QStringLiteral("6 - Devant (Z2)")});
    faceChooser_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Chooser index i stands for face i+1 (see chosenFace); any change shows that face's values
    // again.
    connect(faceChooser_, &QComboBox::currentIndexChanged, this, [this] { showFaceValues(); });
    right->addWidget(faceChooser_, 0, 0, 1, 3, Qt::AlignLeft);

    texturePreview_ = new QLabel(f);
    texturePreview_->setObjectName(QStringLiteral("TexturePreview"));
    texturePreview_->setFrameShape(QFrame::Box);
    texturePreview_->setScaledContents(true);
    texturePreview_->setAlignment(Qt::AlignCenter);
    texturePreview_->setFixedSize(tw(492), tw(492));
    // The preview fills the fourth column across the chooser, caption and value rows.
    right->addWidget(texturePreview_, 0, 3, 3, 1, Qt::AlignTop | Qt::AlignRight);

    // Column i of the right grid holds one face value: 0 texture, 1 motion, 2 spare; these arrays
    // name each column's widgets.
    static const char *const boxNames[3] = {"FaceTexture", "FaceMotion", "FaceSpare"};
    static const char *const barNames[3] = {"FaceTextureStep", "FaceMotionStep", "FaceSpareStep"};
    static const char *const axisNames[3] = {"AxisX", "AxisY", "AxisZ"};
    static const char *const axisCaptions[3] = {"X", "Y", "Z"};
    static const char *const valueCaptions[3] = {"texture", "motion", "spare"};
    static const char *const cornerNames[3] = {"CornerX", "CornerY", "CornerZ"};
    for (int i = 0; i < 3; ++i) {
        auto *caption = label(QLatin1String(valueCaptions[i]), nullptr);
        right->addWidget(caption, 1, i);
        auto *cell = new QHBoxLayout;
        cell->setSpacing(1);
        auto *box = new QLineEdit(QStringLiteral("0"), f);
        box->setObjectName(QLatin1String(boxNames[i]));
        box->setAlignment(Qt::AlignCenter);
        box->setMinimumWidth(42);
        // textEdited fires only when the user types, so the setText calls in showFaceValues write
        // nothing back.
        connect(box, &QLineEdit::textEdited, this, [this] { writeFaceValues(); });
        faceBoxes_[size_t(i)] = box;
        auto *bar = new QScrollBar(Qt::Vertical, f);
        bar->setObjectName(QLatin1String(barNames[i]));
        // The bar covers 0..32767 and QScrollBar clamps out-of-range values, so a negative face
        // value shows as 0 on its bar.
        bar->setRange(0, 32767);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setFixedSize(14, 24);
        // filling_ is set while showFaceValues moves the bar, so only the user's own scrolling
        // reaches spinBarChanged.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!filling_)
                spinBarChanged();
        });
        spinBars_[size_t(i)] = bar;
        cell->addWidget(box, 1);
        cell->addWidget(bar);
        right->addLayout(cell, 2, i);

        auto *axis = new QCheckBox(QLatin1String(axisCaptions[i]), f);
        axis->setObjectName(QLatin1String(axisNames[i]));
        // The axis boxes are only read, through checkedAxes().
        axisBoxes_[size_t(i)] = axis;
        right->addWidget(axis, 3, i);

        // The selected corners' coordinates, read and typed as the pointer readout shows them.
        auto *cornerCell = new QHBoxLayout;
        cornerCell->setSpacing(2);
        cornerCell->addWidget(
            label(QLatin1String(axisCaptions[i]) + QStringLiteral(" :"), nullptr));
        auto *corner = new QLineEdit(QStringLiteral("-"), f);
        corner->setObjectName(QLatin1String(cornerNames[i]));
        corner->setAlignment(Qt::AlignCenter);
        corner->setMinimumWidth(48);
        // i is captured by value, so each box writes its own axis: 0 is X, 1 is Y, 2 is Z.
        connect(corner, &QLineEdit::textEdited, this, [this, i] { writeCornerValue(i); });
        cornerBoxes_[size_t(i)] = corner;
        cornerCell->addWidget(corner, 1);
        right->addLayout(cornerCell, 5, i);
    }
    right->addWidget(label(QStringLiteral("Coins sélectionnés :"), "CornerCaption"), 4, 0, 1, 3);

    pointerLabel_ = label(QStringLiteral("X:0 Y:0 Z:0"), "PointerReadout");
    pointerLabel_->setAlignment(Qt::AlignCenter);
    pointerLabel_->setWordWrap(true);
    pointerLabel_->setMinimumWidth(tw(1092));
    left->addWidget(pointerLabel_, 9, 0, 1, 2);
    left->setRowStretch(9, 0);

    // The picked fighter or start point of the match.
    actorCaption_ = label(QString(), "ActorCaption");
    actorCaption_->setWordWrap(true);
    right->addWidget(actorCaption_, 6, 0, 1, 4);
    auto *actor = new QGridLayout;
    actor->setHorizontalSpacing(4);
    actor->setVerticalSpacing(3);
    // Each item carries its index as data, so findData in showActorValues maps a stored value back
    // to its row; activated fires only when the user chooses, so those setCurrentIndex calls write
    // nothing.
    const auto combo = [&](const char *name, int count, QString (*text)(int)) {
        auto *box = new QComboBox(f);
        box->setObjectName(QLatin1String(name));
        for (int i = 0; i < count; ++i)
            box->addItem(text(i), i);
        connect(box, &QComboBox::activated, this, [this] { writeActorValues(); });
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(7);
        return box;
    };
    kindBox_ = combo("Kind", MatchKinds, kindName);
    weaponBox_ = combo("Weapon", MatchWeapons, weaponName);
    controlBox_ = new QComboBox(f);
    controlBox_->setObjectName(QStringLiteral("Control"));
    controlBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    controlBox_->setMinimumContentsLength(7);
    // Here the data are the Control constants themselves, listed in this display order, so
    // findData matches f.control directly.
    for (int c : {ControlPlayer, ControlComputer, ControlNone})
        controlBox_->addItem(controlName(c), c);
    connect(controlBox_, &QComboBox::activated, this, [this] { writeActorValues(); });
    // Teams are shown counting from 1 but stored counting from 0: the item "1" carries 0.
    teamBox_ = combo("Team", MatchTeams, [](int t) { return QString::number(t + 1); });
    healthBox_ = new QLineEdit(f);
    healthBox_->setObjectName(QStringLiteral("Health"));
    healthBox_->setMinimumWidth(42);
    connect(healthBox_, &QLineEdit::textEdited, this, [this] { writeActorValues(); });
    headingBox_ = new QLineEdit(f);
    headingBox_->setObjectName(QStringLiteral("Heading"));
    headingBox_->setMinimumWidth(42);
    connect(headingBox_, &QLineEdit::textEdited, this, [this] { writeActorValues(); });
    targetableBox_ = new QCheckBox(QStringLiteral("Ciblable"), f);
    targetableBox_->setObjectName(QStringLiteral("Targetable"));
    connect(targetableBox_, &QCheckBox::clicked, this, [this] { writeActorValues(); });
    actor->addWidget(label(QStringLiteral("Genre :"), nullptr), 0, 0);
    actor->addWidget(kindBox_, 0, 1);
    actor->addWidget(label(QStringLiteral("Arme :"), nullptr), 0, 2);
    actor->addWidget(weaponBox_, 0, 3);
    actor->addWidget(label(QStringLiteral("Contrôle :"), nullptr), 1, 0);
    actor->addWidget(controlBox_, 1, 1);
    actor->addWidget(label(QStringLiteral("Équipe :"), nullptr), 1, 2);
    actor->addWidget(teamBox_, 1, 3);
    actor->addWidget(label(QStringLiteral("Santé :"), nullptr), 2, 0);
    actor->addWidget(healthBox_, 2, 1);
    actor->addWidget(targetableBox_, 2, 2, 1, 2);
    actor->addWidget(label(QStringLiteral("Cap (°) :"), nullptr), 3, 0);
    actor->addWidget(headingBox_, 3, 1);
    right->addLayout(actor, 7, 0, 1, 4);
    right->setRowStretch(8, 1);
    // The browser fills the left column from row 10 downwards, below the pointer readout in row 9.
    buildTextureBrowser(f, left, 10);
}

void PropertiesPanel::buildTextureBrowser(QWidget *f, QGridLayout *grid, int row) {
    // The shown block's six faces at once; a click chooses the face.
    auto *faces = new QGridLayout;
    faces->setSpacing(1);
    // Six buttons in two rows of three; button i sets chooser index i, which is face i+1, and the
    // chooser's signal then shows that face.
    for (int i = 0; i < 6; ++i) {
        auto *face = new QToolButton(f);
        face->setObjectName(QStringLiteral("FaceButton%1").arg(i + 1));
        face->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        face->setIconSize(QSize(14, 14));
        // The tooltip copies the chooser's text, so faceChooser_ must already exist, as the
        // constructor's order of steps ensures.
        face->setToolTip(faceChooser_->itemText(i));
        connect(face, &QToolButton::clicked, this, [this, i] { faceChooser_->setCurrentIndex(i); });
        faceButtons_[size_t(i)] = face;
        faces->addWidget(face, i / 3, i % 3);
    }
    grid->addLayout(faces, row, 0, 1, 2);
    auto *allFaces = new QPushButton(QStringLiteral("Toutes les faces"), f);
    allFaces->setObjectName(QStringLiteral("ToutesLesFaces"));
    connect(allFaces, &QPushButton::clicked, this, [this] { writeAllFaces(); });
    grid->addWidget(allFaces, row + 1, 0, 1, 2);

    // The textures as thumbnails: a click gives the chosen face of the
    // selected blocks that texture.
    textureBrowser_ = new QListWidget(f);
    textureBrowser_->setObjectName(QStringLiteral("Textures"));
    textureBrowser_->setViewMode(QListView::IconMode);
    textureBrowser_->setFlow(QListView::LeftToRight);
    textureBrowser_->setWrapping(true);
    textureBrowser_->setResizeMode(QListView::Adjust);
    textureBrowser_->setMovement(QListView::Static);
    textureBrowser_->setIconSize(QSize(24, 24));
    textureBrowser_->setMinimumHeight(48);
    // Each item's UserRole data holds its texture number, set in fillTextureBrowser.
    connect(textureBrowser_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { applyTexture(item->data(Qt::UserRole).toInt()); });
    grid->addWidget(textureBrowser_, row + 2, 0, 1, 2);
    grid->setRowStretch(row + 2, 1);
    fillTextureBrowser();
}

QIcon PropertiesPanel::textureIcon(int n) {
    // Looks the number up in textureIcons_, otherwise loads the picture from runFolder_ scaled to
    // 32x32. Null icons are cached too, so a missing picture is not looked for again until the
    // cache is cleared.
    const auto known = textureIcons_.find(n);
    if (known != textureIcons_.end())
        return known->second;
    const QPixmap picture(runFolder_ + QLatin1Char('/') + texturePicture(n));
    const QIcon icon =
        picture.isNull()
            ? QIcon()
            : QIcon(picture.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    textureIcons_[n] = icon;
    return icon;
}

void PropertiesPanel::fillTextureBrowser() {
    // The cache is cleared first so pictures from a new run folder load afresh; this happens even
    // before textureBrowser_ exists.
    textureIcons_.clear();
    if (!textureBrowser_)
        return;
    textureBrowser_->clear();
    // Texture numbers 1..255 are tried; a number without a readable picture gets no item, so the
    // list can skip numbers, e.g. 1, 2, 5.
    for (int n = 1; n <= 255; ++n) {
        const QIcon icon = textureIcon(n);
        if (icon.isNull())
            continue;
        auto *item = new QListWidgetItem(icon, QString::number(n), textureBrowser_);
        item->setData(Qt::UserRole, n);
    }
}

void PropertiesPanel::setRunFolder(const QString &folder) {
    runFolder_ = folder;
    fillTextureBrowser();
    // Clearing previewPath_ makes showFaceValues read the preview again from the new folder, even
    // for the same texture number.
    previewPath_.clear();
    showFaceValues();
}

void PropertiesPanel::applyTexture(int texture) {
    const int f = chosenFace();
    // Nothing happens without a chosen face or a shown block. Otherwise the chosen face of every
    // selected block, not only the shown one, gets the texture in one change labelled "Texture".
    if (f < 0 || !shownBlock(session_.map()))
        return;
    session_.change(QStringLiteral("Texture"), [&](Content &c) {
        forEachBlock(c.map, [&](int, int, Block &b) {
            if (b.selected())
                b.faces[size_t(f)].texture = int16_t(texture);
        });
    });
    // Tells the owner through onEdited, if it is set, that the content changed.
    edited();
}

void PropertiesPanel::writeAllFaces() {
    int values[3];
    // All three boxes must hold whole numbers within int16_t; if any fails, e.g. "40000" or "-",
    // the method returns before anything changes.
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = faceBoxes_[size_t(i)]->text().trimmed().toInt(&ok);
        if (!ok || values[i] < INT16_MIN || values[i] > INT16_MAX)
            return; // "-" or no whole number: nothing is written
    }
    session_.change(QStringLiteral("Toutes les faces"), [&](Content &c) {
        forEachBlock(c.map, [&](int, int, Block &b) {
            if (b.selected())
                for (int f = 1; f <= 6; ++f)
                    b.faces[size_t(f)] =
                        Face{int16_t(values[0]), int16_t(values[1]), int16_t(values[2])};
        });
    });
    edited();
}

void PropertiesPanel::showFaceStrip(const Block *shown) {
    for (int i = 0; i < 6; ++i) {
        QToolButton *face = faceButtons_[size_t(i)];
        // Face i+1's texture, or -1 when no block is shown, which gives the bare number; face 3
        // with texture 12 reads "3:12".
        const int texture = shown ? shown->faces[size_t(i + 1)].texture : -1;
        const QString text = texture < 0 ? QStringLiteral("%1").arg(i + 1)
                                         : QStringLiteral("%1:%2").arg(i + 1).arg(texture);
        if (face->text() == text)
            continue; // a redraw during a drag lays nothing out again
        face->setEnabled(shown != nullptr);
        // A texture of 0 (an open face) or below gets no icon.
        face->setIcon(texture > 0 ? textureIcon(texture) : QIcon());
        face->setText(text);
    }
}

int PropertiesPanel::pickedActor(bool start) const {
    // Returns the first flagged index among the fighters or the start points, looking only as far
    // as both the flags and the match list reach; -1 when none qualifies. With flags {false, true}
    // and one fighter, the result is -1.
    const std::vector<bool> &flags = start ? session_.picked().starts : session_.picked().fighters;
    const size_t size = start ? session_.match().starts.size() : session_.match().fighters.size();
    for (size_t i = 0; i < flags.size() && i < size; ++i)
        if (flags[i])
            return int(i);
    return -1;
}

void PropertiesPanel::showActorValues() {
    const int fighter = pickedActor(false);
    // A picked fighter takes precedence: start points are only looked at when no fighter is
    // picked.
    const int start = fighter < 0 ? pickedActor(true) : -1;
    for (QWidget *w : std::initializer_list<QWidget *>{kindBox_, weaponBox_, controlBox_, teamBox_,
                                                       healthBox_, targetableBox_})
        w->setEnabled(fighter >= 0);
    headingBox_->setEnabled(start >= 0);
    // Adding 0.0 turns -0.0 into 0.0, so minus zero reads "0.00" and not "-0.00"; numbers follow
    // the system locale.
    const auto pointText = [](double x, double y, double z) {
        const QLocale l;
        return QStringLiteral("X:%1 Y:%2 Z:%3")
            .arg(l.toString(x + 0.0, 'f', 2), l.toString(y + 0.0, 'f', 2),
                 l.toString(z + 0.0, 'f', 2));
    };
    if (fighter >= 0) {
        const MatchFighter &f = session_.match().fighters[size_t(fighter)];
        actorCaption_->setText(
            QStringLiteral("Combattant %1   %2").arg(fighter + 1).arg(pointText(f.x, f.y, f.z)));
        kindBox_->setCurrentIndex(kindBox_->findData(f.kind));
        weaponBox_->setCurrentIndex(weaponBox_->findData(f.weapon));
        controlBox_->setCurrentIndex(controlBox_->findData(f.control));
        teamBox_->setCurrentIndex(teamBox_->findData(f.team));
        // A box with focus is left alone so that a redraw does not overwrite what the user is
        // typing.
        if (!healthBox_->hasFocus())
            healthBox_->setText(QLocale().toString(f.health, 'g', QLocale::FloatingPointShortest));
        targetableBox_->setChecked(f.targetable != 0);
    } else if (start >= 0) {
        const MatchStart &st = session_.match().starts[size_t(start)];
        actorCaption_->setText(
            QStringLiteral("Départ %1   %2").arg(start + 1).arg(pointText(st.x, st.y, st.z)));
        if (!headingBox_->hasFocus())
            headingBox_->setText(
                QLocale().toString(st.heading, 'g', QLocale::FloatingPointShortest));
    } else {
        actorCaption_->setText(QStringLiteral("Aucun combattant ni départ choisi"));
    }
    // While the place tool is active, its instructions replace the caption, with a warning added
    // when the ghost has no floor beneath it.
    if (place_.active())
        actorCaption_->setText(
            (place_.placingStart()
                 ? QStringLiteral("Cliquez dans une vue où placer le départ (Échap : annuler)")
                 : QStringLiteral("Cliquez dans une vue où placer le combattant (Échap : "
                                  "annuler)")) +
            (place_.ghostOnFloor() ? QString()
                                   : QStringLiteral(" ; ici, rien dessous pour s'y tenir")));
}

void PropertiesPanel::writeActorValues() {
    const int fighter = pickedActor(false);
    const int start = fighter < 0 ? pickedActor(true) : -1;
    // Accepts either decimal mark: the comma becomes a dot before the C locale parses it, so
    // "12,5" and "12.5" both give 12.5.
    const auto number = [](const QLineEdit *box, bool &ok) {
        QString written = box->text().trimmed();
        written.replace(QLatin1Char(','), QLatin1Char('.'));
        return QLocale::c().toDouble(written, &ok);
    };
    if (fighter >= 0) {
        bool ok = false;
        const double health = number(healthBox_, ok);
        // The merge key names the fighter by index, e.g. "fighter 2" for the third fighter shown.
        session_.changeMerging(QStringLiteral("Combattant"),
                               QStringLiteral("fighter %1").arg(fighter), [&](Content &c) {
                                   MatchFighter &f = c.match.fighters[size_t(fighter)];
                                   f.kind = kindBox_->currentData().toInt();
                                   f.weapon = weaponBox_->currentData().toInt();
                                   f.control = controlBox_->currentData().toInt();
                                   f.team = teamBox_->currentData().toInt();
                                   f.targetable = targetableBox_->isChecked() ? 1 : 0;
                                   // Health changes only when the box parses to a number above 0,
                                   // so an empty box or "0" leaves it as it was, while the combo
                                   // and check box choices are still written.
                                   if (ok && health > 0)
                                       f.health = health;
                               });
    } else if (start >= 0) {
        bool ok = false;
        const double heading = number(headingBox_, ok);
        // Heading is written only when the box parses; any number, negative included, is taken.
        if (ok)
            session_.changeMerging(
                QStringLiteral("Départ"), QStringLiteral("start %1").arg(start),
                [&](Content &c) { c.match.starts[size_t(start)].heading = heading; });
    }
    // The owner is told even when no actor is picked and nothing changed.
    edited();
}

void PropertiesPanel::showCornerValues() {
    const Block *first = nullptr;
    int corner = 0;
    // Finds the first block, across all lists in order, that has a flagged corner; c, 0 or 1,
    // records which of its two corners it is.
    for (const BlockList &list : session_.map().lists)
        for (int n = 1; n <= list.count && !first; ++n)
            for (int c = 0; c < 2 && !first; ++c)
                if (list.at(n).flag(c))
                    first = &list.at(n), corner = c;
    for (int a = 0; a < 3; ++a) {
        QLineEdit *box = cornerBoxes_[size_t(a)];
        if (box->hasFocus() && first)
            continue; // the user is typing there; with nothing selected it empties
        // Coordinates are shown negated, so a stored value of 3.5 reads "-3.50"; adding 0.0 keeps
        // a zero from reading "-0.00".
        box->setText(first ? QLocale().toString(-first->coord(corner, a) + 0.0, 'f', 2)
                           : QStringLiteral("-"));
        box->setEnabled(first != nullptr);
    }
}

int PropertiesPanel::chosenFace() const {
    const int index = faceChooser_->currentIndex();
    // Chooser index 0..5 maps to face 1..6; the result is -1 when the chooser has no current item.
    return index >= 0 ? index + 1 : -1;
}

void PropertiesPanel::showFaceValues() {
    // The corners and the face strip are refreshed even when no block is shown.
    showCornerValues();
    const Block *shown = shownBlock(session_.map());
    showFaceStrip(shown);
    const int f = chosenFace();
    // Without a shown block or a chosen face, every box reads "-", which writeFaceValues and
    // writeAllFaces refuse to parse as a number.
    if (!shown || f < 0) {
        for (QLineEdit *box : faceBoxes_)
            box->setText(QStringLiteral("-"));
        return;
    }
    const Face &face = shown->faces[size_t(f)];
    const int values[3] = {face.texture, face.motion, face.spare};
    filling_ = true;
    for (int i = 0; i < 3; ++i) {
        const QString text = QString::number(values[i]);
        // Leave a box the user is typing in alone when it already says the same.
        if (faceBoxes_[size_t(i)]->text() != text)
            faceBoxes_[size_t(i)]->setText(text);
        // setValue emits valueChanged, which filling_ stops from reaching spinBarChanged.
        spinBars_[size_t(i)]->setValue(values[i]);
    }
    filling_ = false;

    if (face.texture == 0) {
        // An open face has no picture: the last one shown would say otherwise.
        texturePreview_->clear();
        texturePreview_->setText(QStringLiteral("ouverte"));
        previewPath_.clear();
        return;
    }
    // Checks by address whether shown lies inside the full list's block storage; only those
    // pictures are looked for under runFolder_, and others use the bare relative path.
    const bool full = shown >= &session_.map().full().blocks.front() &&
                      shown <= &session_.map().full().blocks.back();
    const QString relative = texturePicture(face.texture);
    const QString path = full ? runFolder_ + QLatin1Char('/') + relative : relative;
    if (path == previewPath_)
        return; // already shown: a redraw reads no picture file
    const QPixmap picture(path);
    if (!picture.isNull()) { // a picture that cannot be loaded leaves the preview as it was
        texturePreview_->setPixmap(picture);
        previewPath_ = path;
    }
}

void PropertiesPanel::writeFaceValues() {
    // Returns while filling_ is set, so updates made by the code itself do not write back.
    if (filling_)
        return;
    const int f = chosenFace();
    if (f < 0)
        return;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int v = faceBoxes_[size_t(i)]->text().trimmed().toInt(&ok);
        if (!ok || v < INT16_MIN || v > INT16_MAX)
            return; // "-" or no whole number: nothing is written
        values[i] = v;
    }
    // Each keystroke or scroll step on one face of the same blocks is one step in all.
    QString key = QStringLiteral("face %1:").arg(f);
    forEachBlock(session_.map(), [&](int l, int n, Block &b) {
        if (b.selected())
            key += QStringLiteral(" %1.%2").arg(l).arg(n);
    });
    session_.changeMerging(QStringLiteral("Face"), key, [&](Content &c) {
        forEachBlock(c.map, [&](int, int, Block &b) {
            if (b.selected())
                b.faces[size_t(f)] =
                    Face{int16_t(values[0]), int16_t(values[1]), int16_t(values[2])};
        });
    });
    // The bars are moved to the typed values with filling_ set, so their valueChanged does not
    // call back here.
    filling_ = true;
    for (int i = 0; i < 3; ++i)
        spinBars_[size_t(i)]->setValue(values[i]);
    filling_ = false;
    // Shown again so that the preview and the face strip follow the new texture.
    showFaceValues();
}

void PropertiesPanel::writeCornerValue(int axis) {
    // Accepts a comma or a dot as the decimal mark, as writeActorValues does.
    QString written = cornerBoxes_[size_t(axis)]->text().trimmed();
    written.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double shown = QLocale::c().toDouble(written, &ok);
    if (!ok)
        return;
    // The key also carries each selected block's sel1 and sel2, so choosing other corners of the
    // same blocks gives a new key.
    QString key = QStringLiteral("corner %1:").arg(axis);
    forEachBlock(session_.map(), [&](int l, int n, Block &b) {
        if (b.selected())
            key += QStringLiteral(" %1.%2.%3%4").arg(l).arg(n).arg(b.sel1).arg(b.sel2);
    });
    session_.changeMerging(QStringLiteral("Coin"), key, [&](Content &c) {
        forEachBlock(c.map, [&](int, int, Block &b) {
            // Each block with a flagged corner has that corner moved on this one axis to the
            // negated typed value: typing 2 stores -2.
            for (int corner = 0; corner < 2; ++corner)
                if (b.flag(corner))
                    b.coord(corner, axis) = -shown + 0.0; // the readout shows the negation
        });
    });
    edited();
}

void PropertiesPanel::spinBarChanged() {
    // All three bar values are copied into the boxes, so writeFaceValues parses what the bars
    // show; setText does not raise textEdited.
    for (int i = 0; i < 3; ++i)
        faceBoxes_[size_t(i)]->setText(QString::number(spinBars_[size_t(i)]->value()));
    writeFaceValues();
}

void PropertiesPanel::edited() {
    if (onEdited)
        onEdited();
}

void PropertiesPanel::showCounts() {
    emptyCountLabel_->setText(QStringLiteral("cube vide : %1").arg(session_.map().empty().count));
    // adjustSize widens the label to its new text, e.g. when the count grows from 9 to 10.
    emptyCountLabel_->adjustSize();
    fullCountLabel_->setText(QStringLiteral("cube plein : %1").arg(session_.map().full().count));
    fullCountLabel_->adjustSize();
}

void PropertiesPanel::forgetFace() {
    texturePreview_->clear();
    // With previewPath_ empty, the next showFaceValues loads the picture again even when the path
    // is the same.
    previewPath_.clear();
}

void PropertiesPanel::blankFace() {
    // With "-" in every box, writeFaceValues writes nothing until whole numbers are typed.
    for (QLineEdit *box : faceBoxes_)
        box->setText(QStringLiteral("-"));
}

std::array<bool, 3> PropertiesPanel::checkedAxes() const {
    return {axisBoxes_[0]->isChecked(), axisBoxes_[1]->isChecked(), axisBoxes_[2]->isChecked()};
}

bool PropertiesPanel::multiSelect() const {
    return multiSelectBox_->isChecked();
}

int PropertiesPanel::dragSpeed() const {
    return dragSpeedBar_->value();
}

void PropertiesPanel::showPointer(const QString &text) {
    pointerLabel_->setText(text);
}

void PropertiesPanel::fitChooser() {
    // Resizes the chooser to its longest face name, following its AdjustToContents policy.
    faceChooser_->adjustSize();
}

} // namespace mapper
