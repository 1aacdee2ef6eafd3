#pragma once
// torvan's options, read whole before anything is done: a wrong word anywhere refuses the
// line, and --help and --version answer without touching a file.

#include <optional>
#include <string>

#include "app/batch/scripted_commands.h"

struct CommandLine {
    bool help = false;
    bool version = false;
    bool highContrast = false;
    bool sendSettings = false;
    bool held = false;
    bool operatorMode = false;
    std::optional<std::string> trace;
    std::optional<std::string> journal;
    std::optional<std::string> download;
    std::optional<std::string> check;
    std::optional<std::string> print;
    std::optional<PortChoice> port;
    std::optional<ScriptedRun> run;           // --run-macro, --run-position, --go-zero or --stop
    std::optional<std::string> project;       // --run-macro's estimate where the journal has none
    std::optional<std::string> control;       // the socket's path
    std::string controlCommand;               // the words after it: the console's client
    std::optional<std::string> controlGroup;  // a group let in to the console's socket
};

struct CommandLineReading {
    CommandLine line;
    std::string refusal;  // empty when the line is good; otherwise why not, in a few words
};

CommandLineReading readCommandLine(int argc, char* argv[]);
