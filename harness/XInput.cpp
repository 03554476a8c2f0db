/*
 * Turns moves, clicks and key presses into XTest events on a borrowed display connection. Each
 * step queues an event, flushes it to the server and then sleeps, so calls block: a Click takes 25
 * + 40 + 25 = 90 ms.
 */
#include "XInput.h"

#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// A person's pace: Qt drops presses that come within a millisecond of each other.
constexpr int ArriveMs = 25;
constexpr int HoldMs = 40;
constexpr int AfterReleaseMs = 25;
constexpr int BetweenClicksMs = 50;

void Pause(int milliseconds)
{
    QThread::msleep(ulong(milliseconds));
}

} // namespace

XInput::XInput(Display *display) : display(display) { }

void XInput::MoveTo(QPoint at)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), at.x(), at.y(), CurrentTime);
    XFlush(display);
    Pause(ArriveMs);
}

void XInput::Press(int button)
{
    XTestFakeButtonEvent(display, unsigned(button), True, CurrentTime);
    XFlush(display);
    Pause(HoldMs);
}

void XInput::Release(int button)
{
    XTestFakeButtonEvent(display, unsigned(button), False, CurrentTime);
    XFlush(display);
    Pause(AfterReleaseMs);
}

void XInput::Click(QPoint at, int button)
{
    MoveTo(at);
    Press(button);
    Release(button);
}

void XInput::Type(const QStringList &keys, const QStringList &modifiers)
{
    // A keysym maps to a key without its shift level: "a" and "A" yield the same keycode, so a
    // capital needs "Shift_L" among the modifiers.
    const auto keycode = [this](const QString &name) {
        return XKeysymToKeycode(display, XStringToKeysym(name.toLatin1().constData()));
    };
    const auto send = [this](unsigned int code, bool down) {
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
        XFlush(display);
        Pause(down ? HoldMs : AfterReleaseMs);
    };
    for (const QString &modifier : modifiers)
        send(keycode(modifier), true);
    for (const QString &key : keys) {
        send(keycode(key), true);
        send(keycode(key), false);
    }
    for (const QString &modifier : modifiers)
        send(keycode(modifier), false);
}

void XInput::DoubleClick(QPoint at, int button)
{
    MoveTo(at);
    Press(button);
    // Sent directly, since Release would add its own 25 ms to the gap; the second press follows
    // the first by 40 + 50 = 90 ms, which must stay within the toolkit's double-click interval.
    XTestFakeButtonEvent(display, unsigned(button), False, CurrentTime);
    XFlush(display);
    Pause(BetweenClicksMs);
    Press(button);
    Release(button);
}
