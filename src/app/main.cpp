#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("DravonikYD");
    QApplication::setApplicationVersion(DRAVONIK_VERSION);
    QMainWindow w;
    w.setCentralWidget(new QMdiArea);
    w.showMaximized();
    return app.exec();
}
