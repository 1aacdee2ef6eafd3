#pragma once
// The WAIT box of the download: shown without being run, so it stays on the screen
// while the transfer blocks the program, and takes no input. It counts the blocks
// as the controller acknowledges them.

#include <memory>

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
    void remove() override;

private:
    std::unique_ptr<ConsoleDialog> box_;
    finalcut::FLabel* text_ = nullptr;  // belongs to box_
};
