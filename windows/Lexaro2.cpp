// Program body of the game.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget main;
    main.setFixedSize(800, 576);
    main.setStyleSheet("background-color: #004080;");
    main.show();
    return app.exec();
}
