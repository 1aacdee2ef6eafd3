#pragma once
// Every message of the program: a box with one OK button and every line centred.
// Lines are separated by '\n'.

#include <string>

void showError(const std::string& lines);         // title "Error"
void showConfirmation(const std::string& lines);  // title "Confirm"
