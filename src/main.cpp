#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("KO - Tuniersystem  16er - 512er Felder"));
    w.resize(1024, 768);
    w.show();
    return app.exec();
}
