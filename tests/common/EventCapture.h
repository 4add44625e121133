#pragma once

#include "base/Loggers.h"

#include <QString>
#include <QStringList>

#include <iostream>
#include <sstream>
#include <string>

namespace varnel::testing {

// Points the event logger at a buffer and switches the user-event recorder on (or leaves it off)
// while it lives.
class EventCapture {
public:
    explicit EventCapture(bool on = true)
        : was_(AbsLogger::eventLogOn)
    {
        AbsLogger::eventLogger().setStream(&out_);
        AbsLogger::eventLogOn = on;
    }
    ~EventCapture()
    {
        AbsLogger::eventLogOn = was_;
        AbsLogger::eventLogger().setStream(&std::cout);
    }
    EventCapture(const EventCapture&) = delete;
    EventCapture& operator=(const EventCapture&) = delete;

    std::string text() const { return out_.str(); }
    // The records of a kind ("Action", "Scroll"), each without its line end.
    QStringList records(const QString& kind) const
    {
        QStringList out;
        for (const QString& line : QString::fromStdString(out_.str()).split(QStringLiteral("\r\n")))
            if (line.startsWith(kind + QLatin1Char(',')))
                out.append(line);
        return out;
    }

private:
    std::ostringstream out_;
    bool was_;
};

} // namespace varnel::testing
