// The least program on the screen library with the console's frame, a menu bar and a
// status line: the yardstick of the console's start-up, which pays the same set-up.
#include <final/final.h>

namespace {

class Frame final : public finalcut::FWidget {
public:
    explicit Frame(finalcut::FWidget* parent) : finalcut::FWidget(parent) {}

private:
    finalcut::FMenuBar bar_{this};
    finalcut::FMenu file_{"&File", &bar_};
    finalcut::FMenuItem open_{"&Open", &file_};
    finalcut::FStatusBar status_{this};
    finalcut::FStatusKey quit_{finalcut::FKey::F10, "Quit", &status_};
};

}  // namespace

int main() {
    // Started as the console starts the library, without the requests no terminal answers.
    char name[] = "minimal";
    char noDataRequest[] = "--no-terminal-data-request";
    char* arguments[] = {name, noDataRequest, nullptr};
    finalcut::FApplication app(2, arguments);
    Frame frame(&app);
    finalcut::FWidget::setMainWidget(&frame);
    frame.show();
    return app.exec();
}
