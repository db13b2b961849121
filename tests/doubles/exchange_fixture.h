// The exchange with a second laptop on the doubles page's small tournament: the page's rules
// (DoublesDesk) with the exchange beside them, the hooks' calls recorded, and the other laptop's
// "Doppel_Mldg.DBF" written pair by pair into a folder of its own.
#pragma once

#include "doubles/exchange.h"
#include "doubles_fixture.h"
#include "store/definitions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace testing_support {

// One player of a pair in the other laptop's file.
struct LaptopPlayer {
    int nr = 0;
    QString name, vorname, verein, jahr;
    QString internal{};
    QString sex = QStringLiteral("J");
    QString ttr = QStringLiteral("1500");
};

// A pair of the other laptop's file.
struct LaptopPair {
    QString code, bemerkung;
    LaptopPlayer p1, p2;
    bool maennl = true, diff = true;
};

// The player the fixture's participant nr is ("Name<nr>", "Vorname<nr>", "Verein<nr % 5>", 1990).
inline LaptopPlayer participant(int nr) {
    return {nr, QStringLiteral("Name%1").arg(nr), QStringLiteral("Vorname%1").arg(nr),
            QStringLiteral("Verein%1").arg(nr % 5), QStringLiteral("1990")};
}
// Someone who is no participant here.
inline LaptopPlayer stranger(int nr, const QString& name) {
    return {nr, name, QStringLiteral("Fritz"), QStringLiteral("TTC Fremd"), QStringLiteral("1980")};
}

// Writes the other laptop's file under that name into the folder (made when missing).
inline QString writeLaptopFile(const QString& folder, const std::vector<LaptopPair>& pairs,
                               const QString& name = QStringLiteral("Doppel_Mldg.DBF")) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    dbf::TablePtr t = dbf::Table::create(path, store::def::Doppel_Mldg());
    for (const LaptopPair& p : pairs) {
        const dbf::Row r = t->row(t->appendBlank());
        r.setStr("disz", p.code);
        r.setStr("bemerkung", p.bemerkung);
        r.setLogic(u"_MÄ_L", p.maennl);
        r.setLogic("_diff", p.diff);
        r.setLogic("vote", true);  // means nothing in the file
        int k = 1;
        for (const LaptopPlayer* pl : {&p.p1, &p.p2}) {
            const QString n = QString::number(k++);
            r.setNum("lfdnr" + n, pl->nr);
            r.setStr("_name" + n, pl->name);
            r.setStr("_vorname" + n, pl->vorname);
            r.setStr("_verein" + n, pl->verein);
            r.setStr("_geb_jahr" + n, pl->jahr);
            r.setStr(QStringLiteral("_MÄNL") + n, pl->name.isEmpty() ? QString() : pl->sex);
            r.setStr("_ttr" + n, pl->name.isEmpty() ? QString() : pl->ttr);
            r.setStr("internenr" + n, pl->internal);
        }
        r.setStr("_ttrg", QStringLiteral("3000"));
    }
    t->close();
    return path;
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ExchangeDesk {
    DoublesDesk s;
    QString laptop = s.dir.file(QStringLiteral("laptop2"));  // the other laptop's folder
    int renders = 0, redraws = 0, closePanels = 0;
    std::vector<bool> renderedMarks;  // the file rows' marks as the panel last showed them
    QStringList covers;               // "show:<tag>" and "hide"
    QStringList takeOvers;            // the file names handed to the takeover
    int shellStarts = 0;
    doubles::Exchange x{s.t.env(s.run, s.state), s.d, hooks(), {}};

    // the files written now are today's
    ExchangeDesk() { s.t.clock().current = QDateTime(QDate::currentDate(), QTime(14, 35)); }

    doubles::ExchangeHooks hooks() {
        doubles::ExchangeHooks h;
        h.render = [this] {
            ++renders;
            renderedMarks.clear();
            for (const auto& r : x.panel().rows) renderedMarks.push_back(r.marked);
        };
        h.redrawPage = [this] { ++redraws; };
        h.closePanels = [this] {
            ++closePanels;
            return true;
        };
        h.showCover = [this](const QString& tag) { covers << "show:" + tag; };
        h.hideCover = [this] { covers << "hide"; };
        h.takeOver = [this](const QString& f) { takeOvers << f; };
        return h;
    }

    ScriptedDesk& desk() { return s.desk(); }
    const doubles::LoadPanel& panel() { return x.panel(); }

    // The load button with the file chosen (today's file unless its date was set otherwise).
    void load(const QString& chosen) {
        desk().files.push_back(chosen);
        x.cmd_dmldg_laden();
    }
    void loadLaptopFile() { load(QDir(laptop).filePath(QStringLiteral("Doppel_Mldg.DBF"))); }
    // The rows marked (0 = D_A) and "Markierte  Doppel  übernehmen !".
    void take(std::initializer_list<int> rows) {
        for (int r : rows) x.checkRow(r, true);
        x.cmd_load_click();
    }
    // The own discipline's name and sex settings as ko_disz holds them.
    struct Own {
        QString name;
        bool maennl, diff;
        bool operator==(const Own&) const = default;
    };
    Own own(const QString& code) {
        dbf::Table& d = s.tables().use(QStringLiteral("ko_disz")).table();
        for (int r = 1; r <= d.recordCount(); ++r)
            if (d.row(r).str("disz") == code)
                return {d.row(r).trimmed("bemerkung"), d.row(r).logic(u"MÄ_L"), d.row(r).logic("diff")};
        return {};
    }
    // The stored pairs of a code: the two players' surnames.
    std::vector<std::pair<QString, QString>> storedNames(const QString& code) {
        std::vector<std::pair<QString, QString>> out;
        dbf::TablePtr t = dbf::Table::open(s.dir.file(QStringLiteral("Doppel_Mldg.dbf")), dbf::OpenMode::Shared);
        for (int r = 1; r <= t->recordCount(); ++r)
            if (!t->isDeleted(r) && t->row(r).str("disz") == code)
                out.emplace_back(t->row(r).trimmed("_name1"), t->row(r).trimmed("_name2"));
        t->close();
        return out;
    }
};

}  // namespace testing_support
