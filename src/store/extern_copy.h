// Copies of the main tables in the shared folder, which the results display and a second
// laptop read: _Ext_Zeit, _Ext_ko_Teiln, _Ext_ko_Disz, _Ext_ko_Tisch, _Ext_ko_cfg and
// _Ext_ko_Spi_Langtext. Each copy is a table without index file, written whole under a temporary
// name of its own (platform/whole_file.h) and renamed over the previous file only when every
// byte of it was written, flushed and closed, so a reader never sees a half-written table, and a
// link planted in the shared folder is never written through. Where the system refuses that
// rename because a reader holds the old file open (Windows), the copy is written in place over
// the old file instead, when the disk has room for it; only when both fail is the copy a
// failure, which the site retries after its pause.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace dbf {
class Table;
}  // namespace dbf
namespace platform {
class Clock;
class Desk;
}  // namespace platform

namespace store {

class Tables;

// Writes one table as a file; replaced in the tests by a layer that fails on purpose.
using ExternWriter = std::function<bool(const dbf::Table& source, const QString& target)>;
bool writeExternFile(const dbf::Table& source, const QString& target);

// One copy of a site.
struct ExternCopy {
    QString source;         // table in the working folder: zeit, ko_teiln, ko_disz, spiele, koconfig, Spieler_ttr
    QString target;         // file name in the shared folder
    int pauseMs = 100;      // before the retry
    int secondPauseMs = 0;  // a further retry after this pause (0 = none)
    bool message = false;   // "Fehler beim kopieren von ..." after the last failure
};

// The operations that refresh the shared folder, each with its files, pauses and messages.
enum class ExternSite {
    Start,
    Drawing,            // drawing a bracket page while zeit is marked in the change log
    TableChange,        // table of a running match changed
    RefereeChange,      // referee of a running match changed
    BracketImport,      // a bracket file taken over
    SeedingLeft,        // the seeding page left while zeit is marked
    FederationNew,      // new tournament from the federation download
    FederationRefresh,  // refresh from the federation download
    ConfigSaved,
    ParticipantsClosed,  // the participants form closed while ko_teiln is marked
    Restore,
    ParticipantsTaken,  // another laptop's participants took the place of the own ones
    DisciplinesTaken,   // another laptop's disciplines likewise
    DoublesLoaded,      // a second laptop's doubles registrations added participants or disciplines
};

const std::vector<ExternCopy>& externCopies(ExternSite site);

class ExternCopier {
public:
    ExternCopier(Tables& tables, platform::Desk& desk, platform::Clock& clock, ExternWriter writer = writeExternFile);

    // One copy with its retry; true when written. The message follows the last failure when asked.
    bool extern_kopieren(const ExternCopy& copy);
    // All copies of a site (each independent of the others). True when every copy was written.
    // The sites that follow a mark of the change log are run through ChangeLog::flush.
    bool copySite(ExternSite site);

private:
    bool copyWithRetry(const ExternCopy& copy);  // extern_kopieren without the look for leftovers
    bool writeOnce(const ExternCopy& copy);
    bool copyLongNames(const ExternCopy& copy);

    Tables& m_tables;
    platform::Desk& m_desk;
    platform::Clock& m_clock;
    ExternWriter m_writer;
};

// The pattern of the temporary names a copy is written under before its rename ("XXXXXX"
// stands for the random part).
QString externTempName(const QString& target);
// Removes the temporary files an interrupted copy left in the shared folder.
void removeExternLeftovers(const QString& sharedFolder);

}  // namespace store
