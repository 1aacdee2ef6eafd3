#include "app/files/replace_question.h"

#include "ui/question_box.h"

std::unique_ptr<ConsoleDialog> replaceQuestion(const std::string& what) {
    // Replacing loses the other file.
    return questionBox("Replace File", what + "\nReplace it?");
}
