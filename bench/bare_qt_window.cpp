// The reference for the program's start: a bare Qt main window of the program's size
// with a menu bar, shown at once. startup_bench starts it as a process, as it starts
// the program.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare window");
    QMenu* game = window.menuBar()->addMenu("&Game");
    game->addAction("&New Match");
    game->addAction("&Load...");
    game->addSeparator();
    game->addAction("E&xit", &application, &QApplication::quit);
    window.menuBar()->addMenu("&Help")->addAction("&Index");
    window.resize(640, 480);
    window.show();
    return application.exec();
}
