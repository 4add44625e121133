#include "ui/InputRecorder.h"

namespace varnel {

namespace {

class SilentRecorder final : public MouseDataRecorder {
public:
    void printMouseData(const CoreMouseEvent&) override {}
};

MouseDataRecorder*& installed()
{
    static MouseDataRecorder* recorder = nullptr;
    return recorder;
}

} // namespace

MouseDataRecorder& MouseDataRecorder::current()
{
    static SilentRecorder silent;
    MouseDataRecorder* r = installed();
    return r ? *r : silent;
}

void MouseDataRecorder::install(MouseDataRecorder* recorder)
{
    installed() = recorder;
}

} // namespace varnel
