// The toolkit's floor for start-up: a bare window of the game's size and title showing 225
// plain silver labels where the game puts its cells, and nothing else.
#include "PlainLabels.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vantorex"));
    window.resize(505, 505);
    for (int i = 0; i < 15; ++i) {
        for (int j = 0; j < 15; ++j)
            AddPlainLabel(&window, i, j);
    }
    window.show();
    return application.exec();
}
