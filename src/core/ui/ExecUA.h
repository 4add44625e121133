#pragma once

#include "style/StyleExec.h"

#include <memory>

namespace varnel {

class DataType;

// The facade's selection queries the enable rules read: each forwards to the current state of the
// active adapter's tool.
class SelectionQueriesI {
public:
    virtual ~SelectionQueriesI() = default;

    virtual bool atLeastOneCellSelected() const = 0;
    virtual bool atLeastOnePageSelected() const = 0;
    virtual bool atLeastOneParagSelected() const = 0;
    virtual bool atLeastOnePartSelected() const = 0;
    virtual bool atLeastOneSpanSelected() const = 0;
};

// An enable rule over the facade: it answers one of the shared truth values, asked afresh on
// every exec (nothing is kept between calls). The facade outlives the controls holding the rule:
// the link does not own; without a facade the answer is false.
class ExecUA : public AbsExec {
public:
    explicit ExecUA(const SelectionQueriesI* userActions)
        : userActions_(userActions)
    {
    }

    using AbsExec::exec;
    std::shared_ptr<DataType> exec() override;

protected:
    virtual bool ask(const SelectionQueriesI& ua) const = 0;

private:
    const SelectionQueriesI* userActions_;
};

#define VARNEL_SELECTION_EXEC(Name, query)                                                                 \
    class Name final : public ExecUA {                                                                     \
    public:                                                                                                \
        using ExecUA::ExecUA;                                                                              \
        QString shortName() const override { return QStringLiteral(#Name); }                              \
                                                                                                           \
    protected:                                                                                             \
        bool ask(const SelectionQueriesI& ua) const override { return ua.query(); }                            \
    };

VARNEL_SELECTION_EXEC(AtLeastOneCellSelectedExec, atLeastOneCellSelected)
VARNEL_SELECTION_EXEC(AtLeastOnePageSelectedExec, atLeastOnePageSelected)
VARNEL_SELECTION_EXEC(AtLeastOneParagSelectedExec, atLeastOneParagSelected)
VARNEL_SELECTION_EXEC(AtLeastOnePartSelectedExec, atLeastOnePartSelected)
VARNEL_SELECTION_EXEC(AtLeastOneSpanSelectedExec, atLeastOneSpanSelected)

#undef VARNEL_SELECTION_EXEC

} // namespace varnel
