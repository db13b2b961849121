// What the participants form gets back from the age-class choice "Click-tt  Auswahl"
// (ctt_tln_wahl_ko), the modal window that picks participants out of the federation's ranking
// table. Everything else it does reaches the form through the tables: after a save, the chosen
// players that ko_teiln did not hold yet stand at its end with the number 0 (the form numbers
// them), the registrations and age groups are written, ko_teiln is marked in the change log and records marked
// as deleted are visible. After "Abbruch" none of this happens.
#pragma once

#include <QString>

#include <array>

namespace participants {

struct AgeClassChoice {
    bool saved = false;  // closed by "Speichern und Benden"; false after "Abbruch"
    // After a save: the names (bemerkung) of the 15 singles disciplines, ko_disz records 1..15
    // in record order, as the save left them; the registration boxes take them as captions.
    std::array<QString, 15> singles{};
};

}  // namespace participants
