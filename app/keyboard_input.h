#pragma once
// How the console takes keys from the library's keyboard reader.

// Makes the loop's wait for input end with the key that arrives, and lets Esc be followed
// at once by another key. Call after the terminal is set up.
void installKeyboardInput();

// Hands on the keys the library holds back after a lone Esc, for the loop to call after
// every pass: the library would drop them when its key time-out runs out. Whether it
// handed on a key.
bool passOnKeysAfterEscape();
