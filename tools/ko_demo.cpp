// Writes the demo tournament into a working folder: ko_demo <folder>
#include "demo/demo_tournament.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "Aufruf: ko_demo <Ordner>\n";
        return 2;
    }
    QString message;
    if (!demo::writeDemoTournament(args[1], &message)) {
        QTextStream(stderr) << message << "\n";
        return 1;
    }
    QTextStream(stdout) << "Demo-Turnier geschrieben: " << args[1] << "\n";
    return 0;
}
