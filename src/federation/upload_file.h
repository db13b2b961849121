// The result upload file for click-TT, xml_ko_erstellen2: the tournament head and every
// competition of the participant download, each with the players who played in it and its
// matches from ko_Export. The head and the competitions' start tags are the download's bytes as
// the reading stored them, the person attributes the stored bytes of Spieler_ttr; the elements
// around them are plain ASCII. Nothing is decoded or converted, so the file keeps the download's
// encoding; a stored value that would break the markup ('"', '<', an '&' that starts no
// complete reference) is written as its reference.
//
// The whole text is built in memory and read back by an XML reader before it replaces the chosen
// file (through a temporary file and a rename). Only then are ko_Export's ak_tour marks, the
// table Players and Dopp_Fehler.dbf written: a cancelled dialog, a refusal, a text that does not
// read back or a failed write leave the old file and all three as they were.
#pragma once

#include "dbf/table.h"

#include <QByteArray>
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

// What the run writes, worked out before anything is written.
struct UploadPlan {
    QByteArray bytes;             // the file
    std::vector<int> akTourRows;  // ko_Export records assigned to a competition (ak_tour 3)
    dbf::TablePtr players;        // the rows of Players, one per person written
    int dataErrors = 0;           // "Datenfehler" boxes shown
    QStringList leftOut;          // competitions left out because their start tag was cut
};

// Builds the file from Tournament, ko_Export and Spieler_ttr; the "Datenfehler" and cut-tag
// boxes go to the desk on the way.
UploadPlan planUpload(const dbf::Table& tournament, const dbf::Table& koExport, const dbf::Table& spielerTtr,
                      platform::Desk& desk);

// Runs the operation. Every table is closed at its start and at its end. Throws dbf::Error when
// a table cannot be opened or written.
void xml_ko_erstellen2(store::Tables& tables, platform::Desk& desk);

// A stored value as it is written between double quotes.
QByteArray attributeBytes(QByteArrayView stored);

// Why the text is not well-formed XML; empty when it is.
QString xmlProblem(const QByteArray& bytes);

}  // namespace federation
