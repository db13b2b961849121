// The report layouts of the participants form's prints, each a list report of table_report.h
// fed the rows the print chose (ReportData::cursor) and two values: "turnier" (the tournament's
// name, the heading of every print) and "untertitel" (the sub-heading).
//  Tln_allgem (portrait): one row per participant with number, name, first name, club,
//    district or remark, birth year, sex, rating and the letters of the singles disciplines the
//    participant is registered for, under the sub-heading ("(nach Namen sortiert)", "(Herren)").
//  Tln_verein (portrait): the same without the club column, under a heading per club with the
//    club's count.
//  liste_einz (portrait): the singles disciplines with their codes, names and counts.
#pragma once

namespace shell {

// Registers the three layouts (again: the registry replaces a layout of the same name).
void registerParticipantLayouts();

}  // namespace shell
