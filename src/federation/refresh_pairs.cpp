/*
 * Brings the pairs of the download's rows into the doubles registrations. For an entry of two rows
 * the code looks up the discipline, then both partners among the participants, then a registration
 * of either partner in that discipline. Depending on what is found, it appends a pair, rewrites an
 * age group, shows a box or passes the entry over. Entries without exactly two rows are gathered
 * during the loop and named in one message after it.
 */
#include "federation/refresh_pairs.h"

#include "federation/download_entries.h"
#include "platform/desk.h"

#include <unordered_map>

namespace federation {

namespace {

// "  7-Meier (TTC Nord)"
QString partner(int number, const QString& name, const QString& club) {
    return dbf::rightAligned(number, 3) + QLatin1Char('-') + name.trimmed() + QStringLiteral(" (") + club.trimmed() +
           QLatin1Char(')');
}

// Shows the two pairings only; neither table is changed, and the caller goes on with the next
// entry.
void differs(platform::Desk& desk, const QString& download, const QString& registered) {
    desk.ok(QStringLiteral("Doppel-Meldung Click-tt und Melde-Liste stimmen nicht überein.\n\nClick-tt:    ") +
                download + QStringLiteral("\nMeldeliste: ") + registered +
                QStringLiteral("\n\nINFO:\nFür die Erstellung der XML-Upload-Datei zählen die tatsächlichen "
                               "KO-Felder\nund nicht die Melde-Liste. Für die Ergebn.Übernahme muss dann "
                               "Click-tt mit dem KO-Feld übereinstimmen."),
            QStringLiteral("INFO:"));
}

// The entry's rows as the box names them: "Doppel D7 (Meier Hans)".
QString entryText(const dbf::Table& sp, const DoublesEntry& e) {
    QStringList persons;
    for (int r : e.rows)
        persons << sp.str(r, sp.requireField(u"nachname")).trimmed() + QLatin1Char(' ') +
                       sp.str(r, sp.requireField(u"vorname")).trimmed();
    return e.type0 + QLatin1Char(' ') + e.player + QStringLiteral(" (") + persons.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

}  // namespace

int refreshPairs(dbf::Table& teiln, dbf::Table& sp, dbf::Table& disz, dbf::Table& doppel, platform::Desk& desk) {
    std::unordered_map<QString, int> byKey;  // the first participant of each person
    // Walking from the last record down lets a lower record overwrite a higher one: if records 4
    // and 9 have the same key, 4 remains.
    for (int r = teiln.recordCount(); r >= 1; --r)
        if (!teiln.isHidden(r)) byKey[participantKey(teiln.row(r))] = r;
    const int lfd = teiln.requireField(u"lfd_nr");
    const int dDisz = doppel.requireField(u"disz"), n1 = doppel.requireField(u"lfdnr1"),
              n2 = doppel.requireField(u"lfdnr2");
    // the first registration of that discipline that holds the participant number
    const auto registered = [&](const QString& code, long long nr) {
        // The record count is read again on each call, so pairs appended earlier in the same run
        // are searched too. The number is compared with both columns because a partner may stand
        // in either place.
        for (int r = 1; r <= doppel.recordCount(); ++r)
            if (!doppel.isHidden(r) && doppel.str(r, dDisz).trimmed() == code &&
                (doppel.integer(r, n1) == nr || doppel.integer(r, n2) == nr))
                return r;
        // Record numbers start at 1, so 0 is free to mean that nothing was found.
        return 0;
    };

    QStringList incomplete;
    int added = 0;
    for (const DoublesEntry& e : doublesEntries(sp)) {
        if (e.rows.size() != 2) {
            incomplete << entryText(sp, e);
            continue;
        }
        // An entry that gets no discipline is skipped without joining the incomplete ones.
        const int d = pairDiscipline(disz, e.ageGroup, mixedEntry(e.type0));
        if (d == 0) continue;
        // A partner that is not found stays 0, and the entry is then passed over without a
        // message.
        int partners[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const auto it = byKey.find(personKey(participantPerson(sp.row(e.rows[size_t(i)]))));
            if (it != byKey.end()) partners[i] = it->second;
        }
        if (partners[0] == 0 || partners[1] == 0) continue;
        const long long first = teiln.integer(partners[0], lfd), second = teiln.integer(partners[1], lfd);
        if (first <= 0 || second <= 0) continue;  // a participant without number cannot be registered
        const QString code = disz.str(d, disz.requireField(u"disz")).trimmed();
        // The second partner is asked only when the first has no registration. If the download
        // pairs 7 with 12 while 7/3 and 12/5 are registered, the box shows 7/3 alone.
        int found = registered(code, first);
        if (found == 0) found = registered(code, second);
        if (found == 0) {
            const dbf::Row a = teiln.row(partners[0]), b = teiln.row(partners[1]);
            appendPair(doppel, disz.row(d), e.ageGroup, a, &b);
            ++added;
            continue;
        }
        const dbf::Row p = doppel.row(found);
        const long long a = p.integer("lfdnr1"), b = p.integer("lfdnr2");
        // The order of the partners does not count: 7/12 in the download agrees with a registered
        // 12/7.
        if ((a == first && b == second) || (a == second && b == first)) {
            p.setStr("age_group", e.ageGroup);
            continue;
        }
        const dbf::Row t1 = teiln.row(partners[0]), t2 = teiln.row(partners[1]);
        differs(desk,
                partner(int(first), t1.str("name"), t1.str("verein")) + QStringLiteral("   / ") +
                    partner(int(second), t2.str("name"), t2.str("verein")),
                partner(int(a), p.str("_name1"), p.str("_verein1")) + QStringLiteral("   / ") +
                    partner(int(b), p.str("_name2"), p.str("_verein2")));
    }
    if (!incomplete.isEmpty())
        desk.information(QStringLiteral("Doppelmeldung(en) mit unvollständigen Partnerdaten übergangen: ") +
                             incomplete.join(QStringLiteral("; ")),
                         QStringLiteral("INFO:"));
    if (added > 0)
        desk.warning(dbf::rightAligned(added, 3) +
                         QStringLiteral("  Doppelmeldungen wurden aus Click-tt der Meldeliste zugefügt !"),
                     {}, 2500);
    return added;
}

}  // namespace federation
