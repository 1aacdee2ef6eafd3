#include "app/batch/stderr_report.h"

#include <unistd.h>

#include <cstdio>

#include "app/exit_codes.h"
#include "data/visible_characters.h"
#include "serial/exchange_messages.h"

namespace {

// In a log, a line for every eighth of the table is enough.
constexpr int LOGGED_BLOCK_STEP = 21;

}  // namespace

int exchangeExitCode(Exchange exchange, const ExchangeResult& result) {
    if (result.ok()) return EXIT_DONE;
    if (exchangeMessage(exchange, result).kind == ExchangeMessage::Nothing)
        std::fprintf(stderr, "The controller gave no answer that confirms the transfer.\n");
    return EXIT_FAILED;
}

// The lines may name a device or a file of the user's: their bytes are shown, not obeyed.
void StderrReport::error(const std::string& lines) {
    remove();
    std::fprintf(stderr, "%s\n", printable(lines).c_str());
}

void StderrReport::confirmation(const std::string& lines) {
    remove();
    std::fprintf(stderr, "%s\n", printable(lines).c_str());
}

void StderrReport::show() { rewriting_ = isatty(STDERR_FILENO) == 1; }

void StderrReport::progress(const DownloadProgress& progress) {
    const std::string text = progressText(progress);
    if (rewriting_) {
        // Written over in place; the blanks cover a longer line before it.
        std::fprintf(stderr, "\r%s   ", text.c_str());
        std::fflush(stderr);
    } else if (progress.blocksDone % LOGGED_BLOCK_STEP == 0) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void StderrReport::remove() {
    if (rewriting_) std::fputc('\n', stderr);
    rewriting_ = false;
}
