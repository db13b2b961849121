/*
 * Keeps the watch list in the blocker table, where a row's record number doubles as its marker
 * number. The table is prepared first, since a choice needs rows to write into and the list of
 * active rows reads mk. Filling the list also copies the shown flags, and a later restore puts
 * that copy back, so every new filling moves the point to which the restore returns. Adding,
 * switching and clearing work on the rows of the same table.
 */
#include "views/watch_list.h"

#include "dbf/table.h"
#include "platform/desk.h"
#include "store/creators.h"

namespace views {

namespace {

constexpr int kRows = 9;

// Gives 0 for a marker outside 1 to 9 or past the last record, so callers test a single value;
// with seven records, marker 8 gives 0.
int markerRecord(const dbf::Table& b, int mk) { return mk >= 1 && mk <= kRows && mk <= b.recordCount() ? mk : 0; }

}  // namespace

void prepareBlocker(dbf::Cursor& blocker) {
    store::fillBlocker(blocker);
    dbf::Table& b = blocker.table();
    const int mk = b.requireField(u"mk");
    for (int r = 1; r <= b.recordCount(); ++r) b.setStr(r, mk, QString::number(r));
}

std::vector<WatchLine> fillWatchList(dbf::Table& b) {
    const int fNr = b.requireField(u"lfd_nr"), fName = b.requireField(u"name_vorna");
    const int fAktiv = b.requireField(u"aktiv"), fAlt = b.requireField(u"akt_alt");
    std::vector<WatchLine> lines;
    for (int r = 1; r <= b.recordCount(); ++r) {
        const bool aktiv = b.logic(r, fAktiv);
        // The copy comes before the test for a free row, so that restoreAktiv finds a current
        // akt_alt in free rows too.
        b.setLogic(r, fAlt, aktiv);
        const int nr = int(b.integer(r, fNr));
        if (nr <= 0) continue;
        lines.push_back(
            {r, nr, dbf::rightAligned(nr, 4), QLatin1Char(' ') + b.str(r, fName), dbf::rightAligned(r, 2), aktiv});
    }
    return lines;
}

bool toggleAktiv(dbf::Table& b, int mk) {
    const int r = markerRecord(b, mk);
    if (r == 0) return false;
    const int f = b.requireField(u"aktiv");
    b.setLogic(r, f, !b.logic(r, f));
    return true;
}

int freeRow(const dbf::Table& b) {
    const int fNr = b.requireField(u"lfd_nr");
    for (int r = 1; r <= std::min(kRows, b.recordCount()); ++r)
        if (b.integer(r, fNr) == 0) return r;
    return 0;
}

AddOutcome addWatched(dbf::Table& b, platform::Desk& desk, const QString& chosenLine) {
    // The row is looked for before the chosen line is read, so a full list is reported even when
    // nothing was chosen.
    const int free = freeRow(b);
    if (free == 0) {
        desk.ok(QStringLiteral("Es können maximal nur 9 Spieler zur Beobachtung eingetragen werden.\n\n"
                               "Für eine Neuaufnahme muß vorher ein Spieler entfernt werden !"),
                QStringLiteral("ACHTUNG: 'Liste ist voll !'"), platform::Icon::Information);
        return AddOutcome::Full;
    }
    const QStringList parts = chosenLine.split(QStringLiteral("§"));
    const int nr = parts.value(0).trimmed().toInt();
    // A usable line such as "12§Maier§Jan§TTC§ 3" splits into five parts; the test on the size
    // also guards the indexed access to parts[1] to parts[4] below.
    if (nr <= 0 || parts.size() < 5) return AddOutcome::NothingChosen;
    const QString name = parts[1].trimmed(), vorname = parts[2].trimmed(), verein = parts[3].trimmed();
    const int fNr = b.requireField(u"lfd_nr");
    for (int r = 1; r <= b.recordCount(); ++r) {
        if (b.integer(r, fNr) == nr) {
            desk.ok(QLatin1Char('"') + name + QLatin1Char(' ') + vorname + QLatin1Char('"') +
                        QStringLiteral("   ist schon eingetragen !"),
                    QStringLiteral("INFO"), platform::Icon::Information);
            return AddOutcome::Duplicate;
        }
    }
    dbf::Row row = b.row(free);
    row.setNum("lfd_nr", nr);
    row.setStr("name", name);
    row.setStr("vorname", vorname);
    row.setStr("verein", verein);
    row.setStr("name_vorna", name + QLatin1Char(' ') + vorname);
    row.setNum("anz_disz", parts[4].trimmed().toInt());
    // A new entry starts with its markers off; toggleAktiv switches them on.
    row.setLogic("aktiv", false);
    return AddOutcome::Added;
}

void clearWatched(dbf::Table& b, int mk) {
    const int r = markerRecord(b, mk);
    if (r == 0) return;
    dbf::Row row = b.row(r);
    for (const char* f : {"lfd_nr", "name", "vorname", "verein", "name_vorna", "aktiv", "anz_disz"}) row.blank(f);
}

void restoreAktiv(dbf::Table& b) {
    const int fAktiv = b.requireField(u"aktiv"), fAlt = b.requireField(u"akt_alt");
    for (int r = 1; r <= b.recordCount(); ++r) b.setLogic(r, fAktiv, b.logic(r, fAlt));
}

std::vector<Watched> activeWatched(const dbf::Table& b) {
    const int fNr = b.requireField(u"lfd_nr"), fName = b.requireField(u"name_vorna");
    const int fAktiv = b.requireField(u"aktiv"), fMk = b.requireField(u"mk");
    std::vector<Watched> out;
    for (int r = 1; r <= b.recordCount(); ++r) {
        if (!b.logic(r, fAktiv)) continue;
        out.push_back({b.str(r, fMk).trimmed().toInt(), int(b.integer(r, fNr)), dbf::rtrim(b.str(r, fName))});
    }
    return out;
}

}  // namespace views
