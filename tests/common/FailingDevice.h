#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace varnel::testing {

// A byte stream that takes `limit` bytes and then fails every write. What it
// takes is kept, and passed on to `forward` when one is given.
class FailingDevice final : public QIODevice {
public:
    explicit FailingDevice(qint64 limit, QIODevice* forward = nullptr)
        : limit_(limit)
        , forward_(forward)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    QByteArray taken;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        const qint64 room = limit_ - taken.size();
        if (room <= 0)
            return -1;
        const qint64 n = std::min(room, length);
        taken.append(data, n);
        if (forward_ && forward_->write(data, n) != n)
            return -1;
        return n;
    }

private:
    qint64 limit_;
    QIODevice* forward_;
};

} // namespace varnel::testing
