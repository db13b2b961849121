// A tournament with a small ranking table for the choice by age class: nine players in three
// districts whose names begin alike, two clubs that agree over 16 characters, players without a
// federation number ("-" and blank), a "-" and a blank birth year, a sex written "m" and one
// person twice with two ratings. Steps are short texts, so a case is one row of a table.
#pragma once

#include "dbf/table.h"
#include "federation/age_class_picker.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

struct RankingPlayer {
    QString nachname, vorname, verein, bezirk, ttr, sex, geb_jahr, internalnr;
};

inline const std::vector<RankingPlayer>& kRanking() {
    static const std::vector<RankingPlayer> r{
        {"Meier", "Hans", "TSV Altdorf", "Oberbayern-Nord", "1500", "M", "2008", "NR1001"},
        {"Müller", "Eva", "TSV Altdorf", "Oberbayern-Nord", "1300", "W", "2010", "NR1002"},
        {"Huber", "Max", "SC Oberdorf Tischtennis Abt.", "Oberbayern-Süd", "1700", "M", "1970", "NR1003"},
        {"Berger", "Ida", "SC Oberdorf Tischtennisfreunde", "Oberbayern-Süd", "1200", "W", "1975", "NR1004"},
        {"Schmidt", "Paul", "FC Unterberg", "Oberbayern", "1100", "m", "-", "-"},
        {"Adler", "Tom", "FC Unterberg", "Oberbayern", "", "M", "2009", "-"},
        {"Zeller", "Uwe", "DJK Niederfeld", "Niederbayern", "1600", "M", "1965", "NR1005"},
        {"Vogel", "Lisa", "FC Unterberg", "Oberbayern", "1000", "W", "", "NR1006"},
        {"Schmidt", "Paul", "FC Unterberg", "Oberbayern", "1150", "m", "-", "-"},
        {"Kraus", "Ben", "TTC Grossstadt-Nordwest", "Oberbayern", "1250", "M", "2001", ""},
    };
    return r;
}

// The fields the ranking-list conversion gives a full list, in its widths.
inline dbf::Structure rankingTableStructure() {
    using dbf::C;
    return {C("Nachname", 30), C("Vorname", 20), C("Verein", 30),  C("Bezirk", 15),
            C("TTR", 4),       C("Sex", 1),      C("Geb_Jahr", 4), C("InternalNr", 13)};
}

struct PickerDesk {
    TempFolder dir;
    Tournament t{dir.path()};
    store::RunState run;
    std::unique_ptr<federation::AgeClassPicker> p;

    explicit PickerDesk(const std::vector<RankingPlayer>& ranking = kRanking()) { writeRanking(ranking); }

    store::Tables& tables() { return t.tables(); }
    ScriptedDesk& desk() { return t.desk(); }
    dbf::Table& teiln() { return tables().use("ko_teiln").table(); }
    dbf::Table& disz() { return tables().use("ko_disz").table(); }

    void writeRanking(const std::vector<RankingPlayer>& ranking) {
        dbf::Table& r = tables().create("ttr_Tabelle", rankingTableStructure()).table();
        for (const RankingPlayer& pl : ranking) {
            const int n = r.appendBlank();
            const QString v[] = {pl.nachname, pl.vorname, pl.verein,   pl.bezirk,
                                 pl.ttr,      pl.sex,     pl.geb_jahr, pl.internalnr};
            for (int f = 0; f < 8; ++f) r.setStr(n, f, v[f]);
        }
        tables().close("ttr_Tabelle");
    }
    // Singles record n (1..15): its name and age group (blank: a discipline by name only).
    void singles(int n, const QString& name, const QString& ageGroup = {}) {
        dbf::Row r = disz().row(n);
        r.setStr("bemerkung", name);
        r.setStr("age_group", ageGroup);
        r.setStr("auswahl", r.trimmed("kurzbez") + ' ' + name);
    }
    // A participant as entered before; returns its record.
    int participant(int lfd, const QString& name, const QString& vorname, const QString& verein,
                    const QString& geb = {}, const QString& nr = {}, const QString& ttr = {}) {
        const int r = teiln().appendBlank();
        dbf::Row row = teiln().row(r);
        row.setNum("lfd_nr", lfd);
        row.setStr("name", name);
        row.setStr("vorname", vorname);
        row.setStr("verein", verein);
        row.setStr("geb_jahr", geb);
        row.setStr("internalnr", nr);
        row.setStr("ttr", ttr);
        return r;
    }

    federation::AgeClassPicker& open() {
        p = std::make_unique<federation::AgeClassPicker>(federation::PickerContext{t.env(run)});
        EXPECT_TRUE(p->open());
        return *p;
    }

    // Ranking row of the nth player of that surname (1 = first in the ranking list).
    int ranked(const QString& nachname, int nth = 1) {
        dbf::Table& c = p->cttWahl();
        for (int r = 1; r <= c.recordCount(); ++r)
            if (c.row(r).trimmed("Nachname") == nachname && --nth == 0) return r;
        ADD_FAILURE() << "no ranking row " << nachname.toStdString();
        return 0;
    }
    // List row of the nth class with that label.
    int classRow(const QString& ak, int nth = 1) {
        for (size_t i = 0; i < p->classes().size(); ++i)
            if (p->classes()[i].ak == ak && --nth == 0) return int(i);
        ADD_FAILURE() << "no class " << ak.toStdString();
        return -1;
    }
    QStringList surnames(const std::vector<int>& rows, const dbf::Table& t, const char* field = "Name_") {
        QStringList out;
        for (int r : rows) out << t.str(r, t.requireField(QString::fromLatin1(field))).section(',', 0, 0).trimmed();
        return out;
    }
    QStringList grid1() { return surnames(p->grid1Rows(), p->cttWahl()); }
    QStringList grid2() { return surnames(p->grid2Rows(), p->tmpTln()); }

    // One step: "choose <ak>[#n]", "take <surname>[#n]", "back <surname>", "alle", "einzeln",
    // "bezirk <text>", "verein <text>", "jahr <on> <1|2> <year>", "sort1 <key>", "sort2 <key>";
    // "defanz <n>" checks the count of singles disciplines on the way.
    void step(const QString& s) {
        const QString verb = s.section(' ', 0, 0), arg = s.section(' ', 1);
        if (verb == "choose") {
            p->ak_wahl_dblclick(classRow(arg.section('#', 0, 0), arg.contains('#') ? arg.section('#', 1).toInt() : 1));
        } else if (verb == "take") {
            p->spi_uebernehmen(ranked(arg.section('#', 0, 0), arg.contains('#') ? arg.section('#', 1).toInt() : 1));
        } else if (verb == "back") {
            for (int r : p->grid2Rows())
                if (p->tmpTln().row(r).trimmed("Name") == arg) return p->giveBack(r);
            ADD_FAILURE() << "not in grid 2: " << arg.toStdString();
        } else if (verb == "alle" || verb == "einzeln") {
            p->check_auswahl(verb == "alle");
        } else if (verb == "bezirk") {
            p->cb_bezirk(arg);
        } else if (verb == "verein") {
            p->cb_verein(arg);
        } else if (verb == "jahr") {
            p->cont_jahr(arg.section(' ', 0, 0) == "on", arg.section(' ', 1, 1).toInt(),
                         arg.section(' ', 2, 2).toInt());
        } else if (verb == "sort1" || verb == "sort2") {
            static const std::map<QString, federation::SortKey> keys{
                {"Record", federation::SortKey::Record},        {"Name", federation::SortKey::Name},
                {"Verein", federation::SortKey::Verein},        {"Bezirk", federation::SortKey::Bezirk},
                {"GebJahr", federation::SortKey::GebJahr},      {"Ttr", federation::SortKey::Ttr},
                {"InternalNr", federation::SortKey::InternalNr}};
            p->sort_header(verb == "sort1" ? federation::Grid::Ranking : federation::Grid::Chosen, keys.at(arg));
        } else if (verb == "defanz") {
            EXPECT_EQ(p->mDef_Anz(), arg.toInt()) << "before the next step";
        } else {
            ADD_FAILURE() << "unknown step " << s.toStdString();
        }
    }
    void steps(const QStringList& list) {
        for (const QString& s : list) step(s);
    }
    // Titles and first lines of the boxes shown since the last call.
    QStringList boxes() {
        QStringList out;
        for (const Shown& s : desk().shown)
            if (s.kind == "message")
                out << (s.title.isEmpty() ? QString() : s.title + ": ") + s.text.section('\n', 0, 0);
        desk().shown.clear();
        return out;
    }
};

}  // namespace testing_support
