// The three prints of the participants form: all participants in one of five orders (marked ones
// left out and counted), the participants of one singles discipline or of none (marked ones
// included), and the singles disciplines with their counts. Each print is chosen from a shortcut
// menu at the mouse where it offers a choice, and shown in the preview window.
//
// A print reads the participants from a result held in memory, in its own order and with its own
// condition, so the list keeps its filter, its order and its current participant: no index file
// is written and nothing of the list's alias changes. Only when the list stood on no participant
// (after a search that found nothing) does it stand on its first one afterwards. A new entry
// being typed ends first, as it would when the list is used. The counting prints write the
// number of registered participants into the singles disciplines' anz.
#pragma once

#include <QString>

#include <functional>

namespace dbf {
class Cursor;
}  // namespace dbf
namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace participants {

class EntryPanel;

// One report to preview: its layout, the rows it shows (valid during the call) and its texts.
struct PrintJob {
    QString layout;  // "Tln_verein", "Tln_allgem" or "liste_einz"
    dbf::Cursor& rows;
    QString heading;     // the tournament's name
    QString subheading;  // Tln_allgem: "(nach Namen sortiert)", "(Herren A)", ...
};
// Shows a report in the preview window and returns when the operator has closed it.
using PrintPreview = std::function<void(const PrintJob& job)>;

// The bars of the print of all participants, in their order.
enum class AllOrder { Verein, Name, LfdNr, Verband, Unsortiert };

class ParticipantPrints {
public:
    // ko_teiln (the list's alias) and ko_disz must be open.
    ParticipantPrints(store::Tables& tables, platform::Desk& desk, EntryPanel& panel, QString turnierName,
                      PrintPreview preview);

    void cmd2_druck();  // all participants
    void cmd3_druck();  // the participants of one singles discipline, or of none
    void command4();    // the singles disciplines with their counts

    // The print of all participants in the order of a bar, without the menu.
    void printAll(AllOrder order);

private:
    // The frame of every print: a new entry ends, the print runs, the list stands on a
    // participant again.
    void frame(const std::function<void()>& print);
    void printAllNow(AllOrder order);
    void show(const QString& layout, dbf::Cursor& rows, const QString& subheading);
    // Counts the participants registered for each singles discipline into its anz.
    void countRegistrations();

    store::Tables& m_tables;
    platform::Desk& m_desk;
    EntryPanel& m_panel;
    QString m_turnierName;
    PrintPreview m_preview;
};

}  // namespace participants
