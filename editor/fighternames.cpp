/*
 * Turns fighter kind, weapon and control numbers into French labels for display. A number outside
 * the known values gets a generic label that carries the number, so no value is left without a
 * name.
 */
#include "fighternames.h"

#include "matchdata.h"

namespace mapper {

QString kindName(int kind) {
    static const char *const names[MatchKinds] = {
        "Soldat (joueur 1)", "Soldat (joueur 2)", "Gobelin", "Robot",
        "Porc infernal",     "Tête de mort",      "Boule"};
    // The label list is sized MatchKinds and indexed from 0. Kind 9 falls outside and reads "Genre
    // 9".
    return kind >= 0 && kind < MatchKinds ? QString::fromUtf8(names[kind])
                                          : QStringLiteral("Genre %1").arg(kind);
}

QString weaponName(int weapon) {
    static const char *const names[MatchWeapons] = {"Main nue", "Lance-roquettes", "Pistolet",
                                                    "Mitrailleuse", "Fusil à lunette"};
    return weapon >= 0 && weapon < MatchWeapons ? QString::fromUtf8(names[weapon])
                                                : QStringLiteral("Arme %1").arg(weapon);
}

QString controlName(int control) {
    switch (control) {
    case ControlPlayer:
        return QStringLiteral("Joueur");
    case ControlComputer:
        return QStringLiteral("Ordinateur");
    case ControlNone:
        return QStringLiteral("Aucun");
    default:
        // Any unlisted control value, such as 5, reads "Contrôle 5".
        return QStringLiteral("Contrôle %1").arg(control);
    }
}

} // namespace mapper
