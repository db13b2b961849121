/*
 * Replaces one of this laptop's two master tables with the copy that another laptop shares. The
 * operator's choice passes through the folder, file and date checks, then both kinds of table go
 * through the same take(), steered by a Kind record. The foreign file is first turned into a table
 * in memory; the own file is written only after the operator's Yes. Indexes or bracket data are
 * then adjusted, the shared copies renewed and all tables closed, in that order.
 */
#include "participants/laptop_takeover.h"

#include "participants/laptop_table.h"

#include "dbf/names.h"
#include "dbf/table.h"
#include "platform/clock.h"
#include "platform/desk.h"
#include "platform/drive_paths.h"
#include "platform/network_mounts.h"
#include "store/consistency.h"
#include "store/definitions.h"
#include "store/guard.h"
#include "store/index_tags.h"
#include "store/outside_limits.h"
#include "store/own_tables.h"
#include "store/struc_test.h"
#include "store/tables.h"
#include "store/update_address.h"

#include <QFileInfo>

namespace participants {

namespace {

constexpr int kRetryPauseMs = 100;

// What differs between taking the participants and taking the disciplines.
struct Kind {
    QString table;
    QString operation;  // for the error box
    QString failure;    // the file could not be opened twice
    QString questionTitle;
    QString question;
    store::ExternSite site;
    dbf::ReadLimits limits;
};

const Kind& participantsKind() {
    static const Kind k{QStringLiteral("ko_teiln"),
                        QStringLiteral("KO-Teilnehmer aus Extern-Laptop laden"),
                        QStringLiteral("Teilnehmer laden, abgebrochen. Bitte nochmal versuchen."),
                        QStringLiteral("Teilnehmer neu laden"),
                        QStringLiteral("Vorhandene Teilnehmer mit der neuen Datei überschreiben ?"),
                        store::ExternSite::ParticipantsTaken,
                        store::kParticipantTableLimits};
    return k;
}

const Kind& disciplinesKind() {
    static const Kind k{QStringLiteral("ko_disz"),
                        QStringLiteral("Def. Diszipline aus Extern-Laptop laden"),
                        QStringLiteral("def. KO-Diszipline laden, abgebrochen. Bitte nochmal versuchen."),
                        QStringLiteral("'Disz.dbf' neu laden"),
                        QStringLiteral("Vorhandene def. der Diszipline mit der neuen Datei überschreiben ?"),
                        store::ExternSite::DisciplinesTaken,
                        store::kDisciplineTableLimits};
    return k;
}

std::vector<platform::Mount> mounts(const TakeoverContext& ctx) {
    // The mount table is read anew at each call, so a share mounted in the meantime counts;
    // without a mountTable function, empty bytes are parsed.
    return platform::parseMountTable(ctx.mountTable ? ctx.mountTable() : QByteArray());
}

// "\\PC2\" for a file in another computer's folder, as the boxes name it.
QString shownServer(const TakeoverContext& ctx, const QString& path) {
    return platform::networkServerPart(path, mounts(ctx));
}

void refused(platform::Desk& desk, const QString& path) { store::refuseForeignTable(desk, path); }

// The other laptop's table in memory, in the current structure; empty when refused (the boxes
// were shown). The file is opened shared and let go before this returns: the other laptop
// rewrites it after each change, and one retry bridges a rewrite in progress.
dbf::TablePtr stagedCopy(TakeoverContext& ctx, const Kind& kind, const QString& path) {
    // Only the opening uses the translated path; the refusal boxes get the network path.
    const QString real = ctx.reach ? ctx.reach(path) : path;
    dbf::TablePtr file;
    std::optional<dbf::Error> failure;
    for (int attempt = 0; attempt < 2 && !file; ++attempt) {
        if (attempt > 0) ctx.clock.wait(kRetryPauseMs);
        try {
            file = dbf::Table::open(real, dbf::OpenMode::Shared, kind.limits);
        } catch (const dbf::Error& e) {
            // The second attempt overwrites the first one's error, so the last error decides which
            // box is shown.
            failure = e;
        }
    }
    if (!file) {
        // These three kinds concern the file's content, where trying again would not help, so it
        // is refused as foreign. Any other error leads to the box that asks the operator to try
        // again.
        const dbf::ErrorKind k = failure->kind();
        if (k == dbf::ErrorKind::NotATable || k == dbf::ErrorKind::Damaged || k == dbf::ErrorKind::MemoMissing)
            refused(ctx.desk, path);
        else
            ctx.desk.ok(kind.failure, {}, platform::Icon::None);
        return {};
    }
    // A file that opens as a table may still be of another kind; takenTable then gives null, which
    // ends in the same refusal.
    dbf::TablePtr staged = takenTable(*file, kind.table);
    if (!staged) refused(ctx.desk, path);
    return staged;
}

// The own table is left intact for as long as possible: stage the other table, ask, then save.
// False means that nothing was replaced. True is returned even when adjusting the disciplines
// reported an error, since the table on disk is the new one by then.
bool take(TakeoverContext& ctx, const Kind& kind, const QString& path) {
    store::Tables& t = ctx.tables;
    platform::Desk& desk = ctx.desk;
    const dbf::TablePtr staged = stagedCopy(ctx, kind, path);
    if (!staged) return false;
    // Closed first so that saveAs below does not replace a table this program itself holds open.
    // The No path returns without opening it again.
    t.closeTable(kind.table);
    if (desk.question(kind.question, kind.questionTitle, platform::Answer::Yes, platform::Icon::Stop) !=
        platform::Answer::Yes) {
        desk.ok(QStringLiteral("Vorgang abgebrochen !"), {}, platform::Icon::Exclamation);
        return false;
    }
    const store::ErrorPlace where =
        store::ErrorPlace::here(QStringLiteral("Ersetzen von ") + kind.table + QStringLiteral(".dbf"), kind.operation);
    try {
        staged->saveAs(t.pathOf(kind.table));
    } catch (const dbf::Error& e) {
        // the own table is held (VYK) or the disk refuses: it stays as it was
        if (kind.table == QLatin1String("ko_teiln"))
            store::error_ko_tln(desk, e, where);
        else
            store::error_use_extern(desk, e, where);
        return false;
    }

    // this machine's view of the taken table, then its copies for the others
    if (kind.table == QLatin1String("ko_teiln")) {
        store::i_teiln(t, desk);
    } else {
        // An error here is shown but does not end the operation: the new table is already in
        // place, so the shared copies still have to be written.
        try {
            store::ko_disz_test(t);
            store::Turnier_Sieger(t);
        } catch (const dbf::Error& e) {
            store::error_use_extern(desk, e, where);
        }
    }
    // Comes after the indexes, bracket flags and champions have been adjusted, so that the copies
    // are made from the adjusted state, and before closeAll.
    store::ExternCopier(t, desk, ctx.clock, ctx.writer).copySite(kind.site);
    t.closeAll();

    const QString server = shownServer(ctx, path);
    // The count comes from the staged table, which outlives closeAll. Padded to four places, 87
    // gets two leading blanks.
    if (kind.table == QLatin1String("ko_teiln"))
        desk.ok(dbf::rightAligned(staged->recordCount(), 4) + QStringLiteral("   Teilnehmer aus:  ") + server +
                    QStringLiteral("  Rechner  geladen !"),
                {}, platform::Icon::None);
    else
        desk.ok(QStringLiteral("KO-Diszipline (Einzel/Doppel) aus:  ") + server + QStringLiteral("  Rechner geladen !"),
                {}, platform::Icon::None);
    return true;
}

// The folder of the chosen file, when it is another laptop's shared folder; empty after the
// refusal's box (or silently, without an own network name).
QString acceptedFolder(TakeoverContext& ctx, const QString& chosen) {
    platform::Desk& desk = ctx.desk;
    const QString d = platform::folderOf(chosen);
    if (platform::onDrive(d, QLatin1Char('C'))) {
        desk.ok(QStringLiteral("Hier nur LAN/WLAN Verzeichnis eines Externen-Laptops,\nauf dem das KO-Prg. läuft !"),
                {}, platform::Icon::Stop, 3000);
        return {};
    }
    // a drive letter mapped to a network share is no network folder either
    const platform::NetworkFolder shared = platform::networkFolderOf(d, mounts(ctx));
    if (shared.computer.isEmpty()) {
        desk.ok(QStringLiteral("Pfadeingabe ist kein LAN/WLAN Verzeichnis !!"), {}, platform::Icon::Stop);
        return {};
    }
    // Without the own name, the comparison below could not recognise this machine's own share, so
    // no folder is accepted.
    if (ctx.ownNetworkName.isEmpty()) return {};
    // the whole computer part: a second laptop whose name begins with this one's is welcome
    if (shared.computer.compare(ctx.ownNetworkName, Qt::CaseInsensitive) == 0) {
        desk.ok(QStringLiteral(
                    "Nur LAN/WLAN Verzeichnis eines Externen-Laptops,\nauf dem das KO-Prg. läuft, ist erlaubt !"),
                QStringLiteral("Eigener Rechner nicht erlaubt !"), platform::Icon::Stop);
        return {};
    }
    // the folder's name as the other computer shares it (a mount's own folder may be named otherwise)
    if (!platform::fileNameOf(shared.shared).toUpper().startsWith(QLatin1String("EXTERNE_V_ERGEBNISANZEIGE"))) {
        // Only the beginning of the share's name counts, and letter case does not:
        // "Externe_v_Ergebnisanzeige2" is accepted, while "Ergebnisse" ends here.
        desk.ok(QStringLiteral("Falsches Verzeichnis gewählt !\n\n"
                               "Verzeichnispfad endet immer mit:  'EXTERNE_v_ERGEBNISANZEIGE'\n"
                               "(Pfad ist ein SubDir direkt im C:\\  auf dem das KO-Programm läuft, und wurde "
                               "von ihm erstellt !\n\n"
                               " Wichtig:  SubDir 'C:\\EXTERNE_v_ERGEBNISANZEIGE' muß für die Rechner lesend "
                               "freigegeben werden !)\n\n"
                               "Updates unter: ") +
                    store::kUpdateAddress,
                QStringLiteral("Pfad-Fehler:"), platform::Icon::Stop);
        return {};
    }
    return d;
}

}  // namespace

void tln_disz_extern_laden(TakeoverContext& ctx, const QString& fileName) {
    platform::Desk& desk = ctx.desk;
    // Only the folder of the chosen file matters; the file read later is the one named by
    // fileName, whichever table was picked in the dialog.
    const QString chosen = desk.chooseFile(QStringLiteral("Pfadsuche: Ext_..."), ctx.extern_path,
                                           QStringLiteral("Tabellen (*.dbf *.DBF)"));
    if (chosen.isEmpty()) return;
    const QString folder = acceptedFolder(ctx, chosen);
    if (folder.isEmpty()) return;
    // extern_path is a reference, so the caller's setting changes now, and the next dialog starts
    // in this folder even if the file turns out to be missing.
    ctx.extern_path = folder;

    const bool participants = fileName.compare(kExtTeiln, Qt::CaseInsensitive) == 0;
    const QString base = ctx.extern_path.trimmed();
    // The separator follows the style of the folder: "\\PC2\EXTERNE_v_ERGEBNISANZEIGE" gets a
    // backslash, "/mnt/pc2" a slash.
    const QString path = base + (base.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/')) + fileName;
    // Serves the existence and date checks only. The get functions receive the untranslated path,
    // because stagedCopy applies reach itself.
    const QString real = dbf::resolvePath(ctx.reach ? ctx.reach(path) : path);
    if (!QFileInfo(real).isFile()) {
        desk.ok(QStringLiteral("KO-Datei in:  ") + shownServer(ctx, path) +
                    QStringLiteral("  nicht gefunden !\n\n"
                                   "mögl. Ursache: KO-Prg auf diesem Rechner noch nicht gestartet \n"
                                   "oder falsche LAN/WLAN-Pfadeingabe zum Externen KO-Laptop."),
                QStringLiteral("Datei fehlt !"), platform::Icon::Exclamation);
        return;
    }
    const QDate written = QFileInfo(real).lastModified().date();
    // Calendar days are compared, not hours: a file written at 23:50 brings up the question at
    // 00:10, while one dated today or later passes without it.
    if (written < ctx.clock.today()) {
        const QString what = participants
                                 ? QStringLiteral("LAN/WLAN- KO-Teilnehmerfile nicht von heute sondern vom:  ")
                                 : QStringLiteral("LAN/WLAN- KO-Disziplin File nicht von heute sondern vom:  ");
        if (desk.question(what + written.toString(QStringLiteral("dd.MM.yy")) + QStringLiteral("\nTrotzdem benutzen ?"),
                          QStringLiteral("Altes Datenfile !"), platform::Answer::Yes,
                          platform::Icon::Exclamation) != platform::Answer::Yes) {
            desk.ok(QStringLiteral("Vorgang abgebrochen !"), {}, platform::Icon::Information, 2000);
            return;
        }
    }
    // The result is dropped because take() has already told the operator the outcome.
    if (participants)
        get_ko_teilnehmer(ctx, path);
    else
        get_ko_disz(ctx, path);
}

// A direct call skips the folder, file and date checks made in tln_disz_extern_laden.
bool get_ko_teilnehmer(TakeoverContext& ctx, const QString& path) { return take(ctx, participantsKind(), path); }

bool get_ko_disz(TakeoverContext& ctx, const QString& path) { return take(ctx, disciplinesKind(), path); }

}  // namespace participants
