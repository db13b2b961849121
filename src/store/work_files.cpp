/*
 * Holds the fixed list of a run's work file names and deletes those files from the given folder.
 * For a name ending in .dbf, in either case, the .fpt of the same base name goes too, so an index
 * name costs one removal and a table name two.
 */
#include "store/work_files.h"

#include "dbf/names.h"

#include <QDir>

namespace store {

const QStringList& workFiles() {
    static const QStringList files{
        QStringLiteral("Qel6.idx"),        QStringLiteral("Dat_copy.DBF"),      QStringLiteral("tmp_AKCode.dbf"),
        QStringLiteral("KO_diszEcpy.dbf"), QStringLiteral("ko___disz_cpy.IDX"), QStringLiteral("Internal_ttr.NDX"),
        QStringLiteral("dsAuswahl.dbf"),   QStringLiteral("sAuswahl.dbf"),      QStringLiteral("Dopp_Mldg.dbf")};
    return files;
}

void deleteWorkFiles(const QString& workFolder) {
    const QDir dir(workFolder);
    for (const QString& f : workFiles()) {
        dbf::removeFile(dir.filePath(f));
        // a work table's side file goes with it
        if (f.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            dbf::removeFile(dbf::withExtension(dir.filePath(f), QStringLiteral(".fpt")));
    }
}

}  // namespace store
