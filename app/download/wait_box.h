#pragma once
// The WAIT box of the download: shown without being run, so it stays on the screen
// while the transfer blocks the program, and takes no input.

#include <memory>

#include "serial/table_download.h"

class ConsoleDialog;

class WaitBox final : public WaitIndicator {
public:
    ~WaitBox() override;  // removes it if it is still up

    void show() override;
    void remove() override;

private:
    std::unique_ptr<ConsoleDialog> box_;
};
