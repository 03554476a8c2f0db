// In-process costs of the game's own work against plain labels doing the same recolouring.
#include "PlainLabels.h"
#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The table header in main spells this number out as text, so the two change together.
constexpr int Rounds = 200;

// Each round starts the clock itself and stores the elapsed time before it returns, so what it
// prepares before the start and destroys afterwards stays out of the sample.
double MedianMicroseconds(const std::function<void(QElapsedTimer &, qint64 &)> &round)
{
    std::vector<double> samples;
    for (int k = 0; k < Rounds; ++k) {
        QElapsedTimer clock;
        qint64 nanoseconds = 0;
        round(clock, nanoseconds);
        samples.push_back(double(nanoseconds) / 1000.0);
    }
    std::sort(samples.begin(), samples.end());
    // With 200 sorted samples this is index 100, the upper of the two middle ones rather than
    // their mean.
    return samples[samples.size() / 2];
}

// All fifteen draws in the top-left corner: one mine, and one press opens almost every cell.
TForm1::MineDraws CornerMine()
{
    return [] {
        return quint32(0);
    };
}

std::unique_ptr<TForm1> ShownBoard()
{
    auto form = std::make_unique<TForm1>(CornerMine());
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qFatal("the board's window was never exposed");
    // Handles what showing the window left in the event queue, so that it does not fall into the
    // timed part of a round.
    QCoreApplication::processEvents();
    return form;
}

// The labels' counterpart of ShownBoard. Labels are stored row by row, so index 15 * row + column
// finds one: 112 is row 7, column 7, the middle. The window owns them as its children; the vector
// only points to them.
struct PlainLabels
{
    PlainLabels()
    {
        window.resize(505, 505);
        for (int i = 0; i < 15; ++i) {
            for (int j = 0; j < 15; ++j)
                labels.push_back(AddPlainLabel(&window, i, j));
        }
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the labels' window was never exposed");
        QCoreApplication::processEvents();
    }

    QWidget window;
    std::vector<QLabel *> labels;
};

// A floor of 0 means there is nothing to compare with and leaves floor, ratio and target blank; a
// target of 0 blanks only the target. A game time of 50 against a floor of 40 prints the ratio
// 1.250.
void Row(const char *what, double game, double floor, double target)
{
    if (floor > 0 && target > 0)
        std::printf("| %-38s | %9.1f us | %9.1f us | %6.3f | %6.2f |\n", what, game, floor,
                    game / floor, target);
    else if (floor > 0)
        std::printf("| %-38s | %9.1f us | %9.1f us | %6.3f | %6s |\n", what, game, floor,
                    game / floor, "");
    else
        std::printf("| %-38s | %9.1f us | %12s | %6s | %6s |\n", what, game, "", "", "");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    const double setup = MedianMicroseconds([](QElapsedTimer &clock, qint64 &elapsed) {
        clock.start();
        TForm1 form(CornerMine());
        // Read while the form still exists, so its destruction is not counted.
        elapsed = clock.nsecsElapsed();
    });

    // Each round overwrites this, and the labels' run below copies it, so the game's spread has to
    // be measured first.
    int opened = 0;
    const double spread = MedianMicroseconds([&opened](QElapsedTimer &clock, qint64 &elapsed) {
        const auto form = ShownBoard();
        clock.start();
        Cells[8][8]->MouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0);
        // repaint() paints at once instead of queueing an update, which brings the painting inside
        // the timed part.
        form->repaint();
        elapsed = clock.nsecsElapsed();
        const QList<TMineButton *> cells = form->findChildren<TMineButton *>();
        opened = int(std::count_if(cells.cbegin(), cells.cend(), [](const TMineButton *cell) {
            return cell->Color() == clWhite;
        }));
    });
    const double spreadFloor = MedianMicroseconds([opened](QElapsedTimer &clock, qint64 &elapsed) {
        PlainLabels plain;
        clock.start();
        // Recolours from the last label backwards, as the mine is in the top-left corner: with 224
        // opened it covers indexes 224 to 1 and leaves label 0 silver.
        for (int k = 0; k < opened; ++k)
            Recolour(plain.labels[size_t(224 - k)], 255, 255, 255);
        plain.window.repaint();
        elapsed = clock.nsecsElapsed();
    });

    // Where a reader listens, it is told of the spread after the repaint; this is the time
    // until it has been.
    const double told = MedianMicroseconds([](QElapsedTimer &clock, qint64 &elapsed) {
        const auto form = ShownBoard();
        clock.start();
        Cells[8][8]->MouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0);
        form->repaint();
        // Posted notices wait in the event queue, which repaint() does not empty, so they are
        // delivered here before the clock is read.
        QCoreApplication::processEvents();
        elapsed = clock.nsecsElapsed();
    });

    const auto form = ShownBoard();
    const double mark = MedianMicroseconds([](QElapsedTimer &clock, qint64 &elapsed) {
        clock.start();
        Cells[8][8]->MouseDown(Qt::RightButton, Qt::NoModifier, 0, 0);
        Cells[8][8]->repaint();
        elapsed = clock.nsecsElapsed();
    });
    PlainLabels plain;
    bool yellow = false;
    const double markFloor = MedianMicroseconds([&](QElapsedTimer &clock, qint64 &elapsed) {
        // Flips before each use, so the label, silver at first, changes colour in every round:
        // yellow, then silver, and so on.
        yellow = !yellow;
        clock.start();
        if (yellow)
            Recolour(plain.labels[112], 255, 255, 0);
        else
            Recolour(plain.labels[112], 192, 192, 192);
        plain.labels[112]->repaint();
        elapsed = clock.nsecsElapsed();
    });

    std::printf("%s\n", QAccessible::isActive() ? "With a screen reader's events listened to:"
                                                : "With no screen reader:");
    std::printf("| %-38s | %12s | %12s | %6s | %6s |\n", "in-process, median of 200", "game",
                "plain labels", "ratio", "target");
    std::printf("|%s|%s|%s|%s|%s|\n", "----------------------------------------", "--------------",
                "--------------", "--------", "--------");
    Row("board setup (window and 225 cells)", setup, 0, 0);
    Row(qPrintable(QStringLiteral("largest spread, %1 cells, repainted").arg(opened)), spread,
        spreadFloor, 1.25);
    // Measured in either case, but printed only when a reader is active, against the same labels'
    // time as the spread.
    if (QAccessible::isActive())
        Row("the same, until the reader is told", told, spreadFloor, 0);
    Row("right press, repainted", mark, markFloor, 0);
    return 0;
}
