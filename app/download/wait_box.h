#pragma once
// The WAIT box of the download: shown without being run, so it stays on the screen
// while the transfer blocks the program, and takes no input. It counts the blocks
// as the controller acknowledges them.

#include <memory>
#include <string>

#include "serial/table_download.h"

class ConsoleDialog;
namespace finalcut {
class FLabel;
}

class WaitBox final : public WaitIndicator {
public:
    ~WaitBox() override;  // removes it if it is still up

    void show() override;
    void progress(const DownloadProgress& progress) override;
    void stopFollows() override;
    void remove() override;

private:
    void showText();

    std::string progressLine_;
    bool stopFollows_ = false;
    std::unique_ptr<ConsoleDialog> box_;
    finalcut::FLabel* text_ = nullptr;  // belongs to box_
};
