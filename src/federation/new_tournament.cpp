/*
 * Turns a staged click-TT download into a complete tournament in two phases. The planning phase
 * reads the staged tables and ko_disz and gathers disciplines, participants and possible refusal
 * messages in a NewTournamentPlan, writing to no table of the work folder. The writing phase
 * starts only with a plan that has participants and no refusal: it replaces the exchange tables,
 * deletes the old tournament, then writes disciplines, participants and pairs in that order,
 * because the pairs are looked up in the two tables written before them.
 */
#include "federation/new_tournament.h"

#include "federation/download_entries.h"
#include "federation/download_reading.h"
#include "maintenance/deletion.h"
#include "platform/clock.h"
#include "store/definitions.h"
#include "store/extern_copy.h"
#include "store/guard.h"
#include "store/settings.h"
#include "store/tables.h"
#include "store/vyk_copy.h"

#include <algorithm>
#include <unordered_map>

namespace federation {

namespace {

const QString kOperation = QStringLiteral("Neues Click-tt Turnier");

constexpr int kSingles = 15;
constexpr int kRecords = 27;

platform::Message box(const QString& text, const QString& title, platform::Icon icon = platform::Icon::None) {
    return {text, title, platform::Buttons::Ok, icon, 0, std::nullopt};
}

// Only builds the two messages, in the order they are shown; the planner has no desk, so the
// caller shows them once the plan comes back.
std::vector<platform::Message> tooManyDisciplines(const QString& type, const QString& name) {
    return {box(QStringLiteral("ACHTUNG ") + type + QStringLiteral(" - Disziplin: '") + name +
                    QStringLiteral("'   konnte nicht eingetragen werden.\n\n"
                                   "Es wurden zu viele Diszipline vordefiniert. Bitte nicht benötigte Löschen und "
                                   "Einlesen wiederhohlen."),
                QStringLiteral("ACHTUNG zu viele Diszipline definiert !"), platform::Icon::Stop),
            box(QStringLiteral("Einlesen XML-Datei abgebrochen.\n"
                               "Nach Löschung nicht benötigter Diszipline Vorgang wiederhohlen !!!"),
                QStringLiteral("ABBRUCH:"))};
}

// Hands out the records of ko_disz while the competitions are read. Participants must be planned
// with the same object afterwards, since singlesRecord finds only names that disciplines() has
// already entered.
class Planner {
public:
    explicit Planner(const dbf::Table& koDisz) {
        const int disz = koDisz.requireField(u"disz"), kurz = koDisz.requireField(u"kurzbez");
        // Only code and sign are taken over. Each slot starts nameless and free, even when the
        // record still describes a discipline of the old tournament.
        for (int r = 1; r <= std::min(koDisz.recordCount(), kRecords); ++r)
            m_slots.push_back({koDisz.str(r, disz).trimmed(), koDisz.str(r, kurz).trimmed(), {}, false});
    }

    // One discipline per competition; false (with the refusal) when no record is left.
    bool disciplines(const dbf::Table& tour, NewTournamentPlan& plan) {
        const int type = tour.requireField(u"type"), ag = tour.requireField(u"age_group");
        for (int r = 1; r <= tour.recordCount(); ++r) {
            const QString t = tour.str(r, type).trimmed();
            const QString ageGroup = tour.str(r, ag).trimmed();
            if (t.startsWith(u"Einzel")) {
                // The name is cut to 17 characters first and trimmed second, and the lookup in
                // participants() must do the same or entries miss their discipline. "Herren
                // A-Klasse bis 1800" becomes "Herren A-Klasse b" on both sides, so two age groups
                // that differ only after the 17th character share one record.
                const QString name = tour.str(r, ag).left(17).trimmed();
                if (singlesRecord(name) > 0) continue;  // shares the discipline of that name
                const int i = free(0, kSingles);
                if (i < 0) {
                    plan.refusal = tooManyDisciplines(t, name);
                    return false;
                }
                define(plan, i, name, ageGroup, false);
            } else {
                // A type that does not begin with "Einzel" lands here. Unlike singles, doubles are
                // not merged by name: each competition takes a record of its own.
                const int i = free(kSingles, kRecords);
                if (i < 0) {
                    plan.refusal = tooManyDisciplines(t, ageGroup);
                    return false;
                }
                // "Doppel" with age group "Herren" gives "Dopp.Herren", "Mixed" with the same
                // group "Mix.Herren". The prefix counts towards the 17 characters, while ageGroup
                // itself is kept uncut.
                const QString prefix = t.startsWith(u"Dopp") ? QStringLiteral("Dopp.") : t.left(3) + QLatin1Char('.');
                DisciplineDefinition& d = define(plan, i, (prefix + ageGroup).left(17), ageGroup, true);
                const bool mixed = t.toUpper().startsWith(u"MIXED");
                // Mixed gets diff false and maennl true; other doubles get diff true, with maennl
                // false only when the age group is one for women.
                d.diff = !mixed;
                d.maennl = mixed || !doublesForWomen(ageGroup);
                plan.doublesDisciplines = true;
            }
        }
        return true;
    }

    // The record (1..15) of the singles discipline of that name; 0 when none.
    int singlesRecord(const QString& name) const {
        for (int i = 0; i < std::min(int(m_slots.size()), kSingles); ++i)
            if (m_slots[size_t(i)].taken && m_slots[size_t(i)].name == name) return i + 1;
        return 0;
    }
    QString code(int recno) const { return m_slots[size_t(recno - 1)].code; }

private:
    struct Slot {
        QString code, kurzbez, name;
        bool taken;
    };

    // Searches the half-open range from..to of zero-based slots: 0 to 15 covers records 1 to 15,
    // 15 to 27 covers records 16 to 27. A shorter ko_disz ends the search earlier; -1 means that
    // no slot is left.
    int free(int from, int to) const {
        for (int i = from; i < std::min(int(m_slots.size()), to); ++i)
            if (!m_slots[size_t(i)].taken) return i;
        return -1;
    }

    // Claims slot i and adds its definition to the plan, with the record number one above the
    // index. The returned reference points into plan.disciplines, so it must be used before the
    // next call, whose push_back may move the elements.
    DisciplineDefinition& define(NewTournamentPlan& plan, int i, const QString& name, const QString& ageGroup,
                                 bool doubles) {
        Slot& s = m_slots[size_t(i)];
        s.taken = true;
        s.name = name;
        DisciplineDefinition d;
        d.recno = i + 1;
        d.bemerkung = name;
        d.ageGroup = ageGroup;
        d.auswahl = s.kurzbez + QLatin1Char(' ') + name;
        d.doubles = doubles;
        plan.disciplines.push_back(d);
        return plan.disciplines.back();
    }

    std::vector<Slot> m_slots;
};

// Every person once, with the singles registrations; false (with the refusal) for a singles entry
// without its discipline.
bool participants(dbf::Table& sp, const Planner& planner, NewTournamentPlan& plan) {
    plan.teiln = dbf::Table::createTemp(store::def::ko_teiln());
    dbf::Table& t = *plan.teiln;
    // Maps a person's key to the record in the planned table, so that several entries of one
    // person end up in one participant.
    std::unordered_map<QString, int> byKey;
    const int type = sp.requireField(u"type"), ag = sp.requireField(u"age_group");
    for (int r = 1; r <= sp.recordCount(); ++r) {
        if (sp.isHidden(r)) continue;
        const dbf::Row row = sp.row(r);
        int singles = 0;
        // The entries mark singles with "SINGLE", whereas the competitions in disciplines() are
        // recognised by "Einzel". Entries of another type still make their person a participant,
        // only without a registration here.
        if (sp.str(r, type).trimmed().toUpper().startsWith(u"SINGLE")) {
            singles = planner.singlesRecord(sp.str(r, ag).left(17).trimmed());
            if (singles == 0) {
                plan.refusal = {box(QStringLiteral("Error , Abbruch der Aktualisierung !"),
                                    QStringLiteral("ERROR Disziplin nicht deklariert !"))};
                return false;
            }
        }
        // Comes after the discipline check on purpose of order: a singles row that names nobody
        // still stops the import when its competition made no discipline.
        if (namesNobody(sp, r)) continue;
        const ParticipantPerson person = participantPerson(row);
        // The 0 is a placeholder until the record is appended. For a key already present nothing
        // is appended, and the person data of the first row stays.
        auto [it, added] = byKey.try_emplace(personKey(person), 0);
        if (added) {
            it->second = t.appendBlank();
            writePerson(t.row(it->second), person);
        }
        // The discipline's record number selects the fields: record 3 fills player3, agegroup3 and
        // the field named by that record's code. A person with entries in records 3 and 7 gets
        // both sets in one record. The entry id is copied as bytes, so it passes through no text
        // conversion.
        if (singles > 0) {
            const dbf::Row p = t.row(it->second);
            p.setBytes(QStringLiteral("player%1").arg(singles), row.bytes("player"));
            p.setStr(QStringLiteral("agegroup%1").arg(singles), row.str("age_group"));
            p.setStr(planner.code(singles), QStringLiteral("J"));
        }
    }
    // Counts persons, not entries: 999 pass, 1000 are refused. The planned table stays in the plan
    // in that case, which is why the caller must check refusal as well as teiln.
    if (t.recordCount() > kMaxParticipants) {
        plan.refusal = {box(QStringLiteral("LfdNr 999 = Max  ist erreicht !\nEinlesen XML-Datei abgebrochen."),
                            QStringLiteral("ABBRUCH:"))};
        return false;
    }
    return true;
}

// ko_teiln gets the participants and their numbers in the order of its tag verein.
void writeParticipants(store::Tables& tables, const dbf::Table& planned) {
    dbf::Table& t = tables.use(QStringLiteral("ko_teiln")).table();
    t.zap();
    t.appendFrom(planned);
    const dbf::Tag* byClub = t.tag(u"verein");
    // The order is collected in full before the first number is written, so the numbering loop
    // does not walk the tag while it changes the table. Without the tag the record order is used.
    std::vector<int> order;
    for (int i = 0; i < (byClub ? byClub->size() : t.recordCount()); ++i)
        order.push_back(byClub ? byClub->recnoAt(i) : i + 1);
    const int lfd = t.requireField(u"lfd_nr");
    for (size_t i = 0; i < order.size(); ++i) t.setNum(order[i], lfd, double(i + 1));
}

void writeDisciplines(store::Tables& tables, const NewTournamentPlan& plan) {
    dbf::Table& d = tables.use(QStringLiteral("ko_disz")).table();
    for (const DisciplineDefinition& def : plan.disciplines) {
        const dbf::Row r = d.row(def.recno);
        r.setStr("bemerkung", def.bemerkung);
        r.setStr("age_group", def.ageGroup);
        r.setStr("auswahl", def.auswahl);
        // Singles records keep these two fields as the deletion left them, because a singles
        // definition carries no meaningful values for them.
        if (def.doubles) {
            r.setLogic(u"MÄ_L", def.maennl);
            r.setLogic("diff", def.diff);
        }
    }
}

// The doubles and mixed entries into Doppel_Mldg, with the two messages; returns the pairs.
int writePairs(maintenance::Env& env, dbf::Table& sp) {
    const std::vector<DoublesEntry> entries = doublesEntries(sp);
    if (entries.empty()) return 0;
    env.desk.ok(QStringLiteral("Doppelmeldungen werden in Meldeliste aufgenommen."),
                QStringLiteral("Doppel-Meldungen:"), platform::Icon::None, 1500);
    dbf::Table& teiln = env.tables.use(QStringLiteral("ko_teiln")).table();
    std::unordered_map<QString, int> byKey;
    // Runs backwards so that a lower record overwrites a higher one: if records 4 and 9 share a
    // key, 9 is entered first and 4 replaces it.
    for (int r = teiln.recordCount(); r >= 1; --r) byKey[participantKey(teiln.row(r))] = r;  // the first wins
    dbf::Table& disz = env.tables.use(QStringLiteral("ko_disz")).table();
    dbf::Table& doppel = env.tables.use(QStringLiteral("Doppel_Mldg")).table();
    int pairs = 0;
    for (const DoublesEntry& e : entries) {
        const int d = pairDiscipline(disz, e.ageGroup, mixedEntry(e.type0));
        if (d == 0) continue;
        // Holds the records of the partners found, each once, so a person listed twice in an entry
        // is not paired with himself. Nobody found skips the entry; one person found is still
        // written, with a null second partner.
        std::vector<int> persons;
        for (int r : e.rows) {
            const auto it = byKey.find(personKey(participantPerson(sp.row(r))));
            if (it != byKey.end() && std::find(persons.begin(), persons.end(), it->second) == persons.end())
                persons.push_back(it->second);
        }
        if (persons.empty()) continue;
        std::optional<dbf::Row> second;
        if (persons.size() > 1) second = teiln.row(persons[1]);
        appendPair(doppel, disz.row(d), e.ageGroup, teiln.row(persons[0]), second ? &*second : nullptr);
        ++pairs;
    }
    if (pairs > 0)
        env.desk.warning(
            dbf::rightAligned(pairs, 3) + QStringLiteral("  Doppelmeldungen wurden in Meldeliste eingetragen !"), {},
            2500);
    return pairs;
}

// The table takes at most 60 characters, while the settings in memory get the whole name, even if
// koconfig has no record.
void storeName(store::Tables& tables, store::Settings& settings, const QString& name) {
    dbf::Cursor& cfg = tables.use(QStringLiteral("koconfig"));
    if (cfg.first()) cfg.setStr("turnier_na", name.left(60));
    settings.turnier_name = name;
}

// Every table the click writes, opened before anything changes; false after the box.
bool openAll(store::Tables& tables, platform::Desk& desk) {
    const std::pair<const char*, const char*> all[] = {
        {"ko_disz", nullptr},    {"zeit", "dDisz"},        {"spiele", nullptr},     {"schiris", nullptr},
        {"schiz_einz", nullptr}, {"Doppel_Mldg", nullptr}, {"schiri_log", nullptr}, {"koconfig", nullptr},
        {"ko_Blocker", nullptr}, {"ko_teiln", nullptr}};
    // Stops at the first table refused and leaves those already open as they are; the caller
    // closes them.
    for (const auto& [table, alias] : all)
        if (!store::openGuarded(tables, desk, QString::fromLatin1(table),
                                alias ? QString::fromLatin1(alias) : QString(), kOperation))
            return false;
    return true;
}

}  // namespace

// The participants are planned only if every competition found a record. Otherwise teiln stays
// null and the refusal is set.
NewTournamentPlan planNewTournament(const DownloadTables& staged, const dbf::Table& koDisz) {
    NewTournamentPlan plan;
    const dbf::Table& tour = *staged.tournament;
    if (tour.recordCount() > 0) plan.turnierName = tour.str(1, tour.requireField(u"turn_name")).trimmed();
    Planner planner(koDisz);
    if (planner.disciplines(tour, plan)) participants(*staged.spielerTtr, planner, plan);
    return plan;
}

NewTournamentOutcome ctt_neues_turnier(maintenance::Env& env, const std::function<void(bool)>& freeze) {
    NewTournamentOutcome out;
    store::Tables& tables = env.tables;
    if (!maintenance::frage_loeschen(env.desk)) return out;
    if (freeze) freeze(true);
    const std::optional<StagedDownload> staged = xml_ko_einlesen2(tables, env.desk, kNeuesTurnier);
    // Released before the result is looked at, so the window repaints again even when reading
    // failed.
    if (freeze) freeze(false);
    if (!staged) return out;

    NewTournamentPlan plan;
    if (store::openGuarded(tables, env.desk, QStringLiteral("ko_disz"), {}, kOperation)) {
        plan = planNewTournament(staged->tables, tables.cursor(QStringLiteral("ko_disz")).table());
        for (const platform::Message& m : plan.refusal) env.desk.message(m);
    }
    // The last check on the plan: teiln is null when ko_disz could not be opened or the
    // disciplines did not fit, and a refusal can also exist beside a filled teiln.
    if (!plan.teiln || !plan.refusal.empty() || !openAll(tables, env.desk)) {
        tables.closeAll();
        return out;
    }
    if (!replaceDownloadTables(tables, env.desk, staged->tables, kOperation)) return out;
    // Set before the deletion begins, so a failure halfway through is reported as deleted but not
    // complete.
    out.deleted = true;
    try {
        maintenance::alles_loeschen(tables, env.settings);
        out.turnierName = plan.turnierName;
        storeName(tables, env.settings, plan.turnierName);
        writeDisciplines(tables, plan);
        store::writeKoDiszVyk(tables, env.desk, env.clock);
        writeParticipants(tables, *plan.teiln);
        tables.closeAll();
        // Reads the entries from the staged table in memory, and needs ko_teiln and ko_disz
        // already written to find partners and discipline.
        if (plan.doublesDisciplines) writePairs(env, *staged->tables.spielerTtr);
        out.complete = true;
    } catch (const dbf::Error& e) {
        store::error_use_extern(env.desk, e, store::ErrorPlace::here(kOperation));
    }
    tables.closeAll();
    // A tournament written only in part is not copied to the shared folder and gets no closing
    // message.
    if (!out.complete) return out;

    store::ExternCopier(tables, env.desk, env.clock).copySite(store::ExternSite::FederationNew);
    QString text = QStringLiteral("Die Teilnehmer stehen fürs Turnier zur Verfügung !");
    if (staged->blankRatings > 0)
        text += QStringLiteral("\n\nfür   ") + staged->result().trimmed() +
                QStringLiteral("  Teilnehmer ist kein TTR-Wert vorhanden !");
    env.desk.message({text, QStringLiteral("XML-Datei-IMPORT aus Click-tt abgeschlossen !"), platform::Buttons::Ok,
                      platform::Icon::Question, 0, std::nullopt});
    tables.closeAll();
    return out;
}

}  // namespace federation
