// A demo tournament for trying the program: participants and brackets of 16, 32, 64 and 128
// places, singles and doubles, with ready, decided and bye matches.
#pragma once

#include <QString>

namespace platform {
class Clock;
}  // namespace platform

namespace demo {

// Writes the demo into the working folder (the tournament tables are created first), with a
// tournament name and the clock's date, as at a real tournament. Returns false with a German
// message when the folder already holds participants.
bool writeDemoTournament(const QString& workFolder, QString* message = nullptr);
bool writeDemoTournament(const QString& workFolder, platform::Clock& clock, QString* message = nullptr);

}  // namespace demo
