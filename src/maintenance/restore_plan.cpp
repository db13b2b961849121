/*
 * Decides what a restore may copy, without touching a file. planRestore turns the table names
 * found in the backup into a plan, with the missing files as text and whether to stop or ask about
 * the doubles; items() then turns that plan and the operator's answer into the ordered copy list.
 */
#include "maintenance/restore_plan.h"

namespace maintenance {

namespace {

const QStringList kMain{QStringLiteral("zeit"), QStringLiteral("ko_teiln"), QStringLiteral("ko_disz"),
                        QStringLiteral("spiele"), QStringLiteral("schiris")};
const QStringList kFederation{QStringLiteral("Spieler_ttr"), QStringLiteral("ttr_Tabelle"),
                              QStringLiteral("Tournament")};
const QString kConfig = QStringLiteral("koconfig");
const QString kDoubles = QStringLiteral("Doppel_Mldg");

QString dbfName(const QString& table) { return table + QStringLiteral(".dbf"); }

}  // namespace

const QStringList& restoreTables() {
    static const QStringList all = kMain + QStringList{kConfig, kDoubles} + kFederation;
    return all;
}

RestorePlan planRestore(const QStringList& present, bool floppy) {
    RestorePlan p;
    p.floppy = floppy;
    // No early exit, so the text names every missing main table: without spiele and schiris it
    // reads "spiele.dbf,  schiris.dbf,  ". One missing table is enough to stop.
    for (const QString& m : kMain)
        if (!present.contains(m)) {
            p.missing += dbfName(m) + QStringLiteral(",  ");
            p.stop = true;
        }
    p.haveConfig = present.contains(kConfig);
    p.haveDoubles = present.contains(kDoubles);
    if (floppy) {
        if (!p.haveConfig) p.missing += QStringLiteral("koconfig.dbf");
        if (!p.haveDoubles) p.missing += QStringLiteral("Doppel_Mldg.dbf");
    } else {
        if (!p.haveDoubles) p.missing += QStringLiteral("Doppel_Mldg.dbf,  ");
        if (!p.haveConfig) p.missing += QStringLiteral("koconfig.dbf");
    }
    p.askDoubles = !p.stop && p.haveDoubles && !floppy;
    // Absent federation tables are neither reported nor a reason to stop.
    for (const QString& f : kFederation)
        if (present.contains(f)) p.federation << f;
    return p;
}

std::vector<RestoreItem> RestorePlan::items(bool doublesAnswer) const {
    std::vector<RestoreItem> out;
    // A stopped plan yields an empty list, so no partial restore can come from it.
    if (stop) return out;
    for (const QString& m : kMain) out.push_back({m, true});
    if (haveDoubles && (floppy || doublesAnswer)) out.push_back({kDoubles, !floppy});
    if (haveConfig) out.push_back({kConfig, false});
    for (const QString& f : federation) out.push_back({f, true});
    return out;
}

}  // namespace maintenance
