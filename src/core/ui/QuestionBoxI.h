#pragma once

#include <QString>

namespace varnel {

// A warning with the buttons Yes, No and Cancel that waits for its answer: the save questions
// and the chooser's overwrite question. The interface layer shows a real message box (Escape
// and the close box answer Cancel); core tests script the answers.
class QuestionBoxI {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~QuestionBoxI() = default;

    virtual Answer ask(const QString& text) = 0;
};

} // namespace varnel
