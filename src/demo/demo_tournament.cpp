/*
 * Fills a work folder with invented players, entries and partly played brackets, so that the
 * program has something to show. Tables are checked first, and a folder that already has
 * participants is refused. After that the data goes in by dependency: player records, then
 * discipline records, then one bracket block per plan, whose entrants point back to the players by
 * number. Byes are decided before the other matches, because the match loop recognises them by
 * their result. All random choices come from one generator with a fixed seed, so each run draws
 * the same players and results.
 */
#include "demo/demo_tournament.h"

#include "bracket/block.h"
#include "bracket/model.h"
#include "bracket/winning_sets.h"
#include "platform/clock.h"
#include "platform/silent_desk.h"
#include "store/settings.h"
#include "store/struc_test.h"
#include "store/tables.h"

#include <QDir>

#include <random>

namespace demo {

namespace {

// The umlauts are stored as bytes and read back with fromUtf8, so these literals have to be
// compiled as UTF-8.
const char* kSurnames[] = {
    "Müller",  "Schmidt", "Schneider", "Fischer",  "Weber", "Meyer",   "Wagner",   "Becker",  "Schulz",  "Hoffmann",
    "Schäfer", "Koch",    "Bauer",     "Richter",  "Klein", "Wolf",    "Schröder", "Neumann", "Schwarz", "Zimmermann",
    "Braun",   "Krüger",  "Hofmann",   "Hartmann", "Lange", "Schmitt", "Werner",   "Schmitz", "Krause",  "Meier",
    "Lehmann", "Köhler",  "Huber",     "Kaiser",   "Fuchs", "Peters",  "Lang",     "Scholz",  "Möller",  "Weiß"};
const char* kMen[] = {"Lukas",  "Jonas",  "Felix",  "Maximilian", "Paul",    "Leon",   "Tim",   "Jan",
                      "Stefan", "Jürgen", "Thomas", "Michael",    "Andreas", "Markus", "Frank", "Peter"};
const char* kWomen[] = {"Anna",  "Lena",   "Sophie",  "Marie",  "Laura", "Julia", "Sarah",  "Katrin",
                        "Petra", "Sabine", "Claudia", "Monika", "Jana",  "Eva",   "Birgit", "Ute"};
const char* kClubs[] = {"TTC Grünweiß",    "TSV Oberau",   "SV Blau-Rot",  "TTF Lindach",
                        "DJK Sankt Georg", "TuS Hainfeld", "TTV Mühlberg", "SC Bergheim"};

const QString kDemoName = QStringLiteral("Demo-Turnier  Vereinsmeisterschaft");

struct Person {
    int nr;
    QString name, vorname, verein;
    bool male;
    int ttr;
    int year;
};

}  // namespace

bool writeDemoTournament(const QString& work, QString* message) {
    platform::SystemClock clock;
    return writeDemoTournament(work, clock, message);
}

bool writeDemoTournament(const QString& work, platform::Clock& clock, QString* message) {
    QDir().mkpath(work);
    store::Tables t(work, QDir(work).filePath(QStringLiteral("shared")));
    store::Settings s;
    platform::SilentDesk desk;  // the demo runs without an operator
    if (!store::struc_test(t, s, desk, clock)) {
        if (message) *message = desk.last;
        return false;
    }
    dbf::Cursor& teiln = t.open(QStringLiteral("ko_teiln"));
    // The check comes before the first demo record is written, so an existing tournament keeps its
    // name, date and participants.
    if (teiln.table().recordCount() > 0) {
        if (message)
            *message =
                QStringLiteral("Im Ordner %1 gibt es schon Teilnehmer; die Demo wird nicht geschrieben.").arg(work);
        return false;
    }
    // the tournament's name and date, shown on the Start and configuration pages
    {
        dbf::Cursor& cfg = t.open(QStringLiteral("koconfig"));
        // An existing first record is reused and its name and date overwritten; only an empty
        // table gets a new one.
        if (!cfg.first()) cfg.appendBlank();
        cfg.setStr("turnier_na", kDemoName);
        cfg.setStr("turnier_da", clock.today().toString(QStringLiteral("dd.MM.yy")));
        t.close(QStringLiteral("koconfig"));
    }
    // The sequence of mt19937 is fixed by the standard, and plain remainders keep the results
    // equal across libraries, which the standard distributions would not. One more draw anywhere
    // shifts every later value, including the match results.
    std::mt19937 rnd(20261227);
    std::vector<Person> people;
    for (int i = 1; i <= 120; ++i) {
        const bool male = i <= 84;
        // Braces evaluate their members from left to right, so the draws are always surname, first
        // name, club, rating, year. Ratings run from 900 to 2199 and years from 1960 to 2009.
        Person p{i,
                 QString::fromUtf8(kSurnames[rnd() % std::size(kSurnames)]),
                 QString::fromUtf8(male ? kMen[rnd() % std::size(kMen)] : kWomen[rnd() % std::size(kWomen)]),
                 QString::fromUtf8(kClubs[rnd() % std::size(kClubs)]),
                 male,
                 int(900 + rnd() % 1300),
                 int(1960 + rnd() % 50)};
        people.push_back(p);
        dbf::Row r = teiln.table().row(teiln.table().appendBlank());
        r.setNum("lfd_nr", p.nr);
        r.setStr("name", p.name);
        r.setStr("vorname", p.vorname);
        r.setStr("verein", p.verein);
        r.setStr("geb_jahr", QString::number(p.year));
        r.setStr(u"MÄ_L", male ? QStringLiteral("J") : QStringLiteral(" "));
        r.setStr("ttr", QString::number(p.ttr));
        // One person can carry several marks: a man born in 1970 gets e_a and e_d. The year limits
        // are repeated where the youth and senior lists are built, and both places must agree.
        if (male) r.setStr("e_a", QStringLiteral("J"));
        if (!male) r.setStr("e_b", QStringLiteral("J"));
        if (p.year >= 2008) r.setStr("e_c", QStringLiteral("J"));
        if (p.year <= 1986) r.setStr("e_d", QStringLiteral("J"));
    }

    // the disciplines: name, and the table marks the lists show
    dbf::Cursor& disz = t.open(QStringLiteral("ko_disz"));
    // Works on a record number that must already exist in ko_disz. The akt mark and the size set
    // here are read again by the last loop, and the size should equal that of the matching plan,
    // such as 128 for the men.
    auto name = [&](int rec, const QString& bem, int feld) {
        dbf::Row r = disz.table().row(rec);
        r.setStr("bemerkung", bem);
        r.setStr("auswahl", r.str("kurzbez").trimmed() + QLatin1Char(' ') + bem);
        r.setLogic("akt", true);
        r.setNum("feld", feld);
    };
    name(1, QStringLiteral("Herren"), 128);
    name(2, QStringLiteral("Damen"), 32);
    name(3, QStringLiteral("Jugend"), 16);
    name(4, QStringLiteral("Senioren 40"), 64);
    disz.table().row(1).setStr(u"SÄTZE_5_AB", QStringLiteral("1/2 Finale"));
    name(16, QStringLiteral("Herren-Doppel"), 32);
    disz.table().row(16).setLogic(u"MÄ_L", true);
    disz.table().row(16).setLogic("diff", true);

    dbf::Cursor& zeitC = t.open(QStringLiteral("zeit"));
    dbf::Table& zeit = zeitC.table();
    // The list is taken by value, so sorting it leaves the caller's in number order, which the
    // doubles pairing relies on.
    auto seeded = [&](std::vector<const Person*> players, int n) {
        std::sort(players.begin(), players.end(), [](const Person* a, const Person* b) { return a->ttr > b->ttr; });
        // the strongest get the byes: slot pairs (2i-1, 2i) are filled from the top, one per pair first
        std::vector<bracket::Entrant> places(static_cast<size_t>(n));
        const size_t pairs = size_t(n / 2);
        size_t k = 0;
        for (size_t i = 0; i < pairs && k < players.size(); ++i, ++k)
            places[2 * i] = {players[k]->nr, 0,
                             bracket::singlesText(players[k]->nr, players[k]->name, players[k]->vorname)};
        // The rest fill the second places from the last pair upwards. With 84 men in 128 places,
        // 64 take the first places and 20 go into pairs 64 down to 45, so the 44 strongest have no
        // opponent.
        for (size_t i = pairs; i-- > 0 && k < players.size(); ++k)
            places[2 * i + 1] = {players[k]->nr, 0,
                                 bracket::singlesText(players[k]->nr, players[k]->name, players[k]->vorname)};
        return places;
    };
    // These point into people, which must not grow from here on, since a reallocation would leave
    // them dangling.
    std::vector<const Person*> men, women, youth, seniors;
    for (const Person& p : people) {
        (p.male ? men : women).push_back(&p);
        if (p.year >= 2008) youth.push_back(&p);
        if (p.year <= 1986) seniors.push_back(&p);
    }
    if (youth.size() > 16) youth.resize(16);
    // Of the 36 women the last four by number drop out, whatever their rating, because the cut
    // precedes the sort. They stay in the participants table with their mark.
    if (women.size() > 32) women.resize(32);
    if (seniors.size() > 64) seniors.resize(64);

    struct Plan {
        QString code;
        int n;
        std::vector<bracket::Entrant> entrants;
        int decidedRounds;  // whole rounds played
        int extraMatches;   // matches of the next round played
    };
    // 28 pairs in 32 places: four of them meet a bye
    std::vector<bracket::Entrant> doubles(32);
    // Pairs are neighbours in number order. Skipping index 1 leaves the first pair alone and puts
    // the second at index 2; the loop ends when the 32 places are used up, after 56 of the 84 men.
    for (size_t i = 0, slot = 0; i + 1 < men.size() && slot < 32; i += 2, ++slot) {
        if (slot == 1 || slot == 9 || slot == 17 || slot == 25) ++slot;
        if (slot >= 32) break;
        doubles[slot] = {men[i]->nr, men[i + 1]->nr, bracket::pairText(men[i]->name, men[i + 1]->name)};
    }
    std::vector<Plan> plans{
        {QStringLiteral("E_A"), 128, seeded(men, 128), 1, 10},
        {QStringLiteral("E_B"), 32, seeded(women, 32), 1, 3},
        {QStringLiteral("E_C"), 16, seeded(youth, 16), 2, 1},
        {QStringLiteral("E_D"), 64, seeded(seniors, 64), 0, 6},
        {QStringLiteral("D_A"), 32, doubles, 0, 5},
    };
    for (const Plan& p : plans) {
        const int anf = bracket::appendBlock(zeit, p.code, p.n, p.entrants, s.platz_3_spiel);
        // byes go through at once; whole rounds and a few matches of the next one are played
        for (int k = 1; k < p.n; k += 2) {
            // Places count from 1 after anf, so the pair at k is entrants k-1 and k of the list.
            dbf::Row a = zeit.row(anf + k), b = zeit.row(anf + k + 1);
            if (a.trimmed("spi").isEmpty() || b.trimmed("spi").isEmpty()) bracket::writeDecision(zeit, anf, k, true);
        }
        // The extra pass is the partly played round; with no whole rounds, as for E_D, it is round
        // 1 itself.
        for (int round = 1; round <= p.decidedRounds + 1; ++round) {
            int played = 0;
            const int step = 1 << round;
            // A match's number gives its round: 1, 3, 5 are in round 1, then 2, 6, 10 in round 2
            // and 4, 12 in round 3.
            for (int k = step / 2; k < p.n; k += step) {
                if (round == p.decidedRounds + 1 && played >= p.extraMatches) break;
                const bracket::SideFields& f = round == 1 ? bracket::kSlotSide : bracket::kWinnerSide;
                const int up = anf + (round == 1 ? k : k - bracket::f_berech(k));
                // Skipped byes do not count towards the limit. In the doubles, matches 1 and 9 are
                // byes, so the five played are 3, 5, 7, 11 and 13 if each decision is accepted.
                if (zeit.row(up).str(f.farb).trimmed() == QLatin1String("w")) continue;  // a bye, decided
                if (bracket::writeDecision(zeit, anf, k, rnd() % 3 != 0, QStringLiteral("8,-9,7,5"))) ++played;
            }
        }
    }
    // the four-winning-sets flags as saving the configuration writes them
    for (int r = 1; r <= disz.table().recordCount(); ++r) {
        dbf::Row d = disz.table().row(r);
        if (d.logic("akt")) bracket::gew_saetze_4ab(t, d.str(u"SÄTZE_5_AB"), d.str("disz"), int(d.integer("feld")));
    }
    t.closeAll();
    return true;
}

}  // namespace demo
