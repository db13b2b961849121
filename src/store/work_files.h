// The work files of one run, deleted when the main window goes at the program's end.
#pragma once

#include <QString>
#include <QStringList>

namespace store {

const QStringList& workFiles();
void deleteWorkFiles(const QString& workFolder);  // missing files are no error

}  // namespace store
