// The manual matching of a refresh from a newer click-TT download (the window
// ko_tausch_hand_input, Form_Clicktt_Abgleich), as rules without widgets: on one side the
// participants nothing recognised (ko_teiln.j blank), on the other the singles rows of the
// download nobody claimed (Spieler_ttr.utf8 not "P"); the operator picks one of each and the
// transfer gives the participant that row's federation data and registration.
//
// The two lists are the work tables curAlle and curTTR in the working folder, written anew each
// time the matching starts and left there; a row whose erl is true has left its list. Every
// transfer is written at once; when the matching ends every table is closed.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Desk;
}  // namespace platform
namespace store {
class Tables;
}  // namespace store

namespace federation {

class HandMatching {
public:
    // init_austausch_hand: closes every table, opens ko_teiln and Spieler_ttr and builds the
    // two work tables, each ordered by name.
    HandMatching(store::Tables& tables, platform::Desk& desk);
    ~HandMatching();  // closes every table
    HandMatching(const HandMatching&) = delete;
    HandMatching& operator=(const HandMatching&) = delete;

    // One line of a list: its row in the work table and the columns shown.
    struct Line {
        int row = 0;
        QStringList columns;
    };
    std::vector<Line> participants() const;  // Lst_tt_Alle: Nr., Name, Verein, Verband, Geb.Jahr
    std::vector<Line> downloadRows() const;  // Lst_Spi_TTR: Name, Verein, AK, geb.Jahr

    // A click in a list: the row becomes the choice, its box shows it. Returns the row of the
    // other list to highlight (the last one whose name agrees), 0 for none; only while the other
    // box is empty.
    int chooseParticipant(int row);
    int chooseDownloadRow(int row);
    QString datenTtAlle() const { return m_datenAlle; }  // Daten_tt_Alle
    QString datenTtr() const { return m_datenTtr; }      // Daten_TTR

    enum class Transfer {
        Nothing,   // a box is empty
        Declined,  // No to the name question: both choices stay
        Refused,   // the row's age group names no singles discipline: nothing changed
        Done,      // both rows have left their lists
    };
    // Cmd_TTR_Tausch.
    Transfer transfer();

    // Cmd_Beenden: true when the window may close (asks when both boxes hold a choice).
    bool beenden();
    // Closes every table (the window's close, by any way).
    void close();

    // The name a participant is listed under: the name, a blank and the first name with the
    // blanks of its field, cut at 20; and whether a download name agrees with it.
    static QString listedName(const QString& name, const QString& vorname);
    static bool namesAgree(const QString& listed, const QString& downloadName);

private:
    bool openWork();
    void build();
    QString listed(int alleRow) const;
    QString downloadName(int ttrRow) const;

    store::Tables& m_tables;
    platform::Desk& m_desk;
    bool m_open = false;
    int m_alle = 0;  // the chosen rows of curAlle and curTTR (0 = none)
    int m_ttr = 0;
    QString m_datenAlle, m_datenTtr;
};

}  // namespace federation
