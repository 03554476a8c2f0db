#include "Unit1.h"
#include "ReaderNotices.h"
#include "Telling.h"
#include "Words.h"
#include "ui_Unit1.h"

#include <QAccessible>
#include <QMouseEvent>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#else
#include <chrono>
#include <time.h>
#endif

TMineButton *Cells[17][17];
const int MineCount = Rules::Mines;
TForm1 *Form1 = nullptr;

namespace {

QPoint PressPoint(const QMouseEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->position().toPoint();
#else
    return event->pos();
#endif
}

int OpenedCells(const TMineButton &cell)
{
    const QWidget *board = cell.parentWidget();
    if (!board)
        return cell.Opened;
    int opened = 0;
    for (const TMineButton *other :
         board->findChildren<TMineButton *>(QString(), Qt::FindDirectChildrenOnly))
        opened += other->Opened;
    return opened;
}

} // namespace

TMineButton::TMineButton(QWidget *owner) : QLabel(owner)
{
    // The font keeps the system's default size; only its weight and family are chosen.
    QFont captionFont = font();
    captionFont.setBold(true);
    captionFont.setFamily(QStringLiteral("Tahoma"));
    setFont(captionFont);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    // Set explicitly so the cell does not take over the window's button-face background.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    // Black whatever the colour scheme: a dark scheme's light text would vanish on the cells'
    // white, silver and yellow.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Window, QColor(clSilver));
    setPalette(colours);
}

void TMineButton::Place(int left, int top)
{
    setGeometry(left, top, CellSize, CellSize);
    setCursor(Qt::PointingHandCursor);
    // A label without an accessible name of its own tells readers of every new caption at
    // once, before the caption is painted; the cell tells them itself, once it shows.
    setAccessibleName(QString::fromStdString(Words::Place(Row(), Column())));
}

// The layout is fixed, so where the cell lies tells its row and column.
int TMineButton::Row() const
{
    return (y() - BoardMargin) / CellPitch + 1;
}

int TMineButton::Column() const
{
    return (x() - BoardMargin) / CellPitch + 1;
}

void TMineButton::SetNeighbours(TMineButton *above, TMineButton *right, TMineButton *below,
                                TMineButton *left)
{
    CellAbove = above;
    CellRight = right;
    CellBelow = below;
    CellLeft = left;
}

void TMineButton::CountAdjacentMines()
{
    Rules::CountAdjacentMines(*this);
}

void TMineButton::OpenEmptyArea()
{
    Rules::OpenEmptyArea(*this);
}

void TMineButton::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int, int)
{
    if (Button != Qt::LeftButton && Button != Qt::RightButton)
        return;
    const Rules::Action action =
            Button == Qt::RightButton ? Rules::Action::Mark : Rules::Action::Uncover;

    // Counting costs nothing a player notices, and nothing at all without a reader.
    if (!BoardIsRead()) {
        Rules::Press(*this, action);
        return;
    }
    const Telling::Told told = Telling::Press(*this, action, [this] { return OpenedCells(*this); });
    TAnnouncement::Of(window())->Announce(QString::fromStdString(told.announcement));
}

QRgb TMineButton::Color() const
{
    return palette().color(QPalette::Window).rgb();
}

void TMineButton::SetColor(QRgb color)
{
    QPalette colored = palette();
    colored.setColor(QPalette::Window, QColor(color));
    setPalette(colored);
    AnnounceChange();
}

QString TMineButton::Caption() const
{
    return text();
}

void TMineButton::SetCaption(const QString &caption)
{
    setText(caption);
    AnnounceChange();
}

void TMineButton::SetCaption(const char *caption)
{
    SetCaption(QString::fromLatin1(caption));
}

std::string TMineButton::PlainCaption() const
{
    return Caption().toStdString();
}

void TMineButton::AnnounceChange()
{
    // A screen reader names the cell by what it shows; one notice tells it of every change a
    // press made.
    if (BoardIsRead() && !changeNoticePending) {
        changeNoticePending = true;
        PostNoticeAfterRepaint(window(), this);
    }
}

bool TMineButton::event(QEvent *event)
{
    if (!IsNotice(event))
        return QLabel::event(event);
    changeNoticePending = false;
    WaitUntilDrawn(window());
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    return true;
}

void TMineButton::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = PressPoint(event);
    MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TMineButton::paintEvent(QPaintEvent *event)
{
    // Qt has filled the background already; a cell without a caption needs no painter of its
    // own, which keeps a spread across the board cheap to repaint.
    if (!text().isEmpty())
        QLabel::paintEvent(event);
}

TForm1::TForm1(QWidget *parent) : TForm1(TickSeededDraws(SystemTickCount), parent) { }

TForm1::TForm1(MineDraws draws, QWidget *parent) : QWidget(parent), draws(std::move(draws))
{
    Form1 = this;
    Ui::Form1 description;
    description.setupUi(this);
    // The gaps between cells and the margins show the platform's button face.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    FormCreate(this);
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate(QObject *)
{
    for (auto &row : Cells) {
        for (TMineButton *&cell : row)
            cell = nullptr;
    }

    // In Qt the owner that frees a cell and the parent that shows it are one and the same.
    for (int i = 1; i <= BoardSize; ++i) {
        for (int j = 1; j <= BoardSize; ++j) {
            Cells[i][j] = new TMineButton(Form1);
            Cells[i][j]->Place(BoardMargin + CellPitch * (j - 1),
                               BoardMargin + CellPitch * (i - 1));
        }
    }

    resize(ClientSize, ClientSize);

    Rules::SetUpBoard(Cells, draws);
}

TForm1::MineDraws TForm1::SeededDraws(quint32 seed)
{
    return Rules::SeededDraws(seed);
}

TForm1::MineDraws TForm1::TickSeededDraws(TickSource clock)
{
    return [clock = std::move(clock), seeded = MineDraws()]() mutable {
        if (!seeded)
            seeded = SeededDraws(clock());
        return seeded();
    };
}

quint32 TForm1::SystemTickCount()
{
#if defined(Q_OS_WIN)
    return GetTickCount();
#elif defined(CLOCK_BOOTTIME)
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return quint32(quint64(now.tv_sec) * 1000 + quint64(now.tv_nsec) / 1000000);
#else
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
#endif
}

int TForm1::DrawBelow(quint32 word, int n)
{
    return Rules::DrawBelow(word, n);
}
