/*
 * Finds where players still have a match to play by scanning zeit record by record and reporting
 * each numbered member of each open side. The same scan feeds the list of open places for given
 * numbers and the candidates of the watch choice, which are counted per person, sorted and turned
 * into lines. The discipline list builds on the open places and looks up their codes in ko_disz.
 * The functions that borrow their tables return an empty result when one is not to be had.
 */
#include "views/watched_players.h"

#include "dbf/table.h"
#include "store/tables.h"
#include "views/borrowed.h"
#include "views/zeit_bytes.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <map>
#include <set>

namespace views {

namespace {

// The fields of zeit that say who stands on a record's sides and whether they are open.
struct Sides {
    int disz, setz, nr, pnr, farb1, g1, g2, farb2;
    explicit Sides(const dbf::Table& z)
        : disz(z.requireField(u"disz")),
          setz(z.requireField(u"setz_nr")),
          nr(z.requireField(u"lfd_nr")),
          pnr(z.requireField(u"p_nr")),
          farb1(z.requireField(u"farb1")),
          g1(z.requireField(u"g_nr1")),
          g2(z.requireField(u"g_nr2")),
          farb2(z.requireField(u"farb2")) {}
};

// Calls f(number, record, winnerSide) for every member of every open side of zeit.
template <class F>
void forEachOpenMember(const dbf::Table& z, F&& f) {
    const Sides s(z);
    // the open rule of views::openState, on the stored bytes: every redraw scans all of zeit
    for (int r = 1; r <= z.recordCount(); ++r) {
        // Blank, zero and malformed numbers fail the test n > 0. An open pair with lfd_nr 12 and
        // p_nr 15 calls f twice for the same record, first with 12, then with 15.
        if (zeit_bytes::open(z.bytes(r, s.farb1)))
            for (int field : {s.nr, s.pnr})
                if (const int n = zeit_bytes::number(z.bytes(r, field)); n > 0) f(n, r, false);
        if (zeit_bytes::open(z.bytes(r, s.farb2)))
            for (int field : {s.g1, s.g2})
                if (const int n = zeit_bytes::number(z.bytes(r, field)); n > 0) f(n, r, true);
    }
}

QCollator& german() {
    // One collator is built at the first call and shared by the sorts here, so names compare by
    // German rules and not by character code.
    static QCollator c{QLocale(QLocale::German, QLocale::Germany)};
    return c;
}

const dbf::Structure& tmpBeob0() {
    static const dbf::Structure s{
        dbf::L("markiert"),   dbf::N("Lfd_Nr", 3), dbf::C("Name", 14), dbf::C("Vorname", 10),
        dbf::C("Verein", 14), dbf::C("farb1", 3),  dbf::C("farb2", 3),
    };
    return s;
}

}  // namespace

std::vector<OpenPlace> openPlaces(const dbf::Table& zeit, const std::vector<int>& numbers) {
    // The set makes a number asked for twice count once, and an empty request returns before zeit
    // is scanned.
    const std::set<int> wanted(numbers.begin(), numbers.end());
    std::vector<OpenPlace> out;
    if (wanted.empty()) return out;
    const Sides s(zeit);
    forEachOpenMember(zeit, [&](int n, int r, bool winnerSide) {
        if (wanted.count(n))
            out.push_back({n, zeit.str(r, s.disz).trimmed(), int(zeit.integer(r, s.setz)), winnerSide});
    });
    return out;
}

// Pads or cuts the texts to 14, 10 and 14 characters; a count of 3 becomes " 3". addWatched splits
// the line at "§" and needs all five parts in this order.
QString beobLine(int nr, const QString& name, const QString& vorname, const QString& verein, int count) {
    const QString sep = QStringLiteral("§");
    return QString::number(nr) + sep + name.leftJustified(14, QLatin1Char(' '), true) + sep +
           vorname.leftJustified(10, QLatin1Char(' '), true) + sep + verein.leftJustified(14, QLatin1Char(' '), true) +
           sep + dbf::rightAligned(count, 2);
}

std::vector<platform::WatchCandidate> beobCandidates(store::Tables& tables) {
    Borrowed teiln(tables, QStringLiteral("ko_teiln"));
    Borrowed zeit(tables, QStringLiteral("zeit"), QStringLiteral("dDisz"));
    if (!teiln.table() || !zeit.table()) return {};
    const dbf::Table& t = *teiln.table();
    const dbf::Table& z = *zeit.table();

    struct Person {
        QString name, vorname, verein;
    };
    // Holds a list per number, because several visible records can carry the same one; each of
    // these persons then gets work rows and a group of his own.
    std::map<int, std::vector<Person>> people;
    const int fNr = t.requireField(u"lfd_nr"), fName = t.requireField(u"name"), fVor = t.requireField(u"vorname"),
              fVer = t.requireField(u"verein");
    for (int r = 1; r <= t.recordCount(); ++r) {
        if (t.isHidden(r)) continue;
        people[int(t.integer(r, fNr))].push_back({t.str(r, fName), t.str(r, fVor), t.str(r, fVer)});
    }

    dbf::TablePtr work = dbf::Table::createTemp(tmpBeob0());
    const Sides s(z);
    struct Group {
        int nr;
        const Person* p;
        int count;
    };
    std::vector<Group> groups;
    // The key includes the person's address, which stays valid because people is not changed once
    // it has been filled.
    std::map<std::pair<int, const Person*>, size_t> index;
    forEachOpenMember(z, [&](int n, int r, bool) {
        auto it = people.find(n);
        if (it == people.end()) return;
        for (const Person& p : it->second) {
            dbf::Row w = work->row(work->appendBlank());
            w.setNum("Lfd_Nr", n);
            w.setStr("Name", p.name);
            w.setStr("Vorname", p.vorname);
            w.setStr("Verein", p.verein);
            w.setStr("farb1", z.str(r, s.farb1));
            w.setStr("farb2", z.str(r, s.farb2));
            // groups.size() is the index the new group will get, so it is read before push_back.
            // Three open places of one person give a fresh group with 1, then 2 and 3.
            auto [g, fresh] = index.try_emplace({n, &p}, groups.size());
            if (fresh)
                groups.push_back({n, &p, 1});
            else
                ++groups[g->second].count;
        }
    });
    // A dbf::Error from closing or saving is dropped, so the candidates are returned even when the
    // work table cannot be written.
    try {
        // a work table left for a look afterwards; the choice does not read it back
        tables.close(QStringLiteral("tmp_Beob0"));
        work->saveAs(tables.pathOf(QStringLiteral("tmp_Beob0")));
    } catch (const dbf::Error&) {}

    // Groups equal in count, name and first name keep the order in which the scan created them.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (a.count != b.count) return a.count > b.count;
        if (const int c = german().compare(a.p->name.trimmed(), b.p->name.trimmed())) return c < 0;
        return german().compare(a.p->vorname.trimmed(), b.p->vorname.trimmed()) < 0;
    });
    std::vector<platform::WatchCandidate> out;
    out.reserve(groups.size());
    for (const Group& g : groups)
        out.push_back({g.nr, g.p->name, g.p->vorname, g.p->verein, g.count,
                       beobLine(g.nr, g.p->name, g.p->vorname, g.p->verein, g.count)});
    return out;
}

QStringList list_anzeige(store::Tables& tables, int nr) {
    Borrowed zeit(tables, QStringLiteral("zeit"), QStringLiteral("dDisz"));
    Borrowed disz(tables, QStringLiteral("ko_disz"));
    if (!zeit.table() || !disz.table() || nr <= 0) return {};
    const dbf::Table& d = *disz.table();
    const int fCode = d.requireField(u"disz"), fBem = d.requireField(u"bemerkung"), fGew = d.requireField(u"gew1_name");
    std::map<QString, int> byCode;
    // try_emplace keeps the first record when a code occurs twice.
    for (int r = 1; r <= d.recordCount(); ++r) byCode.try_emplace(d.str(r, fCode).trimmed(), r);
    QStringList names;
    for (const OpenPlace& p : openPlaces(*zeit.table(), {nr})) {
        auto it = byCode.find(p.disz);
        // Passes over a code without a record in ko_disz and a discipline whose gew1_name is
        // already filled.
        if (it == byCode.end() || !d.str(it->second, fGew).trimmed().isEmpty()) continue;
        names << d.str(it->second, fBem).trimmed();
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return german().compare(a, b) < 0; });
    return names;
}

}  // namespace views
