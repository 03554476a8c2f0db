// The toolkit's floor for start-up: a bare window of the game's size and title showing 225
// plain silver labels where the game puts its cells, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vantorex"));
    window.resize(505, 505);
    for (int i = 0; i < 15; ++i) {
        for (int j = 0; j < 15; ++j) {
            auto *label = new QLabel(&window);
            label->setGeometry(20 + 31 * j, 20 + 31 * i, 30, 30);
            label->setAutoFillBackground(true);
            QPalette silver = label->palette();
            silver.setColor(QPalette::Window, QColor(192, 192, 192));
            label->setPalette(silver);
        }
    }
    window.show();
    return application.exec();
}
