#pragma once

#include "Geometry.h"
#include "Rules.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <string>

constexpr QRgb clSilver = Rules::Silver;
constexpr QRgb clWhite = Rules::White;
constexpr QRgb clRed = Rules::Red;
constexpr QRgb clYellow = Rules::Yellow;

constexpr int BoardSize = Rules::BoardSize;
constexpr int CellSize = Geometry::CellSize;
constexpr int CellPitch = Geometry::CellPitch;
constexpr int BoardMargin = Geometry::BoardMargin;
constexpr int ClientSize = Geometry::ClientSize;

class TMineButton : public QLabel
{
    Q_OBJECT

public:
    explicit TMineButton(QWidget *owner);

    void Place(int left, int top);
    void SetNeighbours(TMineButton *above, TMineButton *right, TMineButton *below,
                       TMineButton *left);
    void CountAdjacentMines();
    void OpenEmptyArea();
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Where the cell lies on the board, counted from 1.
    int Row() const;
    int Column() const;

    QRgb Color() const;
    void SetColor(QRgb color);
    QString Caption() const;
    void SetCaption(const QString &caption);
    void SetCaption(const char *caption);
    // The caption as the core's words take it.
    std::string PlainCaption() const;

    // -1 marks a mine, otherwise the number of mines among the eight surrounding cells.
    qint32 Value = 0;
    TMineButton *CellLeft = nullptr;
    TMineButton *CellAbove = nullptr;
    TMineButton *CellRight = nullptr;
    TMineButton *CellBelow = nullptr;
    bool Opened = false;

protected:
    // Qt turns the second press of a double click into a double-click event, which QWidget
    // hands on to this handler, so that press counts like any other.
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void AnnounceChange();
    bool changeNoticePending = false;
};

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    using MineDraws = Rules::Draws;
    // Yields a millisecond tick count.
    using TickSource = std::function<quint32()>;

    // Builds a board seeded from the system's tick count.
    explicit TForm1(QWidget *parent = nullptr);
    // Builds the board from the given draws, as a test hands them in.
    explicit TForm1(MineDraws draws, QWidget *parent = nullptr);
    ~TForm1() override;

    void FormCreate(QObject *Sender);

    static MineDraws SeededDraws(quint32 seed);
    // Reads the clock once, at the first draw, and seeds the generator with what it read.
    static MineDraws TickSeededDraws(TickSource clock);
    // Milliseconds since the system started, wrapping at 32 bits like the Windows tick count;
    // where the system tells no such time, milliseconds of its steady clock.
    static quint32 SystemTickCount();
    static int DrawBelow(quint32 word, int n);

private:
    MineDraws draws;
};

extern TMineButton *Cells[17][17];
extern const int MineCount;
extern TForm1 *Form1;
