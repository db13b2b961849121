#include "platform/numbers.h"
#include "shell/ko_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::useCNumbers();  // the application object took the machine's locale
    return shell::ko_start(app);
}
