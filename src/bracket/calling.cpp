#include "bracket/calling.h"

#include "bracket/access.h"
#include "bracket/context.h"
#include "bracket/locks.h"
#include "bracket/lookup.h"
#include "bracket/model.h"
#include "calling/referee_pool.h"
#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "store/formset_state.h"
#include "store/run_state.h"
#include "store/settings.h"
#include "store/tables.h"

#include <optional>
#include <vector>

namespace bracket {

namespace {

bool keyTaken(const dbf::Table& zeit, const QString& key) {
    if (const dbf::Tag* t = zeit.tag(u"ztx")) return t->find(key, dbf::Match::Exact) >= 0;
    const int f = zeit.requireField(u"ztx");
    for (int r = 1; r <= zeit.recordCount(); ++r)
        if (zeit.str(r, f) == key) return true;
    return false;
}

}  // namespace

QString ztxRaised(const QString& key) {
    const int s = key.mid(6, 2).trimmed().toInt() + 1;
    return key.left(6) + QString::number(s).rightJustified(2, QLatin1Char(' '), true);
}

QString ztx_vergeben(const dbf::Table& zeit, const QString& key) {
    QString k = key;
    for (int raise = 0; raise < 3 && keyTaken(zeit, k); ++raise) k = ztxRaised(k);
    return k;
}

QString ztx_vergeben(Context& ctx, const QString& key) {
    dbf::Cursor& zeit = ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    const QString k = ztx_vergeben(zeit.table(), key);
    zeit.setOrder({});
    return k;
}

int occupiedTables(Context& ctx) {
    dbf::Table& sp = ctx.tables.use(QStringLiteral("spiele")).table();
    int n = 0;
    for (int r = 1; r <= sp.recordCount(); ++r)
        if (!sp.isHidden(r) && !sp.row(r).trimmed("ztx").isEmpty()) ++n;
    return n;
}

void mnu1a_spi_aufruf(Context& ctx, int page, int n, int t) {
    ctx.view.p_page = page == 4 ? 4 : 3;
    if (!BerechRecno(ctx, n, t)) return;
    if (!all_gr_rt(ctx, QStringLiteral("g+"))) return;
    spiel_aufruf(ctx);
}

void spiel_aufruf(Context& ctx) {
    store::RunState& run = ctx.run;
    const store::Settings& set = ctx.settings;
    const QString startKey = ctx.clock.time().toString(QStringLiteral("HH:mm:ss"));

    // the free tables, in table order
    dbf::Cursor& spiele = ctx.tables.use(QStringLiteral("spiele"));
    dbf::Table& sp = spiele.table();
    QStringList free;
    std::vector<int> freeRecs;
    for (int r = 1; r <= sp.recordCount(); ++r) {
        if (sp.isHidden(r)) continue;
        if (!sp.row(r).trimmed("ztx").isEmpty()) continue;
        free << sp.row(r).str("tisch");
        freeRecs.push_back(r);
    }
    const int chosen = ctx.desk.popupMenu(free, QStringLiteral("Tisch:"));
    if (chosen < 0 || chosen >= free.size() || free[chosen].trimmed().isEmpty()) return;
    const int tisch = free[chosen].trimmed().toInt();
    const int tischRec = freeRecs[size_t(chosen)];
    if (tisch <= 0) return;

    dbf::Cursor& zc = ctx.tables.use(QStringLiteral("zeit"), QStringLiteral("dDisz"));
    dbf::Table& zeit = zc.table();
    const QString key = ztx_vergeben(ctx, startKey);

    const SideFields& f = sideFields(run.farb);
    dbf::Row a = zeit.row(run.s1), b = zeit.row(run.s2);
    const QString name1 = a.str(f.name), name2 = b.str(f.name);
    const bool dopp = ctx.view.dopp.value_or(false);

    int schiNr = 0;
    QString schiText;
    std::optional<calling::Referee> referee;
    if (set.iri) {
        calling::poolTidy(ctx);
        std::vector<int> members{int(a.integer(f.nr)), int(b.integer(f.nr))};
        if (dopp) {
            members.insert(members.begin() + 1, int(a.integer(f.pnr)));
            members.push_back(int(b.integer(f.pnr)));
        }
        calling::tiePlayers(ctx, members, key);
        referee = calling::takeReferee(ctx, key);
        if (referee) {
            schiNr = referee->nrs;
            schiText = referee->text;
        }
    }

    // the confirmation: the names lower record first, each in the name field's whole width
    const QString bem = ctx.view.m_bem.value_or(QString());
    const QString upper = run.s1 < run.s2 ? name1 : name2, lower = run.s1 < run.s2 ? name2 : name1;
    QString text = QStringLiteral("Tisch:") + dbf::rightAligned(tisch, 2) + QStringLiteral("   ") + bem.trimmed() +
                   QStringLiteral("\n\n") + upper.leftJustified(22) + QStringLiteral(" - ") + lower.leftJustified(22) +
                   QStringLiteral("\n");
    text += set.iri ? QStringLiteral("\nSchiedsrichter: ") + schiText : QStringLiteral(" ");
    const platform::Answer answer = ctx.desk.message({text, QStringLiteral("Schiedsrichterzettel:"),
                                                      platform::Buttons::OkCancel, platform::Icon::Question, 1, std::nullopt});
    if (answer != platform::Answer::Ok) {
        if (set.iri) calling::cancelCall(ctx, key, referee ? referee->recno : 0);
        return;
    }

    writeCallRecords(ctx, run.s3, tischRec,
                     {tisch, key, schiNr, schiText, bem,
                      {name1, int(a.integer(f.nr)), int(a.integer(f.pnr))},
                      {name2, int(b.integer(f.nr)), int(b.integer(f.pnr))}});

    farbko1(ctx, QStringLiteral("r+"));
    run.sp_ein = true;
    sperre0(ctx);
    zc.setOrder({});

    run.ct = occupiedTables(ctx);
    run.zeit_changed = true;
    if (ctx.hooks.feld_anzeigen) ctx.hooks.feld_anzeigen(ctx.view.p_page.value_or(3) == 3 ? 32 : 16);
}

void writeCallRecords(Context& ctx, int nodeRec, int tischRec, const CallData& c) {
    dbf::Row node = zeitTable(ctx).row(nodeRec);
    node.setStr("r1", ctx.settings.platz_3_spiel ? QStringLiteral("*") : QStringLiteral(" "));
    node.setStr("t_1", dbf::rightAligned(c.tisch, 2));
    node.setNum("schi", c.schiNr);
    node.setStr("z_1", c.key.left(2) + c.key.mid(3, 2));
    node.setStr("ztx", c.key);

    dbf::Row row = spieleTable(ctx).row(tischRec);
    row.setStr("zeit", c.key.left(5));
    row.setStr("schiri", c.schiText);
    row.setStr("feld", c.bem);
    row.setStr("ztx", c.key);
    row.setNum("nrs", c.schiNr);
    row.setStr("na_1", c.first.name);
    row.setNum("nr1", c.first.nr);
    row.setNum("nr1p", c.first.pnr);
    row.setStr("na_2", c.second.name);
    row.setNum("nr2", c.second.nr);
    row.setNum("nr2p", c.second.pnr);
    row.setStr("disz", ctx.view.m_disz.value_or(QString()));
    row.setStr("kw", ctx.view.m_kw.value_or(QString()));
}

}  // namespace bracket
