// Spreadsheets as files: a Sheet (sheet.h) written as an .xlsx workbook of one sheet with
// libxlsxwriter, and the two ways the outputs hand a workbook to the operator.
//
// Every workbook is built in a private folder of its own and then written whole under a
// temporary name beside its final name and renamed into place (platform/whole_file.h), so a
// failed or interrupted write never leaves a half file under the final name (and never touches
// an older file of that name), and a link in the folder is never written through. A failure gets one German message with the
// path, and nothing else is written.
//
//  - showWorkbook: the exports the operator looks at (the participant list, a bracket, the
//    winners' list). Each is a new file with a name of its own in the program's folder for
//    spreadsheets, so that one still open in the spreadsheet program is never in the way, and is
//    opened with the system's default application; when nothing opens it, a message says where
//    it lies.
//  - saveWorkbook: a workbook under a fixed path (the names sheet in the shared folder), replacing
//    an older file of that name; not opened.
#pragma once

#include "output/sheet.h"

#include <QDateTime>
#include <QString>

namespace platform {
class Clock;
class Desk;
}  // namespace platform

namespace output {

// The program's folder for the spreadsheets it writes, under the working folder.
QString workbookFolder(const QString& workFolder);
// A name in the folder that no file has yet: the base name with the date and time, and a
// counter when that is taken too ("Teilnehmer_2026-12-27_14-35-00.xlsx", "..._2.xlsx").
QString newWorkbookPath(const QString& folder, const QString& baseName, const QDateTime& now);

// Writes the workbook to the path through its temporary file. On failure returns false with a
// German reason in why; the final name is then as it was.
bool writeXlsx(const Sheet& sheet, const QString& path, QString* why = nullptr);

// Writes the sheet as a new workbook in the folder (created when missing) and opens it. Returns
// the path written, or an empty text when nothing was written (the message said why). A
// workbook that is written but not opened keeps its path; the message names it.
QString showWorkbook(const Sheet& sheet, const QString& folder, const QString& baseName, platform::Desk& desk,
                     platform::Clock& clock);
// Writes the sheet under the path, replacing an older file. False after the failure's message.
bool saveWorkbook(const Sheet& sheet, const QString& path, platform::Desk& desk);

}  // namespace output
