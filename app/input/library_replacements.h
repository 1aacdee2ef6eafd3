#pragma once
// Every function of the screen library (FINAL CUT 0.8.0) that the console replaces with a
// definition of its own, why, and what a run without it loses.
//
// The replacement works by the name alone: the program defines the library's function, and
// the library, which calls its own functions through its procedure linkage table, reaches
// the program's definition first. That holds for Debian's libfinal0 0.8.0, and breaks
//  - against a libfinal linked with -Bsymbolic-functions (some distributions link every
//    library so): its calls stay inside it and never reach the console's definitions;
//  - when a release of the library changes one of these functions (its name, its
//    parameters, its constness) or makes it inline, as 0.9 does with the clock: the
//    console's definition is then of a name the library never calls.
// The static libfinal.a is no way out: calls between its own objects are bound there too.
//
// tests/app/input/check_library_linkage.sh holds the library the program loads to this
// list at test time; at start the console checks the same (checkLibraryReplacements) and
// names what is lost, on standard error and in the trace. The package depends on the
// library versions this list was written against (scripts/package.sh).

#include <string>
#include <vector>

struct LibraryReplacement {
    const char* symbol;    // the function's name as the linker sees it
    const char* function;  // as a reader names it
    const char* lost;      // what a run loses while the library calls its own
    bool stopDepends;      // without it the Stop key can wait: the console does not start
};

inline constexpr LibraryReplacement LIBRARY_REPLACEMENTS[] = {
    // input/library_clock.cpp: the library times its loop, its timers, its screen flushes
    // and its key time-outs by the wall clock. The console's clock is the monotonic one.
    {"_ZN8finalcut7FObject14getCurrentTimeEv", "FObject::getCurrentTime()",
     "a step of the wall clock can freeze the keys, the Stop key with them, until the clock "
     "has caught up",
     true},
    // input/key_wait.cpp: the library's wait for a key probes and then waits out a 100 ms
    // beat, also while it holds the start of a key and while the console holds keys of its
    // own. The console's wait ends with the key, the key time-out or the next timer.
    {"_ZN8finalcut9FKeyboard12isKeyPressedEm", "FKeyboard::isKeyPressed()",
     "every key can come up to 100 ms late, a lone Esc two beats late, and a timer can act "
     "among the keys held during an exchange",
     false},
    // input/key_wait.cpp: the library runs a pass of its loop at most every 5 ms and calls
    // the program between passes without a pause. The console's loop rests in its key wait.
    {"_ZN8finalcut12FApplication18isNextEventTimeoutEv", "FApplication::isNextEventTimeout()",
     "the loop spins for 5 ms after every key", false},
    // input/key_read.cpp: the library reads the terminal a byte at a time and switches its
    // descriptor's mode around each byte. The console takes what has come in one read.
    {"_ZN8finalcut9FKeyboard14parseKeyBufferEv", "FKeyboard::parseKeyBuffer()",
     "every key costs about ten system calls more", false},
    // input/terminal_answers.cpp: the library waits 150 ms for answers that most terminals
    // never send. The console asks for the device attributes after each query, which ends
    // the wait when the terminal has answered.
    {"_ZNK8finalcut14FTermDetection16getAnswerbackMsgEv", "FTermDetection::getAnswerbackMsg()",
     "every start waits 150 ms for an answerback message", false},
    // input/terminal_answers.cpp: after a question the terminal left unanswered, the
    // library still waits 600 ms for the secondary device attributes; the console asks a
    // silent terminal nothing more.
    {"_ZNK8finalcut14FTermDetection8getSecDAEv", "FTermDetection::getSecDA()",
     "a start on a terminal that answers nothing waits 600 ms more", false},
    {"_ZNK8finalcut14FTermDetection17getXTermColorNameENS_6FColorE",
     "FTermDetection::getXTermColorName()",
     "a start under a TERM whose palette the library asks for waits up to 600 ms", false},
};

// What a start finds of the replacements in the library the program has loaded.
struct ReplacementCheck {
    std::vector<std::string> lost;  // a line for each replacement the library does not call
    bool refuse = false;            // one the Stop key depends on is among them
};

ReplacementCheck checkLibraryReplacements();
