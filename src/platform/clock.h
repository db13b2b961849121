// The time of day, today's date and the short pauses of the program. Tests use a clock they set.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QTime time() const { return now().time(); }
    QDate today() const { return now().date(); }
    // A pause that keeps the window responsive.
    virtual void wait(int ms) = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
    void wait(int ms) override;
};

}  // namespace platform
