#include "shell/ko_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return shell::ko_start(app);
}
