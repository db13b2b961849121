// A tournament that takes in bracket files: its participants, the real repair run, the
// import's request, and bracket files written field by field as this program or VYK writes them.
#pragma once

#include "bracket/context.h"
#include "bracket/model.h"
#include "bracket/repair.h"
#include "dbf/table.h"
#include "exchange/bracket_file.h"
#include "participants/bracket_import.h"
#include "store/definitions.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "support/test_support.h"
#include "support/tournament.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace testing_support {

// The fields of a file of VYK: the slot fields, then the player's texts with a surname-first
// name of 20 characters; newer versions add the surname alone.
inline dbf::Structure vykStructure(bool nachname) {
    dbf::Structure s(store::def::zeit().begin(), store::def::zeit().begin() + 22);
    s.push_back(dbf::C("Name", 20));
    s.push_back(dbf::C("Vorname", 10));
    s.push_back(dbf::C("Verein", 14));
    s.push_back(dbf::C("Verband", 4));
    s.push_back(dbf::C("InternalNr", 13));
    s.push_back(dbf::C("Age_Group", 20));
    if (nachname) s.push_back(dbf::C("Nachname", 30));
    return s;
}

// Writes a bracket file of n slots of the code: setz_nr and mal by position, both sides ready;
// fill writes slot k further.
inline void writeBracketFile(const QString& path, const dbf::Structure& fields, const QString& code, int n,
                             const std::function<void(const dbf::Row&, int)>& fill = {}) {
    dbf::TablePtr t = dbf::Table::create(path, fields);
    for (int k = 1; k <= n; ++k) {
        const dbf::Row r = t->row(t->appendBlank());
        r.setStr("Disz", code);
        r.setNum("Setz_Nr", k);
        r.setNum("mal", bracket::malOf(k));
        r.setStr("Farb1", "g+");
        r.setStr("Farb2", "g+");
        if (fill) fill(r, k);
    }
    t->close();
}

struct ImportDesk {
    TempFolder dir;
    bool sharedFolder = QDir(dir.path()).mkpath(QStringLiteral("shared"));
    Tournament t{dir.path()};
    store::RunState run;
    store::FormsetState view;
    bracket::Context bctx{t.tables(), t.settings(), run, view, t.desk(), t.clock()};
    int repairs = 0;
    participants::ImportContext ctx{t.env(run, view), [this] {
                                        ++repairs;
                                        bracket::korr_hpt(bctx);
                                    }};

    store::Tables& tables() { return t.tables(); }
    ScriptedDesk& desk() { return t.desk(); }
    dbf::Table& teiln() { return tables().use("ko_teiln").table(); }
    dbf::Table& disz() { return tables().use("ko_disz").table(); }
    dbf::Table& zeit() { return t.zeit(); }

    // The record of ko_disz with that code.
    int diszRecord(const QString& code) {
        dbf::Table& d = disz();
        for (int r = 1; r <= d.recordCount(); ++r)
            if (d.row(r).str("disz") == code) return r;
        return 0;
    }
    // Names a discipline without a bracket.
    ImportDesk& discipline(const QString& code, const QString& name, bool doppel = false) {
        const dbf::Row r = disz().row(diszRecord(code));
        r.setStr("bemerkung", name);
        r.setLogic("doppel", doppel);
        return *this;
    }
    // A participant; returns its record.
    int person(int nr, const QString& name, const QString& vorname, const QString& verein = {},
               const QString& internalnr = {}) {
        dbf::Table& p = teiln();
        const int r = p.appendBlank();
        const dbf::Row row = p.row(r);
        row.setNum("lfd_nr", nr);
        row.setStr("name", name);
        row.setStr("vorname", vorname);
        row.setStr("verein", verein);
        row.setStr("internalnr", internalnr);
        return r;
    }
    // The record of the participant bearing the number, 0 when none.
    int numbered(int nr) {
        dbf::Table& p = teiln();
        for (int r = 1; r <= p.recordCount(); ++r)
            if (p.row(r).integer("lfd_nr") == nr) return r;
        return 0;
    }
    dbf::Row participant(int nr) { return teiln().row(numbered(nr)); }

    participants::ImportOutcome import(const QString& file, const QString& code, bool overwrite = false,
                                       bool x2oK = false) {
        desk().shown.clear();
        return participants::extern_einbinden(ctx, {file, {}, x2oK, overwrite, diszRecord(code)});
    }

    // The block of the code in zeit, in record order.
    std::vector<int> block(const QString& code) {
        std::vector<int> out;
        dbf::Table& z = zeit();
        for (int r = 1; r <= z.recordCount(); ++r)
            if (z.row(r).str("disz") == code) out.push_back(r);
        return out;
    }
    dbf::Row slot(const QString& code, int k) { return zeit().row(block(code).at(size_t(k - 1))); }

    QStringList messages() {
        QStringList out;
        for (const Shown& s : desk().messages()) out << s.text;
        return out;
    }
};

}  // namespace testing_support
