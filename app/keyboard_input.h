#pragma once
// How the console takes keys from the library's keyboard reader.

// Makes the loop's wait for input end with the key that arrives.
void installKeyboardInput();
