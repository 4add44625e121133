#pragma once

#include "app/AppRig.h"
#include "ui/FacadeFixtures.h"

#include "tools/Tool.h"
#include "view/BookAdapter.h"

#include <gtest/gtest.h>

namespace varnel::testing {

// The real program with a new package whose active tool has the recording tip on top: every key
// and pointer event the window hands on is noted.
struct RecordedWindow {
    RecordedWindow()
    {
        program.window().ua().newPackageAction();
        tool = dynamic_cast<Tool*>(program.window().activeAdapter()->tool());
        EXPECT_NE(tool, nullptr);
        if (tool)
            tool->push(tip);
        journal.clear();
    }
    ~RecordedWindow()
    {
        if (tool)
            tool->pop();
    }
    FX_VnlCanvas* canvas() const { return program.bookPanel()->canvas(); }
    // The tip's notes that start with the prefix.
    QStringList notes(const QString& prefix = QString()) const
    {
        QStringList out;
        for (const QString& e : journal.entries)
            if (e.startsWith(prefix))
                out.append(e);
        return out;
    }

    Program program;
    Journal journal;
    std::shared_ptr<RecordingTip> tip = std::make_shared<RecordingTip>(journal);
    Tool* tool = nullptr;
};

} // namespace varnel::testing
