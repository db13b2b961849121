// The copy of the discipline table for the ranking-tournament program VYK: "ko_disz_vyk.dbf" in
// the working folder, all 27 records of ko_disz with all fields, rewritten whenever disciplines
// change. VYK may hold the file open while it runs beside this program; the copy then waits a
// moment and tries once more, and when the file is still held one notice says so. Nothing that
// keeps the tournament's own tables consistent ever waits for it: the old copy stays whole (the
// file is replaced through a temporary file) and the next discipline change writes it again.
#pragma once

namespace platform {
class Clock;
class Desk;
}  // namespace platform

namespace store {

class Tables;

// The one writer of ko_disz_vyk.dbf, from ko_disz as the program holds it (or as stored, when
// it is not open). True when written; false after the notice.
bool writeKoDiszVyk(Tables& tables, platform::Desk& desk, platform::Clock& clock);

}  // namespace store
