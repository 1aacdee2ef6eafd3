#pragma once
// What makes the loop's next pass due at once, whatever input comes or not: the library
// puts a window on the terminal as it shows it, and what the application does about that
// must not wait for the next key or tick.

// The application that asks for such a pass, as the library's key wait finds it: through
// the one application object the library knows.
class PassDueOwner {
public:
    virtual bool passDue() const = 0;

protected:
    ~PassDueOwner() = default;
};

// Whether the application asks for a pass at once; asked before every wait for input.
bool consolePassDue();
