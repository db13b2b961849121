// Writes the demo tournament into a working folder: ko_demo <folder>
#include "demo/demo_tournament.h"
#include "platform/numbers.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::useCNumbers();  // as in the program
    const QStringList args = app.arguments();
    // an option such as --help is no folder: it would get a tournament of that name
    if (args.size() != 2 || args[1].startsWith(QLatin1Char('-'))) {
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
