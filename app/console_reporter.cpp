#include "app/console_reporter.h"

#include "ui/message_box.h"

void ConsoleReporter::error(const std::string& lines) { showError(lines); }

void ConsoleReporter::confirmation(const std::string& lines) { showConfirmation(lines); }
