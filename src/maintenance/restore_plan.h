// What a restore brings back, decided from which tables the backup folder holds, before
// anything is staged: the five main tables come back together or not at all; the doubles
// registrations only when the operator says so (from a floppy without asking, and without
// their side file); the configuration without its side file; the federation's tables when
// they are there. What is missing is listed in the order the restore looks for it.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace maintenance {

// A table to bring back, with or without its long-data file.
struct RestoreItem {
    QString table;
    bool side = true;
};

struct RestorePlan {
    // a main table is missing: nothing is restored
    bool stop = false;
    // the missing files as the box lists them; empty when the backup is whole
    QString missing;
    // the doubles registrations are there, and the operator is asked whether they replace his
    bool askDoubles = false;

    // The tables to bring back, with the answer to the doubles question (not asked: ignored).
    std::vector<RestoreItem> items(bool doublesAnswer) const;

    bool haveConfig = false, haveDoubles = false, floppy = false;
    QStringList federation;  // the federation's tables the folder holds
};

// Every table a restore looks for, in the order it looks.
const QStringList& restoreTables();

// The plan for a folder holding the tables present (names as restoreTables gives them).
RestorePlan planRestore(const QStringList& present, bool floppy);

}  // namespace maintenance
