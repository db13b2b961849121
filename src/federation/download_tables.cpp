/*
 * Turns a parsed download into the three exchange tables, all held in temporary tables until
 * someone saves them. Each competition first gives its Tournament row, which also settles the age
 * group and remark that its person rows and its message use. When all persons are in, the age
 * classes are filled in, and last the rows are copied and joined with the ranking table. This
 * order is binding: the join copies gnd_Player's rows as they stand, so a later change there would
 * not reach Spieler_ttr.
 */
#include "federation/download_tables.h"

#include "platform/desk.h"
#include "store/definitions.h"

#include <QFileInfo>

#include <map>
#include <unordered_map>

namespace federation {

namespace {

// Field positions of a table, found once.
struct Fields {
    explicit Fields(const dbf::Table& t) : table(t) {}
    // The lookup by name runs at each call, which is fine for one row per competition; the person
    // rows use GndFields, which keeps the positions.
    int operator()(const char* name) const { return table.requireField(QAnyStringView(name)); }
    const dbf::Table& table;
};

QString shownType(const QByteArray& type) { return utf8_korrektur(type).text; }

// The message that ends a competition's players (not in a refresh).
void addedMessage(platform::Desk& desk, const DownloadCompetition& c, const QString& storedRemark, bool bttv,
                  int count) {
    const QString head = shownType(c.type) + QStringLiteral(" - ") + dbf::rtrim(utf8_korrektur(c.ageGroup).text);
    // A competition that was read but gave no rows gets a stop box instead of a count of 0.
    if (count == 0) {
        desk.stop(head + QStringLiteral(":\n\nKeine Import-Teilnehmermeldung für diese Altersklasse vorhanden !"),
                  QStringLiteral("ACHTUNG:"));
        return;
    }
    // The count is padded to ten characters so that the numbers line up from box to box: 12 gets
    // eight blanks in front. A marked competition has its letter before the colon, as in "Einzel -
    // Herren C:".
    const QString tail = QStringLiteral(":") + QString::number(count).rightJustified(10, QLatin1Char(' ')) +
                         QStringLiteral("  Teilnehmer hinzugefügt !");
    desk.information(head + (bttv ? QStringLiteral(" ") + storedRemark : QString()) + tail,
                     QStringLiteral("IMPORT Teilnehmer aus CLICK-TT"));
}

// Serves one reading: competitions, then ageClasses, then finish, each once. It keeps references
// to the file and the desk, so both must outlive it.
class Stager {
public:
    Stager(const DownloadFile& file, const QString& path, bool refresh, platform::Desk& desk)
        : m_file(file),
          m_path(path),
          m_refresh(refresh),
          m_desk(desk),
          m_tour(dbf::Table::createTemp(store::def::Tournament())),
          m_gnd(dbf::Table::createTemp(store::def::gnd_Player())) {}

    void competitions() {
        for (size_t i = 0; i < m_file.competitions.size(); ++i) {
            const DownloadCompetition& c = m_file.competitions[i];
            // The row comes before the persons, because it sets m_remark and m_bttv and returns
            // the age group they are stored with. An unread first competition still gets its row,
            // but no persons and no message.
            const QString ageGroup = tournamentRow(c, i == 0);
            if (c.read) persons(c, ageGroup);
        }
    }

    void ageClasses(const dbf::Table* akCode) {
        // Without the table or one of its two fields, ak stays as the new rows have it.
        if (!akCode || !akCode->hasField(u"age_group") || !akCode->hasField(u"ak")) return;
        // the later row of an age group wins
        std::map<QString, QString> ak;
        const int ag = akCode->requireField(u"age_group"), k = akCode->requireField(u"ak");
        // Keys lose their trailing blanks here and in the lookup below, because the two fields may
        // be padded to different widths. Hidden rows do not count, so they cannot win over a
        // visible one.
        for (int r = 1; r <= akCode->recordCount(); ++r)
            if (!akCode->isHidden(r)) ak[dbf::rtrim(akCode->str(r, ag))] = akCode->str(r, k);
        const int gAg = m_gnd->requireField(u"age_group"), gAk = m_gnd->requireField(u"ak");
        for (int r = 1; r <= m_gnd->recordCount(); ++r) {
            const auto it = ak.find(dbf::rtrim(m_gnd->str(r, gAg)));
            // An age group without an entry keeps its ak unchanged.
            if (it != ak.end()) m_gnd->setStr(r, gAk, it->second);
        }
    }

    StagedDownload finish(const dbf::Table* ttr) {
        StagedDownload s;
        s.tables.tournament = m_tour;
        s.tables.gndPlayer = m_gnd;
        s.tables.spielerTtr = joined(ttr);
        const dbf::Table& sp = *s.tables.spielerTtr;
        const int ttrField = sp.requireField(u"ttr");
        // The count is taken after the join, so a rating supplied by the ranking table is no
        // longer blank. It counts rows: a person with two entries and no rating counts twice.
        for (int r = 1; r <= sp.recordCount(); ++r)
            if (sp.str(r, ttrField).trimmed().isEmpty()) ++s.blankRatings;
        return s;
    }

private:
    // A value kept for click-TT, cut at a whole character of the file's encoding.
    void putRaw(dbf::Table& t, int rec, int field, const QByteArray& value) const {
        // The field's width is the limit in bytes. With a width of 4, "A&amp;B" is stored as "A",
        // since half a reference would break the XML written back.
        t.setBytes(rec, field, cutWhole(value, t.field(field).width, m_file.encoding));
    }

    // The competition's row of Tournament; returns its age group after the repair and the class rule.
    QString tournamentRow(const DownloadCompetition& c, bool first) {
        dbf::Table& t = *m_tour;
        const Fields f(t);
        const int r = t.appendBlank();
        // The blanks must go before the rules below, which look at the end of the text: "Herren C
        // " would otherwise not be seen to end in " C", and its remark would be kept.
        QByteArray ag = c.ageGroup;
        while (ag.endsWith(' ')) ag.chop(1);
        const QString repairedAgeGroup = utf8_korrektur(ag).text;
        const RemarkRule rr = remarkRule(c.remark, repairedAgeGroup);
        const StartTagPieces pieces = splitStartTag(c.startTag);
        // The box is only a notice: the row is still written, with the tag cut, and the reading
        // goes on.
        if (pieces.tooLong) m_desk.message(startTagTooLong(c.ageGroup));
        putRaw(t, r, f("type"), c.type);
        putRaw(t, r, f("age_group0"), c.ageGroup);
        // The pieces go in with setBytes, not putRaw, because the split has already fitted them
        // and a second cut would lose bytes between them. A tag of 300 bytes whose bytes 253 and
        // 254 are blanks is stored as 252 bytes, the count 2 and 46 bytes; a padded field alone
        // could not tell those two blanks from its filling.
        t.setBytes(r, f("competitio"), pieces.first);
        t.setNum(r, f("c_leer_c"), pieces.blanks);
        t.setBytes(r, f("competit_1"), pieces.second);
        putRaw(t, r, f("ttr_remark"), rr.remark);
        if (rr.bttv) t.setStr(r, f("bttv"), QStringLiteral("BTTV"));
        // The tournament's own data stands in the first row only, where the next reading looks for
        // the stored name.
        if (first) {
            putRaw(t, r, f("tour_id"), m_file.id);
            t.setStr(r, f("turn_name"), utf8_korrektur(m_file.name).text.trimmed());
            t.setBlob(r, f("file_kopf"), m_file.head);
            t.setStr(r, f("filename"), QFileInfo(m_path).fileName());
        }
        const QString ageGroup = bayern_test(repairedAgeGroup, QString::fromLatin1(rr.remark.trimmed()), rr.bttv);
        t.setStr(r, f("age_group"), ageGroup);
        // Remark and age group are read back from the row, so that the message and the person rows
        // use them as the table holds them.
        m_remark = t.str(r, f("ttr_remark"));
        m_bttv = rr.bttv;
        return t.str(r, f("age_group"));
    }

    void persons(const DownloadCompetition& c, const QString& ageGroup) {
        dbf::Table& g = *m_gnd;
        // The positions are looked up at the first competition that is read and reused for all
        // later persons; they hold because gnd_Player keeps its structure throughout.
        if (!m_f) m_f = std::make_unique<GndFields>(g);
        const GndFields& f = *m_f;
        int count = 0;
        for (const DownloadEntry& e : c.entries) {
            for (const DownloadPerson& p : e.persons) {
                const int r = g.appendBlank();
                putRaw(g, r, f.type, e.type);
                putRaw(g, r, f.player, e.id);
                putRaw(g, r, f.licence, p.licenceNr);
                putRaw(g, r, f.lastname, p.lastname);
                putRaw(g, r, f.firstname, p.firstname);
                putRaw(g, r, f.clubName, p.clubName);
                putRaw(g, r, f.clubNr, p.clubNr);
                putRaw(g, r, f.sex, p.sex);
                putRaw(g, r, f.ttr, p.ttr);
                putRaw(g, r, f.verband, p.federation);
                putRaw(g, r, f.internalnr, p.internalNr);
                putRaw(g, r, f.gebJahr, p.birthyear);
                // The competition's age group and type are stored in the file's bytes, the same
                // way as in its Tournament row, so the two can be matched; the repaired age group
                // has a field of its own.
                putRaw(g, r, f.ageGroup0, c.ageGroup);
                putRaw(g, r, f.type0, c.type);
                g.setStr(r, f.ageGroup, ageGroup);
                const PersonNames n = personNames(p);
                g.setStr(r, f.nachname, n.nachname);
                g.setStr(r, f.vorname, n.vorname);
                g.setStr(r, f.name, n.name);
                g.setStr(r, f.verein, n.verein);
                if (n.met195) g.setStr(r, f.utf8, QStringLiteral("x"));
                // Rows are counted, not entries: a pair adds two, even when the partner is missing
                // and the second row is empty.
                ++count;
            }
        }
        if (!m_refresh) addedMessage(m_desk, c, m_remark, m_bttv, count);
    }

    // Spieler_ttr: every row of gnd_Player once per matching ranking row (by federation number and
    // club), or once with the three ranking fields blank.
    dbf::TablePtr joined(const dbf::Table* ttr) {
        dbf::TablePtr sp = dbf::Table::createTemp(spielerTtrStructure(ttr != nullptr));
        // A position of -1 stands for a missing table or field. Without number or club nothing can
        // match and every person keeps one row; without rating or district only that value stays
        // blank.
        const int nr = ttr ? ttr->fieldIndex(u"InternalNr") : -1;
        const int club = ttr ? ttr->fieldIndex(u"Verein") : -1;
        const int rating = ttr ? ttr->fieldIndex(u"TTR") : -1;
        const int district = ttr ? ttr->fieldIndex(u"Bezirk") : -1;
        // One federation number may stand in several ranking rows, so all of them are kept and the
        // club decides later.
        std::unordered_multimap<QString, int> byNumber;
        if (nr >= 0 && club >= 0)
            for (int r = 1; r <= ttr->recordCount(); ++r)
                if (!ttr->isHidden(r)) byNumber.emplace(ttr->str(r, nr).trimmed(), r);
        dbf::Table& g = *m_gnd;
        const int gNr = g.requireField(u"internalnr"), gClub = g.requireField(u"verein");
        const Fields f(*sp);
        const int t2 = f("ttr_2"), b2 = f("bezirk_2"), v2 = f("verein_2");
        for (int r = 1; r <= g.recordCount(); ++r) {
            const QString number = g.str(r, gNr).trimmed();
            const QString verein = g.str(r, gClub).trimmed();
            bool matched = false;
            // a blank federation number names nobody
            if (!number.isEmpty()) {
                auto [it, end] = byNumber.equal_range(number);
                std::vector<int> matches;
                // The number alone is not enough: the club must be equal too, letter for letter
                // after trimming. If rows 5, 7 and 9 have the person's number and row 7 names
                // another club, the person gets two rows, from 5 and 9.
                for (; it != end; ++it)
                    if (ttr->str(it->second, club).trimmed() == verein) matches.push_back(it->second);
                // The hash table gives equal keys in no promised order; sorting by record number
                // makes the result the same at each reading.
                std::sort(matches.begin(), matches.end());
                for (int m : matches) {
                    const int s = sp->appendRow(g.row(r));
                    if (rating >= 0) sp->setStr(s, t2, ttr->str(m, rating));
                    if (district >= 0) sp->setStr(s, b2, ttr->str(m, district));
                    sp->setStr(s, v2, ttr->str(m, club));
                    matched = true;
                }
            }
            // Nobody is lost in the join: a person without a match still gets one row.
            if (!matched) sp->appendRow(g.row(r));
        }
        // Only a reading with a ranking table is sorted, by club and then name in German order;
        // without one the rows keep gnd_Player's order.
        if (ttr) {
            dbf::Query q;
            q.order = [](const dbf::Row& row) { return row.str("verein") + row.str("name"); };
            q.collation = dbf::Collation::German;
            sp = dbf::select(*sp, q);
        }
        // the district comes from the ranking table; a missing rating too
        const int spTtr = sp->requireField(u"ttr"), spBezirk = sp->requireField(u"bezirk");
        const int st2 = sp->requireField(u"ttr_2"), sb2 = sp->requireField(u"bezirk_2");
        for (int r = 1; r <= sp->recordCount(); ++r) {
            // The district is overwritten even by a blank one, while the rating is only filled in:
            // a file's 1450 stays when the ranking says 1480, and a blank one becomes 1480.
            sp->setStr(r, spBezirk, sp->str(r, sb2));
            if (sp->str(r, spTtr).trimmed().isEmpty()) sp->setStr(r, spTtr, sp->str(r, st2));
        }
        return sp;
    }

    // The positions of gnd_Player's fields as plain numbers, so that writing a person needs no
    // search by name for each of its fields.
    struct GndFields {
        explicit GndFields(const dbf::Table& g) {
            const Fields f(g);
            type = f("type"), player = f("player"), licence = f("licence_nr"), lastname = f("lastname");
            firstname = f("firstname"), clubName = f("club_name"), clubNr = f("club_nr"), sex = f("sex");
            ttr = f("ttr"), verband = f("verband"), internalnr = f("internalnr"), gebJahr = f("geb_jahr");
            ageGroup0 = f("age_group0"), type0 = f("type0"), ageGroup = f("age_group"), nachname = f("nachname");
            vorname = f("vorname"), name = f("name"), verein = f("verein"), utf8 = f("utf8");
        }
        int type, player, licence, lastname, firstname, clubName, clubNr, sex, ttr, verband, internalnr, gebJahr,
            ageGroup0, type0, ageGroup, nachname, vorname, name, verein, utf8;
    };

    const DownloadFile& m_file;
    const QString m_path;
    const bool m_refresh;
    platform::Desk& m_desk;
    dbf::TablePtr m_tour;
    dbf::TablePtr m_gnd;
    // Empty until the first competition with players is reached.
    std::unique_ptr<GndFields> m_f;
    QString m_remark;  // of the competition whose players are read
    bool m_bttv = false;
};

}  // namespace

platform::Message startTagTooLong(const QByteArray& ageGroup0) {
    return {QStringLiteral("Competition-Daten von Click-tt zu groß (max = 508 Byte)\n"
                           "Unnötige Texte im Turnierantrag bitte weglassen ! (") +
                QString::fromUtf8(ageGroup0) + QStringLiteral(")\nDanach neu aktualisieren !"),
            QStringLiteral("ACHTUNG:  Turnier-Ergebnisse so nicht einspielbar !"),
            platform::Buttons::Ok,
            platform::Icon::None,
            0,
            std::nullopt};
}

// For example, 7 blank ratings give "   7".
QString StagedDownload::result() const { return dbf::rightAligned(blankRatings, 4); }

dbf::Structure spielerTtrStructure(bool withRanking) {
    dbf::Structure s = store::def::spieler_ttr();
    if (withRanking) {
        for (dbf::FieldDef& f : s) {
            // The names are compared without regard to case. The change is made to a local copy,
            // so the store's definition keeps its own widths.
            if (f.name.compare(u"bezirk_2", Qt::CaseInsensitive) == 0) f.width = 15;
            if (f.name.compare(u"verein_2", Qt::CaseInsensitive) == 0) f.width = 30;
        }
    }
    return s;
}

PersonNames personNames(const DownloadPerson& p) {
    const Repaired last = utf8_korrektur(p.lastname);
    const Repaired first = utf8_korrektur(p.firstname);
    const Repaired club = utf8_korrektur(p.clubName);
    PersonNames n;
    // The surname loses its trailing blanks so that exactly one blank separates it from the first
    // name in the joined name.
    n.nachname = dbf::rtrim(last.text);
    n.vorname = first.text;
    // The cut comes after the repair and so counts letters, not the file's bytes:
    // "Schmidt-Hohenstein" and "Karl" give "Schmidt-Hohenstein K". The separate fields get the
    // uncut names.
    n.name = (n.nachname + QLatin1Char(' ') + n.vorname).left(20);
    n.verein = club.text;
    // One such byte in any of the three texts marks the whole person, whichever field it was in.
    n.met195 = last.met195 || first.met195 || club.met195;
    return n;
}

StagedDownload stageDownload(const DownloadFile& file, const QString& path, const dbf::Table* akCode,
                             const dbf::Table* ttrTabelle, bool refresh, platform::Desk& desk) {
    Stager s(file, path, refresh, desk);
    s.competitions();
    s.ageClasses(akCode);
    return s.finish(ttrTabelle);
}

}  // namespace federation
