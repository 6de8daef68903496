/*
 * Builds the dialog that adds a level to the game and the window that shows a played level.
 * AddLevelDialog fills its boxes from a proposed LevelRow. row() reads them back into a LevelRow,
 * and problem() checks that row's three file names against the game folder, naming only the first
 * one that fails. PlayReportWindow keeps a copy of the last report shown and maps each click on
 * its list back to that report's line, passing the line's place to onPlace. The Rejouer button
 * only calls onReplay.
 */
#include "gamewindows.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mapper {

AddLevelDialog::AddLevelDialog(const QDir &gameFolder, const LevelRow &proposed, QWidget *parent)
    : QDialog(parent), game_(gameFolder) {
    setWindowTitle(QStringLiteral("Ajouter au jeu"));
    setObjectName(QStringLiteral("ajouterAuJeu"));
    auto *form = new QFormLayout;
    // Each file box starts with the proposed name and is at least 280 pixels wide; the object name
    // is what lets the box be found by name.
    const auto box = [&](const std::string &text, const char *name) {
        auto *e = new QLineEdit(QString::fromStdString(text), this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(280);
        return e;
    };
    map_ = box(proposed.mapFile, "carte");
    match_ = box(proposed.matchFile, "match");
    weapons_ = box(proposed.weaponsFile, "armes");
    gravity_ = new QDoubleSpinBox(this);
    gravity_->setObjectName(QStringLiteral("gravite"));
    // Decimals are set before the range and the value because the spin box rounds to its decimals
    // and clamps to its range. A proposed gravity of 0.25 shows as 0.1 and 0.00123 as 0.0012, and
    // row() then gives that shown value rather than the proposed one.
    gravity_->setDecimals(4);
    gravity_->setRange(0, 0.1);
    gravity_->setSingleStep(0.001);
    gravity_->setValue(proposed.gravity);
    teams_ = new QCheckBox(QStringLiteral("Jeu en équipes"), this);
    teams_->setObjectName(QStringLiteral("equipes"));
    // Only a value of exactly 1 checks the box. A proposed 2 shows unchecked, and row() then turns
    // it into 0.
    teams_->setChecked(proposed.teamPlay == 1);
    fog_ = new QCheckBox(QStringLiteral("Brouillard"), this);
    fog_->setObjectName(QStringLiteral("brouillard"));
    fog_->setChecked(proposed.fog == 1);
    form->addRow(QStringLiteral("Carte :"), map_);
    form->addRow(QStringLiteral("Match :"), match_);
    form->addRow(QStringLiteral("Armes :"), weapons_);
    form->addRow(QStringLiteral("Gravité :"), gravity_);
    form->addRow(QString(), teams_);
    form->addRow(QString(), fog_);
    note_ = new QLabel(QStringLiteral("Les fichiers sont nommés depuis le dossier du jeu :\n%1")
                           .arg(QDir::toNativeSeparators(game_.absolutePath())),
                       this);
    note_->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ajouter"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note_);
    layout->addWidget(buttons);
}

// Names are trimmed of surrounding blanks before use, and the two flags are always written back as
// 1 or 0, whatever the proposed row held.
LevelRow AddLevelDialog::row() const {
    LevelRow r;
    r.mapFile = map_->text().trimmed().toStdString();
    r.matchFile = match_->text().trimmed().toStdString();
    r.weaponsFile = weapons_->text().trimmed().toStdString();
    r.gravity = float(gravity_->value());
    r.teamPlay = teams_->isChecked() ? 1 : 0;
    r.fog = fog_->isChecked() ? 1 : 0;
    return r;
}

// The files are checked in the order carte, match, armes, and the first failure is returned, so
// one message names one file. Each name is resolved against the game folder, as row() gives it.
QString AddLevelDialog::problem() const {
    const LevelRow r = row();
    const std::pair<const char *, const std::string *> files[] = {
        {"La carte", &r.mapFile},
        {"Le match", &r.matchFile},
        {"Le fichier d'armes", &r.weaponsFile}};
    for (const auto &[what, name] : files) {
        const QString shown = QString::fromStdString(*name);
        if (name->empty())
            return QStringLiteral("%1 n'est pas choisi.").arg(QString::fromUtf8(what));
        // An absolute name is refused even if it points into the folder. Otherwise
        // nameInGameFolder refuses a name that climbs out of the folder, such as ../autre/a.map.
        if (QDir::isAbsolutePath(shown) || !nameInGameFolder(game_, game_.filePath(shown)))
            return QStringLiteral("%1 « %2 » n'est pas dans le dossier du jeu (%3) ; "
                                  "enregistrez-le dans ce dossier.")
                .arg(QString::fromUtf8(what), shown,
                     QDir::toNativeSeparators(game_.absolutePath()));
        // Existence is checked only once the name is known to lie inside the folder. A folder with
        // that name also fails, since isFile is false for it.
        if (!QFileInfo(game_.filePath(shown)).isFile())
            return QStringLiteral("%1 « %2 » n'existe pas dans le dossier du jeu ; "
                                  "enregistrez-le d'abord.")
                .arg(QString::fromUtf8(what), shown);
    }
    return QString();
}

PlayReportWindow::PlayReportWindow(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Jouer la partie"));
    setObjectName(QStringLiteral("jouerPartie"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("La partie jouée par les règles du jeu, le joueur 1 "
                                              "immobile. Cliquez une ligne qui nomme un endroit "
                                              "pour le voir dans les vues."),
                               this);
    heading->setWordWrap(true);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lignes"));
    list_->setWordWrap(true);
    auto *again = new QPushButton(QStringLiteral("Rejouer"), this);
    again->setObjectName(QStringLiteral("rejouer"));
    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(again);
    buttons->addWidget(close);
    layout->addWidget(heading);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(560, 260);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(again, &QPushButton::clicked, this, [this] {
        if (onReplay)
            onReplay();
    });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = list_->row(item);
        // Rows map to report_.lines by index, which holds because showReport adds exactly one item
        // per line, in order. The bound check drops any row outside the stored report.
        if (row < 0 || size_t(row) >= report_.lines.size())
            return;
        const PlayLine &line = report_.lines[size_t(row)];
        // A click on a line without a place does nothing, and so does any click while onPlace is
        // unset.
        if (line.hasPlace && onPlace)
            onPlace(line.place, line.fighter);
    });
}

void PlayReportWindow::showReport(const PlayReport &report) {
    // The report is copied before the list is rebuilt, so the click handler always reads the lines
    // now shown. Clearing the list first makes a second report replace the first.
    report_ = report;
    list_->clear();
    for (const PlayLine &line : report.lines) {
        auto *item = new QListWidgetItem(line.text, list_);
        if (line.hasPlace)
            item->setToolTip(QStringLiteral("Cliquez pour voir l'endroit dans les vues."));
    }
}

} // namespace mapper
